#include "import/PageScan.h"

#include "edit/CheatRecord.h"
#include "import/ClassPattern.h"
#include "import/EntityDecode.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/TextSearch.h"

#include <optional>

namespace zam {

namespace {

    const ClassPattern& eightDigitRow()
    {
        static const ClassPattern pattern(
            "*[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F] [0-9A-F][0-9A-F][0-9A-F][0-9A-F]*");
        return pattern;
    }
    const ClassPattern& threeGroupRow()
    {
        static const ClassPattern pattern(
            "*[0-9A-F][0-9A-F][0-9A-F][0-9A-F] [0-9A-F][0-9A-F][0-9A-F][0-9A-F] [0-9A-F][0-9A-F][0-9A-F][0-9A-F]*");
        return pattern;
    }
    const ClassPattern& eightDigitCell()
    {
        static const ClassPattern pattern(
            "[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F] [0-9A-F][0-9A-F][0-9A-F][0-9A-F]");
        return pattern;
    }
    const ClassPattern& threeGroupCell()
    {
        static const ClassPattern pattern(
            "[0-9A-F][0-9A-F][0-9A-F][0-9A-F] [0-9A-F][0-9A-F][0-9A-F][0-9A-F] [0-9A-F][0-9A-F][0-9A-F][0-9A-F]");
        return pattern;
    }
    const ClassPattern& importId()
    {
        static const ClassPattern pattern("S[LC][PEU]S-[0-9][0-9][0-9][0-9][0-9]");
        return pattern;
    }

    bool isCodeRow(std::string_view text)
    {
        return eightDigitRow().matches(text) || threeGroupRow().matches(text);
    }

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // A number as the site's row cells write it: blanks around, an optional sign, digits with at
    // most one decimal point, an optional exponent.
    bool isNumeric(std::string_view text)
    {
        text = trimBlanks(text);
        std::size_t i = 0;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t digits = 0;
        bool point = false;
        for (; i < text.size(); ++i) {
            if (isDigit(text[i]))
                ++digits;
            else if (text[i] == '.' && !point)
                point = true;
            else
                break;
        }
        if (digits == 0)
            return false;
        if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                ++i;
            const std::size_t exponentStart = i;
            while (i < text.size() && isDigit(text[i]))
                ++i;
            if (i == exponentStart)
                return false;
        }
        return i == text.size();
    }

    // A row-number cell: "12", or "12J" for the site's joker rows.
    bool isRowNumber(std::string_view cell)
    {
        return isNumeric(cell) || (cell.size() > 1 && cell.back() == 'J' && isNumeric(cell.substr(0, cell.size() - 1)));
    }

    std::string_view between(std::string_view text, std::size_t from, std::size_t to)
    {
        return trimBlanks(text.substr(from, to - from));
    }

    // The cheat of one line pair; current is where the current line starts in the pair.
    std::optional<PageCheat> scanLinePair(std::string_view pair, std::size_t current, std::string_view category)
    {
        if (!isCodeRow(pair))
            return std::nullopt;
        std::size_t td = findNoCase(pair, "<TD", current);
        if (td == npos)
            return std::nullopt;

        // The current line's first cell decides where the description cell is.
        if (std::size_t g = pair.find('>', td + 1); g != npos) {
            ++g;
            if (const std::size_t e = pair.find('<', g); e != npos) {
                const std::string_view cell = between(pair, g, e);
                if (!cell.empty() && isCodeRow(cell)) {
                    // Codes in the first cell: the name stands in the previous line.
                    td = 0;
                } else if (!cell.empty() && isRowNumber(cell)) {
                    td = findNoCase(pair, "<TD", td + 1);
                    if (td == npos)
                        return std::nullopt;
                }
            }
        }

        const std::size_t d = pair.find('>', td + 1);
        if (d == npos)
            return std::nullopt;
        const std::size_t start = d + 1;
        std::size_t e = pair.find('<', start);
        if (e == npos)
            return std::nullopt;
        PageCheat cheat;
        cheat.description.append(category).append(between(pair, start, e));

        // Every piece between a ">" and the next "<" from the code cell on, so that the codes of a
        // cell written over several lines (split by "<BR>") are all collected.
        td = findNoCase(pair, "<TD", e + 1);
        if (td == npos)
            return std::nullopt;
        td = pair.find('>', td + 1);
        if (td == npos)
            return std::nullopt;
        e = pair.find('<', td + 1);
        while (e != npos) {
            const std::string_view cell = between(pair, td + 1, e);
            if (eightDigitCell().matches(cell)) {
                cheat.codes.append(cell).append(format::kCrLf);
            } else if (threeGroupCell().matches(cell)) {
                cheat.codes.append(cell.substr(0, 4)).append(cell.substr(5)).append(format::kCrLf);
            }
            td = pair.find('>', e + 1);
            if (td == npos)
                break;
            e = pair.find('<', td);
        }
        if (cheat.codes.empty())
            return std::nullopt;
        decodeEntities(cheat.description);
        return cheat;
    }

    // Calls fn with each line of the page: a line ends at LF, with or without a CR before it, so that
    // a page saved with LF line ends (or a mix) reads exactly as the same page with CR LF. Text after
    // the last line end is no line.
    template <typename Fn> void forEachPageLine(std::string_view page, Fn fn)
    {
        std::size_t begin = 0;
        for (std::size_t lf = page.find('\n'); lf != npos; lf = page.find('\n', begin)) {
            const std::size_t end = lf > begin && page[lf - 1] == '\r' ? lf - 1 : lf;
            fn(page.substr(begin, end - begin));
            begin = lf + 1;
        }
    }

    // The trimmed text between a marker and the next end marker, whitespace collapsed.
    std::string textAfterMarker(std::string_view page, std::string_view marker, std::string_view endMarker)
    {
        const std::size_t p = findNoCase(page, marker);
        if (p == npos)
            return {};
        const std::size_t start = p + marker.size();
        const std::size_t q = findNoCase(page, endMarker, start);
        if (q == npos)
            return {};
        return collapseWhitespace(page.substr(start, q - start));
    }

} // namespace

std::string collapseWhitespace(std::string_view text)
{
    text = trimBlanks(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) >= 33) {
            out.push_back(text[i++]);
            continue;
        }
        bool blank = false;
        for (; i < text.size() && static_cast<unsigned char>(text[i]) < 33; ++i)
            blank = blank || text[i] == ' ';
        if (blank)
            out.push_back(' ');
    }
    return out;
}

std::string pageTitle(std::string_view page)
{
    std::string title = textAfterMarker(page, "gif\"><BR>", "<BR>");
    if (title.empty())
        title = textAfterMarker(page, "<FONT SIZE=+1>", "</FONT>");
    decodeEntities(title);
    return title;
}

std::vector<PageCheat> scanPage(std::string_view page, const ImportTarget& target)
{
    std::vector<PageCheat> cheats;
    std::string pair;
    std::string_view previous;
    forEachPageLine(page, [&](std::string_view untrimmed) {
        const std::string_view line = trimBlanks(untrimmed);
        pair.assign(previous).append(line);
        const std::size_t current = previous.size();
        previous = line;
        if (auto cheat = scanLinePair(pair, current, target.category))
            cheats.push_back(std::move(*cheat));
    });
    return cheats;
}

PageImportPlan planImport(const ImportTarget& target, const std::vector<PageCheat>& cheats)
{
    PageImportPlan plan;
    if (target.gameTitle.empty())
        return plan;
    plan.key = makeGameKey(target.gameTitle, target.gameId);
    for (const PageCheat& cheat : cheats) {
        // The writer ignores a cheat without a name.
        if (cheat.description.empty())
            continue;
        // A cell that runs over a line end, or a category typed with one, holds a CR LF. The record
        // writes it as a blank, and the write must name the cheat by that line, or importing the
        // page again would add it a second time instead of replacing it.
        std::string description = replaceText(cheat.description, format::kCrLf, " ");
        std::string record = composeRecord(RecordKind::Plain, description, {}, cheat.codes, {});
        plan.writes.push_back({ std::move(description), std::move(record) });
    }
    return plan;
}

ImportIdCheck checkImportId(std::string_view id)
{
    if (id.empty())
        return ImportIdCheck::Empty;
    if (!containsNoCase(id, "ES-") && !containsNoCase(id, "US-") && !containsNoCase(id, "PS-"))
        return ImportIdCheck::NoRegion;
    if (!importId().matches(id))
        return ImportIdCheck::BadFormat;
    return ImportIdCheck::Valid;
}

} // namespace zam
