/*
 * Recognises and reads DuckStation per-game cheat files into a SourceGame, and names the kind of
 * any cheat file for messages. The reader takes the id from the file name and collects sections
 * line by line. Only after the whole file is read does it turn each section's Option and
 * OptionRange values into extension lines through carryChoices, because those keys may come before
 * or after the code lines whose "?" digits they fill. A cheat whose type or values cannot be
 * carried keeps its codes and gets notCarried set to the offending text.
 */
#include "import/DuckStationCheatFile.h"

#include "import/ExchangeText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zam {

using exchange::forEachLine;
using exchange::isDigit;
using exchange::startsWith;
using exchange::trim;

namespace {

    char upper(char c)
    {
        return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }

    bool isHexDigit(char c)
    {
        const char u = upper(c);
        return isDigit(u) || (u >= 'A' && u <= 'F');
    }

    bool sameLetters(std::string_view a, std::string_view b)
    {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
    }

    bool isSection(std::string_view line)
    {
        return line.size() >= 2 && line.front() == '[' && line.back() == ']';
    }

    // "12" or "0x0C".
    std::optional<std::uint32_t> number(std::string_view text)
    {
        text = trim(text);
        int base = 10;
        if (startsWith(text, "0x") || startsWith(text, "0X")) {
            text.remove_prefix(2);
            base = 16;
        }
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
        // Empty text (also "0x" alone), a sign, trailing characters or a value beyond 32 bits all
        // give nothing. Both "0x0C" and "12" give 12.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    // The value in upper-case hex, at least `digits` long.
    std::string hex(std::uint32_t value, std::size_t digits)
    {
        std::string out;
        // Digits are built from the lowest up, and zero gives no digit until the padding, so
        // hex(0, 2) is "00" and hex(12, 2) is "0C". A value longer than `digits` keeps all its
        // digits.
        for (; value > 0; value /= 16)
            out.insert(out.begin(), "0123456789ABCDEF"[value % 16]);
        if (out.size() < digits)
            out.insert(0, digits - out.size(), '0');
        return out;
    }

    // A section as read, before its value choices become extension lines.
    struct Section {
        SourceCheat cheat;
        std::string type;
        std::vector<std::pair<std::string, std::string>> options; // name, value as written
        std::string range; // "Low:High" as written
    };

    // DuckStation puts an option's value into the "?" digits of every code line that has them, so
    // each such line takes the whole value, and one of our values is those digits one after another.
    void carryChoices(Section& section)
    {
        SourceCheat& cheat = section.cheat;
        // Type is compared in any letter case, and an absent Type counts as Gameshark. Any other
        // type returns before the options, so the cheat gets no extension lines.
        if (!section.type.empty() && !sameLetters(section.type, "Gameshark")) {
            cheat.notCarried = "Type = " + section.type;
            return;
        }
        std::vector<std::size_t> wildCards;
        for (const std::string& code : cheat.codes) {
            const auto n = std::size_t(std::count(code.begin(), code.end(), '?'));
            if (n > 0)
                wildCards.push_back(n);
        }
        const auto digits = [&wildCards](std::uint32_t value) {
            std::string out;
            for (const std::size_t n : wildCards)
                out += hex(value, n);
            return wildCards.empty() ? hex(value, 1) : out;
        };
        for (const auto& [name, written] : section.options) {
            const std::optional<std::uint32_t> value = number(written);
            // An option written without a colon arrives here with an empty value and marks the
            // cheat, as does a value that is no number. Lines added by earlier options stay.
            if (!value) {
                cheat.notCarried = "Option = " + name + ":" + written;
                return;
            }
            // Built piece by piece: GCC 12 sees a false overlap in "$" + ... at -O3.
            std::string line(1, '$');
            line += digits(*value);
            line += ' ';
            line += name;
            cheat.extensions.push_back(std::move(line));
        }
        if (section.range.empty())
            return;
        const std::size_t colon = section.range.find(':');
        const std::optional<std::uint32_t> low = number(std::string_view(section.range).substr(0, colon));
        const std::optional<std::uint32_t> high
            = colon == std::string::npos ? std::nullopt : number(std::string_view(section.range).substr(colon + 1));
        // A missing colon gives no high value. With no wild-card line at all, a range "1:10" is
        // still written, as "?1-A".
        if (!low || !high || wildCards.size() > 1) {
            // Several lines would each run through the range at once: no range of ours says that.
            cheat.notCarried = "OptionRange = " + section.range;
            return;
        }
        std::string line(1, '?');
        line += digits(*low);
        line += '-';
        line += digits(*high);
        cheat.extensions.push_back(std::move(line));
    }

    // "SLUS-01193 - Crash Team Racing (USA)" names the game after its id as well.
    std::string titleFrom(std::string_view comment, std::string_view id)
    {
        // The comment must be longer than the id, start with it in any letter case, and go on with
        // a blank, dash or colon; "SLUS-01193X" comes back whole.
        if (!id.empty() && comment.size() > id.size() && sameLetters(comment.substr(0, id.size()), id)) {
            std::string_view rest = comment.substr(id.size());
            if (rest.front() == ' ' || rest.front() == '-' || rest.front() == ':') {
                // Every leading blank, dash and colon goes, so "SLUS-01193 - Crash Team Racing
                // (USA)" gives "Crash Team Racing (USA)".
                while (!rest.empty() && (rest.front() == ' ' || rest.front() == '-' || rest.front() == ':'))
                    rest.remove_prefix(1);
                return std::string(rest);
            }
        }
        return std::string(comment);
    }

} // namespace

bool isDuckStationGameFile(std::string_view text)
{
    bool sections = false, libretro = false;
    forEachLine(text, [&](std::string_view line, std::size_t) {
        line = trim(line);
        // A section is any trimmed line in brackets, and libretro is the exact lower-case key
        // "cheats" before an "=". Each can be found on any line.
        sections = sections || isSection(line);
        const std::size_t equals = line.find('=');
        libretro = libretro || (equals != std::string_view::npos && trim(line.substr(0, equals)) == "cheats");
    });
    return sections && !libretro;
}

std::string discIdFromFileName(std::string_view fileName)
{
    // The directory goes at the last slash or backslash, and the extension at the last dot; a name
    // with no dot keeps its whole stem.
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    std::string_view stem = fileName.substr(0, fileName.rfind('.'));
    constexpr std::size_t kRevisionDigits = 16;
    // The revision suffix is cut only when the stem ends in an underscore and exactly 16 hex
    // digits, with something before the underscore.
    if (stem.size() > kRevisionDigits + 1 && stem[stem.size() - kRevisionDigits - 1] == '_'
        && std::all_of(stem.end() - long(kRevisionDigits), stem.end(), isHexDigit))
        stem.remove_suffix(kRevisionDigits + 1);
    const std::size_t dash = stem.find('-');
    const auto isLetter = [](char c) { return upper(c) >= 'A' && upper(c) <= 'Z'; };
    // What remains must be letters, the first dash, then only digits, with at least one character
    // on each side. "slus-01193" gives "SLUS-01193", while "SLUS_01193" and "SLUS-0119A" give
    // nothing.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == stem.size()
        || !std::all_of(stem.begin(), stem.begin() + long(dash), isLetter)
        || !std::all_of(stem.begin() + long(dash) + 1, stem.end(), isDigit))
        return {};
    std::string id(stem);
    std::transform(id.begin(), id.end(), id.begin(), upper);
    return id;
}

SourceGame readDuckStationGameFile(std::string_view text, std::string_view fileName)
{
    SourceGame game;
    const std::string id = discIdFromFileName(fileName);
    if (!id.empty())
        game.serials.push_back(id);
    std::optional<std::string> comment; // the first comment line before any section
    std::vector<Section> sections;
    forEachLine(text, [&](std::string_view line, std::size_t number) {
        line = trim(line);
        if (line.empty())
            return;
        if (line.front() == '#' || line.front() == ';') {
            // "## Title" is a comment as much as "# Title": the marks and the blanks after them go.
            if (sections.empty() && !comment)
                comment = std::string(trim(line.substr(std::min(line.find_first_not_of("#;"), line.size()))));
            return;
        }
        if (isSection(line)) {
            std::string_view name = line.substr(1, line.size() - 2);
            if (startsWith(name, "*"))
                name.remove_prefix(1);
            Section& section = sections.emplace_back();
            section.cheat.name = trim(name);
            // A name ending in a backslash marks the section as a group heading, not a cheat.
            section.cheat.groupOnly = section.cheat.name.ends_with('\\');
            section.cheat.line = number;
            return;
        }
        if (sections.empty())
            return;
        Section& section = sections.back();
        const std::size_t equals = line.find('=');
        // Any line without "=" is a code line, kept trimmed as written. Its "?" digits are counted
        // later by carryChoices.
        if (equals == std::string_view::npos) {
            section.cheat.codes.emplace_back(line);
            return;
        }
        const std::string_view key = trim(line.substr(0, equals));
        const std::string value(trim(line.substr(equals + 1)));
        if (sameLetters(key, "Type")) {
            section.type = value;
        } else if (sameLetters(key, "Description")) {
            section.cheat.comment = value;
        } else if (sameLetters(key, "Option")) {
            // The last colon splits, so a name may hold colons: "Lives: Max:99" gives the name
            // "Lives: Max" and the value "99". Without a colon the whole value becomes the name.
            const std::size_t colon = value.rfind(':');
            if (colon == std::string::npos)
                section.options.emplace_back(value, std::string());
            else
                section.options.emplace_back(
                    trim(std::string_view(value).substr(0, colon)), trim(std::string_view(value).substr(colon + 1)));
        } else if (sameLetters(key, "OptionRange")) {
            // Other keys are ignored. A repeated Type, Description or OptionRange keeps the last
            // one.
            section.range = value;
        }
    });
    if (comment)
        game.title = titleFrom(*comment, id);
    for (Section& section : sections) {
        carryChoices(section);
        game.cheats.push_back(std::move(section.cheat));
    }
    return game;
}

std::string_view cheatFileKind(std::string_view bytes)
{
    if (trim(bytes).empty())
        return "an empty file";
    // Text has no NUL, and hardly a control character but tab, CR, LF and the odd form feed.
    const auto controls = std::count_if(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f';
    });
    // More than one control character per hundred bytes counts as binary: 11 in 1000 bytes gives
    // "no text file", 10 does not.
    if (bytes.find('\0') != std::string_view::npos || std::size_t(controls) * 100 > bytes.size())
        return "no text file";
    // Game files are told apart first, since their "#" comments would otherwise also pass the list
    // test below.
    if (isDuckStationGameFile(bytes))
        return "a DuckStation game file";
    bool header = false, libretro = false, list = false;
    forEachLine(bytes, [&](std::string_view line, std::size_t) {
        line = trim(line);
        header = header || (line.size() > 1 && line.front() == '#' && line.find('#', 1) != std::string_view::npos);
        libretro = libretro || startsWith(line, "cheats") || startsWith(line, "cheat0_");
        list = list || (!line.empty() && line.front() == '#') || startsWith(line, "; [");
    });
    // The first test that any line passed decides, in this order: database, libretro file,
    // DuckStation list.
    if (header)
        return "a cheat database";
    if (libretro)
        return "a libretro cheat file";
    if (list)
        return "a DuckStation cheat list";
    return "a text in none of the cheat file formats";
}

} // namespace zam
