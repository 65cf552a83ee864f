#include "validate/ValidateEntry.h"

#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/TextSearch.h"
#include "validate/GameSharkCode.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zam {

namespace {

    EntryRejection reject(EntryField focus, std::initializer_list<std::string_view> lines)
    {
        EntryRejection r { focus, {} };
        bool first = true;
        for (std::string_view line : lines) {
            if (!first)
                r.message.append(format::kCrLf);
            r.message.append(line);
            first = false;
        }
        return r;
    }

    void trimInPlace(std::string& field)
    {
        field = std::string(trimBlanks(field));
    }

    bool contains(std::string_view text, char c)
    {
        return text.find(c) != std::string_view::npos;
    }

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // The pieces of a multi-line box: the text with CR LF appended, cut at each CR LF. A lone CR or LF
    // stays inside its piece.
    std::vector<std::string_view> cutLines(std::string_view text, std::string& buffer)
    {
        buffer.assign(text).append(format::kCrLf);
        std::vector<std::string_view> pieces;
        const std::string_view all = buffer;
        std::size_t start = 0;
        for (std::size_t crlf = all.find(format::kCrLf); crlf != std::string_view::npos;
             crlf = all.find(format::kCrLf, start)) {
            pieces.push_back(all.substr(start, crlf - start));
            start = crlf + 2;
        }
        return pieces;
    }

    // S, L or C, P E or U, S or M, a hyphen and five digits, nothing else; case-sensitive.
    bool matchesIdPattern(std::string_view id)
    {
        return id.size() == 10 && id[0] == 'S' && (id[1] == 'L' || id[1] == 'C')
            && (id[2] == 'P' || id[2] == 'E' || id[2] == 'U') && (id[3] == 'S' || id[3] == 'M') && id[4] == '-'
            && std::all_of(id.begin() + 5, id.end(), isDigit);
    }

    // A one-line field is written as one line: a CR LF inside would start another line of the file
    // (a code line, a header or the end line) and cut the entry apart. A lone CR or LF stays harmless.
    bool holdsLineBreak(std::string_view field)
    {
        return field.find(format::kCrLf) != std::string_view::npos;
    }

    // The comment is written as "." and the comment, so "end" in any letter case would become the end
    // line, and every game after it would be lost at the next load.
    bool readsAsEndLine(std::string_view comment)
    {
        static_assert(format::kEndLine.front() == format::kComment);
        return equalsNoCase(comment, format::kEndLine.substr(1));
    }

    // Each byte as the code rule reads it, one lookup a character since most of a database is codes:
    // the capital form of a character that may stand in a code (either letter case counts), a blank
    // for a blank, which is left out, and 0 for any other.
    constexpr std::array<char, 256> kCodeReading = [] {
        std::array<char, 256> reading {};
        for (int c = 0; c < 256; ++c) {
            const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
            if (format::isCodeCharacter(upper) || upper == ' ')
                reading[static_cast<std::size_t>(c)] = upper;
        }
        return reading;
    }();

    // The bytes that the description's rules look for: '/', the two accents, the tab, and the CR of
    // a line break. Most descriptions hold none, and one look at each byte clears those; the whole-file
    // check asks this of every description.
    constexpr char kAcuteAccent = '\xB4';
    constexpr char kGraveAccent = '`';
    constexpr std::array<bool, 256> kLookedForInDescription = [] {
        std::array<bool, 256> lookedFor {};
        for (const char c : { '/', kAcuteAccent, kGraveAccent, '\t', '\r' })
            lookedFor[static_cast<unsigned char>(c)] = true;
        return lookedFor;
    }();

    std::string quoted(std::string_view line, std::string_view rest)
    {
        std::string text = "The code extension '";
        text.append(line).append("'").append(rest);
        return text;
    }

    // The checks of the cheat itself: everything after the game's title and id. Trims the one-line
    // fields it reaches.
    RuleVerdict checkCheat(EntryFields& f)
    {
        trimInPlace(f.description);
        if (auto r = checkDescriptionLine(f.description))
            return r;
        trimInPlace(f.comment);
        if (auto r = checkCommentLine(f.comment))
            return r;

        CheatLines lines;
        std::string buffer;
        for (std::string_view line : cutLines(f.codes, buffer))
            if (auto r = checkCodeLine(line, lines))
                return r;
        if (auto r = checkCodesGiven(f.codesEnabled, lines))
            return r;
        for (std::string_view line : cutLines(f.extensions, buffer))
            if (auto r = checkExtensionLine(line, f.codesEnabled, lines))
                return r;
        return checkCheatLines(f.kind, f.codesEnabled, lines);
    }

    RuleVerdict checkGame(EntryFields& f)
    {
        trimInPlace(f.title);
        if (auto r = checkTitleLine(f.title))
            return r;
        trimInPlace(f.id);
        return checkIdText(f.id);
    }

    // Every check in order, the first broken rule winning; trims the fields of the checks it reaches.
    RuleVerdict check(EntryFields& f)
    {
        if (auto r = checkGame(f))
            return r;
        return checkCheat(f);
    }

    EntryValidation run(const EntryFields& entry, RuleVerdict (*stages)(EntryFields&))
    {
        EntryValidation result;
        result.fields = entry;
        if (auto r = stages(result.fields)) {
            result.message = std::move(r->message);
            result.focus = r->focus;
            return result;
        }
        result.valid = true;
        return result;
    }

} // namespace

EntryValidation validateEntry(const EntryFields& entry)
{
    return run(entry, check);
}

EntryValidation validateGame(const EntryFields& entry)
{
    return run(entry, checkGame);
}

EntryValidation validateCheat(const EntryFields& entry)
{
    return run(entry, checkCheat);
}

// The game's title: required, no "#" and no tab.
RuleVerdict checkTitleLine(std::string_view title)
{
    title = trimBlanks(title);
    if (title.empty())
        return reject(EntryField::GameName, { "You should provide the name of the game." });
    if (contains(title, '#') || contains(title, '\t'))
        return reject(EntryField::GameName, { "Invalid characters in game name.", "Do not include # or tabs" });
    if (holdsLineBreak(title))
        return reject(EntryField::GameName, { "The name of the game cannot hold a line break." });
    return std::nullopt;
}

// The game's id: the region test runs before the format test.
RuleVerdict checkIdText(std::string_view id)
{
    id = trimBlanks(id);
    if (id.empty())
        return reject(EntryField::ID, { "You should provide the id of the game." });
    if (!containsNoCase(id, "US-") && !containsNoCase(id, "ES-") && !containsNoCase(id, "PS-")
        && !containsNoCase(id, "PM-"))
        return reject(EntryField::ID, { "The game id is invalid. It should include US, ES, PS or PM code." });
    if (!matchesIdPattern(id))
        return reject(EntryField::ID,
            { "The game id is invalid. It should have the format Szxx-0000.", "Where z is L or C, and xx is: ",
                "US for NTSC (US and Canada)", "ES for PAL (Europe)", "PS for JAP (Japan)" });
    return std::nullopt;
}

RuleVerdict checkDescriptionLine(std::string_view description)
{
    description = trimBlanks(description);
    if (description.empty())
        return reject(EntryField::Description, { "You should provide a cheat description." });
    if (std::none_of(description.begin(), description.end(),
            [](char c) { return kLookedForInDescription[static_cast<unsigned char>(c)]; }))
        return std::nullopt;
    if (contains(description, '/'))
        return reject(EntryField::Description, { "For path in description use \\ instead of / character." });
    if (contains(description, kAcuteAccent) || contains(description, kGraveAccent) || contains(description, '\t'))
        return reject(EntryField::Description, { "Invalid characters in description." });
    if (holdsLineBreak(description))
        return reject(EntryField::Description, { "The description cannot hold a line break." });
    return std::nullopt;
}

RuleVerdict checkCommentLine(std::string_view comment)
{
    comment = trimBlanks(comment);
    if (readsAsEndLine(comment))
        return reject(EntryField::Comments, { "A comment cannot be just 'end': the line '.end' ends the database." });
    if (holdsLineBreak(comment))
        return reject(EntryField::Comments, { "The comment cannot hold a line break." });
    return std::nullopt;
}

// Each line completely (characters, length, opcode) before the next. Letters count in either case
// and blanks anywhere are left out.
RuleVerdict checkCodeLine(std::string_view line, CheatLines& lines)
{
    char packed[12]; // the code as checked: capitals, no blanks
    std::size_t length = 0;
    for (const char c : line) {
        const char read = kCodeReading[static_cast<unsigned char>(c)];
        if (read == ' ')
            continue;
        if (read == 0)
            return reject(EntryField::Codes, { "The game shark code contains invalid characters." });
        if (length < sizeof packed)
            packed[length] = read;
        ++length;
    }
    if (length == 0)
        return std::nullopt;
    if (length != sizeof packed)
        return reject(EntryField::Codes,
            { "The game shark codes should be valid hex codes.", "The values should be in the format ???????? ????" });
    return checkCodeDigits(std::string_view(packed, sizeof packed), lines);
}

RuleVerdict checkCodeDigits(std::string_view code, CheatLines& lines)
{
    if (!isValidOpcode(code.substr(0, 2)))
        return EntryRejection { EntryField::Codes, opcodeMessage(code) };
    ++lines.codeLines;
    lines.wildCards += static_cast<int>(std::count(code.begin(), code.end(), format::kRangeLine));
    return std::nullopt;
}

RuleVerdict checkCodesGiven(bool codesEnabled, const CheatLines& lines)
{
    if (codesEnabled && lines.codeLines == 0)
        return reject(EntryField::Codes, { "You should provide a game shark code." });
    return std::nullopt;
}

RuleVerdict checkExtensionLine(std::string_view piece, bool codesEnabled, CheatLines& lines)
{
    constexpr auto focus = EntryField::Extensions;
    const auto sizeOk = [&lines](std::size_t length) { return length == static_cast<std::size_t>(lines.wildCards); };
    const std::string_view line = trimBlanks(piece);
    if (line.empty())
        return std::nullopt;
    if (line.front() == format::kRangeLine) {
        const std::size_t dash = line.find('-');
        if (dash == std::string_view::npos)
            return reject(
                focus, { quoted(line, " should include a range."), "The ranges are defined in the format ?xx-xx" });
        if (!sizeOk(dash - 1) || !sizeOk(line.size() - dash - 1))
            return reject(focus,
                { quoted(line,
                    " does not match with the number of wild "
                    "cards in the Game Shark code.") });
        if (!std::all_of(line.begin() + 1, line.end(), [](char c) { return format::isHexDigit(c) || c == '-'; }))
            return reject(
                focus, { quoted(line, " contains invalid characters."), "It must be a valid range of hex codes." });
    } else if (line.front() == format::kValueLine) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return reject(focus,
                { quoted(line, " should include a description."),
                    "The value should be in the format $xxxxx description" });
        if (codesEnabled && !sizeOk(blank - 1))
            return reject(focus,
                { quoted(line,
                      " does not match with the number of wild "
                      "cards in the Game Shark code."),
                    "The value should be in the format $xxxxx description" });
        if (!std::all_of(line.begin() + 1, line.begin() + static_cast<std::ptrdiff_t>(blank), format::isHexDigit))
            return reject(focus, { quoted(line, " should have a valid hex code.") });
    } else {
        return reject(
            focus, { quoted(line, " should be in one the following formats:"), "$xxxxx description", "?xx-xx" });
    }
    ++lines.extensionLines;
    return std::nullopt;
}

RuleVerdict checkCheatLines(RecordKind kind, bool codesEnabled, const CheatLines& lines)
{
    if (kind == RecordKind::ExtensionList && lines.extensionLines == 0)
        return reject(EntryField::Extensions, { "You should provide a list of extension codes." });
    if (isJoker(kind)) {
        if (lines.wildCards == 0)
            return reject(EntryField::Codes, { "You have specified a joker code.", "You should specify a wild card." });
        if (lines.extensionLines > 0)
            return reject(
                EntryField::Extensions, { "You have specified a joker code.", "Code extensions are not valid." });
    } else if (codesEnabled) {
        if (lines.extensionLines == 0 && lines.wildCards > 0)
            return reject(EntryField::Extensions,
                { "You are using wild cards in the Game Shark code.", "You should provide a code extension." });
        if (lines.extensionLines > 0 && lines.wildCards == 0)
            return reject(EntryField::Codes,
                { "You have specified code extensions.", "You should indicate a wild card in the Game Shark code." });
    }
    return std::nullopt;
}

} // namespace zam
