// A saved code page of arbitrary bytes: the title, the row scan, the writes of the import and the
// entity decoding. What the input holds before its first byte 0, if it has one, is the category
// typed in the import dialog; the rest is the page.
//
// The scan is checked by what must hold for any page: every code line is a complete upper-case
// code taken from the page, nothing after the last line end counts, LF line ends read as CR LF,
// "<TD" is found in any letter case and a category is only put in front. The text routines are checked against the
// plain left-to-right loops they are written to replace.
#include "FuzzCheck.h"

#include "browse/CheatList.h"
#include "edit/CheatRecord.h"
#include "import/EntityDecode.h"
#include "import/PageScan.h"
#include "store/Bytes.h"
#include "store/LineEnds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zam;

// The reference loops rebuild the text at every match, so they are run on short texts only.
constexpr std::size_t kReferenceLimit = 4096;

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::size_t naiveFindNoCase(std::string_view text, std::string_view find, std::size_t from)
{
    for (std::size_t at = from; at + find.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < find.size() && asciiLower(text[at + i]) == asciiLower(find[i]))
            ++i;
        if (i == find.size())
            return at;
    }
    return std::string_view::npos;
}

// Replace all as a one-at-a-time loop: rebuild the text, search again from just after the
// replacement.
std::string referenceReplace(std::string text, std::string_view find, std::string_view replacement)
{
    for (std::size_t p = naiveFindNoCase(text, find, 0); p != std::string::npos;
         p = naiveFindNoCase(text, find, p + replacement.size()))
        text = text.substr(0, p).append(replacement).append(text.substr(p + find.size()));
    return text;
}

// From the last character to the first: a control character goes, and a blank takes every blank
// or control character directly to its left with it.
std::string referenceCollapse(std::string_view text)
{
    std::string s(trimBlanks(text));
    auto code = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = s.size(); i-- > 0;) {
        if (code(i) < 32) {
            s.erase(i, 1);
        } else if (code(i) == 32) {
            while (i > 0 && code(i - 1) < 33) {
                s.erase(i - 1, 1);
                --i;
            }
        }
    }
    return s;
}

std::string referenceTitle(std::string_view page)
{
    auto between = [page](std::string_view marker, std::string_view endMarker) {
        const std::size_t p = naiveFindNoCase(page, marker, 0);
        if (p == std::string_view::npos)
            return std::string();
        const std::size_t q = naiveFindNoCase(page, endMarker, p + marker.size());
        if (q == std::string_view::npos)
            return std::string();
        return referenceCollapse(page.substr(p + marker.size(), q - p - marker.size()));
    };
    std::string title = between("gif\"><BR>", "<BR>");
    if (title.empty())
        title = between("<FONT SIZE=+1>", "</FONT>");
    return title;
}

std::string decoded(std::string text)
{
    decodeEntities(text);
    return text;
}

void checkTextRoutines(std::string_view text)
{
    const std::string collapsed = collapseWhitespace(text);
    if (text.size() <= kReferenceLimit)
        FUZZ_CHECK(collapsed == referenceCollapse(text));
    for (std::size_t i = 0; i < collapsed.size(); ++i) {
        FUZZ_CHECK(static_cast<unsigned char>(collapsed[i]) >= 32);
        FUZZ_CHECK(collapsed[i] != ' ' || i == 0 || collapsed[i - 1] != ' ');
    }

    // Every row of the table shortens what it matches, and none makes an "&" or a "<" that was not
    // there: a text without either has nothing to decode.
    const std::string once = decoded(std::string(text));
    FUZZ_CHECK(once.size() <= text.size());
    FUZZ_CHECK(std::count(once.begin(), once.end(), '&') <= std::count(text.begin(), text.end(), '&'));
    FUZZ_CHECK(std::count(once.begin(), once.end(), '<') <= std::count(text.begin(), text.end(), '<'));
    if (text.find_first_of("&<") == std::string_view::npos)
        FUZZ_CHECK(once == text);
    // No row's find text holds byte 1, so no match reaches over it and each side decodes alone.
    if (const std::size_t cut = text.size() / 2; text.find('\x01') == std::string_view::npos) {
        const std::string joined = std::string(text.substr(0, cut)).append(1, '\x01').append(text.substr(cut));
        FUZZ_CHECK(decoded(joined)
            == decoded(std::string(text.substr(0, cut)))
                   .append(1, '\x01')
                   .append(decoded(std::string(text.substr(cut)))));
    }

    if (text.size() > kReferenceLimit)
        return;
    struct Replacement {
        std::string_view find, replacement;
    };
    // A replacement that holds its own find text, one that grows it, one that forms a new match
    // with what follows, and one taken from the text itself.
    const Replacement fixed[]
        = { { "&amp;", "&" }, { "<br>", " " }, { "ab", "aab" }, { "a", "aa" }, { "\r\n", " " }, { "</TD>", "" } };
    for (const Replacement& r : fixed)
        FUZZ_CHECK(
            replaceText(text, r.find, r.replacement) == referenceReplace(std::string(text), r.find, r.replacement));
    if (text.size() >= 2) {
        const std::string_view find = text.substr(0, 1 + static_cast<unsigned char>(text[0]) % 3);
        const std::string_view replacement = text.substr(1, static_cast<unsigned char>(text[1]) % 5);
        FUZZ_CHECK(replaceText(text, find, replacement) == referenceReplace(std::string(text), find, replacement));
    }
}

// The page's lines trimmed and put one after the other, as the line pairs join them. A line ends at
// LF, and a CR just before the LF is part of the line end.
std::string joinedLines(std::string_view page)
{
    std::string joined;
    std::size_t start = 0;
    for (std::size_t lf = page.find('\n'); lf != std::string_view::npos; lf = page.find('\n', start)) {
        const std::size_t end = lf > start && page[lf - 1] == '\r' ? lf - 1 : lf;
        joined.append(trimBlanks(page.substr(start, end - start)));
        start = lf + 1;
    }
    return joined;
}

void checkCodes(std::string_view joined, const std::string& codes)
{
    FUZZ_CHECK(!codes.empty());
    FUZZ_CHECK(codes.size() % 15 == 0);
    for (std::size_t at = 0; at < codes.size(); at += 15) {
        const std::string_view line = std::string_view(codes).substr(at, 15);
        for (std::size_t i = 0; i < 13; ++i)
            FUZZ_CHECK(i == 8 ? line[i] == ' ' : isUpperHex(line[i]));
        FUZZ_CHECK(line.substr(13) == "\r\n");
        // Taken from the joined lines as they stand, or from three groups of four with a blank
        // dropped.
        const std::string grouped = std::string(line.substr(0, 4)).append(" ").append(line.substr(4, 9));
        FUZZ_CHECK(joined.find(line.substr(0, 13)) != std::string::npos || joined.find(grouped) != std::string::npos);
    }
}

// Every "<td" tag of the page written in the letter case given; the cheats found must not change.
std::string withTagCase(std::string_view page, char t, char d)
{
    std::string out(page);
    for (std::size_t at = naiveFindNoCase(out, "<td", 0); at != std::string::npos;
         at = naiveFindNoCase(out, "<td", at + 1)) {
        out[at + 1] = t;
        out[at + 2] = d;
    }
    return out;
}

void checkScan(std::string_view page, std::string_view category)
{
    const ImportTarget plain { "Fuzz Game", "", "SLUS-00000" };
    const std::vector<PageCheat> cheats = scanPage(page, plain);

    const auto lines = static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n'));
    FUZZ_CHECK(cheats.size() <= lines);
    const std::string joined = joinedLines(page);
    for (const PageCheat& cheat : cheats) {
        checkCodes(joined, cheat.codes);
        // The cell ends at a "<", and decoding makes none.
        FUZZ_CHECK(cheat.description.find('<') == std::string::npos);
    }

    const std::size_t lastLineEnd = page.rfind('\n');
    const std::string_view complete
        = lastLineEnd == std::string_view::npos ? std::string_view() : page.substr(0, lastLineEnd + 1);
    FUZZ_CHECK(scanPage(complete, plain) == cheats);
    // The same page with CR LF line ends reads the same.
    FUZZ_CHECK(scanPage(lfToCrLf(page), plain) == cheats);
    FUZZ_CHECK(scanPage(withTagCase(page, 'T', 'D'), plain) == cheats);
    FUZZ_CHECK(scanPage(withTagCase(page, 't', 'D'), plain) == cheats);

    // A category without "&" or "<" can take part in no entity or tag, so it stands before the
    // decoded cell text unchanged.
    const ImportTarget withCategory { "Fuzz Game", "Codes\\", "SLUS-00000" };
    const std::vector<PageCheat> categorized = scanPage(page, withCategory);
    FUZZ_CHECK(categorized.size() == cheats.size());
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        FUZZ_CHECK(categorized[i].description == "Codes\\" + cheats[i].description);
        FUZZ_CHECK(categorized[i].codes == cheats[i].codes);
    }

    const ImportTarget target { "Fuzz Game", std::string(category), "SLUS-00000" };
    const std::vector<PageCheat> typed = category.empty() ? cheats : scanPage(page, target);
    const PageImportPlan plan = planImport(target, typed);
    FUZZ_CHECK(planImport({ "", std::string(category), "SLUS-00000" }, typed).writes.empty());
    FUZZ_CHECK(plan.key == "Fuzz Game#SLUS-00000");
    const std::size_t named = static_cast<std::size_t>(
        std::count_if(typed.begin(), typed.end(), [](const PageCheat& cheat) { return !cheat.description.empty(); }));
    FUZZ_CHECK(plan.writes.size() == named);
    std::size_t w = 0;
    for (const PageCheat& cheat : typed) {
        if (cheat.description.empty())
            continue;
        const CheatWrite& write = plan.writes[w++];
        // A plain cheat of one description line that names the write, then the codes as found.
        FUZZ_CHECK(write.description.find("\r\n") == std::string::npos);
        const std::string line = "\"" + write.description + "\r\n";
        FUZZ_CHECK(write.record == line + cheat.codes);
        FUZZ_CHECK(matchDescriptionLine(std::string_view(line).substr(0, line.size() - 2), write.description)
            == RecordKind::Plain);
        FUZZ_CHECK(listCheats("#" + plan.key + "\r\n" + write.record).size() == 1);
    }

    // Importing the same page again replaces each cheat where it stands.
    if (page.size() <= kReferenceLimit) {
        auto apply = [&plan](std::string block) {
            for (const CheatWrite& write : plan.writes) {
                const Removal removal = removeCheatText(block, plan.key, write.description);
                placeRecord(block, plan.key, removal.position, write.record);
            }
            return block;
        };
        const std::string once = apply("#" + plan.key + "\r\n");
        FUZZ_CHECK(apply(once) == once);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view category;
    std::string_view page = input;
    if (const std::size_t zero = input.find('\0'); zero != std::string_view::npos && zero <= 64) {
        category = input.substr(0, zero);
        page = input.substr(zero + 1);
    }

    const std::string title = pageTitle(page);
    if (page.size() <= kReferenceLimit)
        FUZZ_CHECK(title == decoded(referenceTitle(page)));
    // Collapsing takes every control character, and decoding makes none.
    for (const char c : title)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 32);

    checkTextRoutines(page);
    checkScan(page, category);
    return 0;
}
