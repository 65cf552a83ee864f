#include "validate/ValidateEntry.h"

#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/TextSearch.h"
#include "validate/GameSharkCode.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zam {

namespace {

    struct Rejection {
        std::string message;
        EntryField focus;
    };

    Rejection reject(EntryField focus, std::initializer_list<std::string_view> lines)
    {
        Rejection r { {}, focus };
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

    // The game's title: required, no "#" and no tab.
    std::optional<Rejection> checkTitle(std::string& title)
    {
        trimInPlace(title);
        if (title.empty())
            return reject(EntryField::GameName, { "You should provide the name of the game." });
        if (contains(title, '#') || contains(title, '\t'))
            return reject(EntryField::GameName, { "Invalid characters in game name.", "Do not include # or tabs" });
        if (holdsLineBreak(title))
            return reject(EntryField::GameName, { "The name of the game cannot hold a line break." });
        return std::nullopt;
    }

    // The game's id: the region test runs before the format test.
    std::optional<Rejection> checkId(std::string& id)
    {
        trimInPlace(id);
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

    // The cheat's description.
    std::optional<Rejection> checkDescription(std::string& description)
    {
        constexpr char kAcuteAccent = '\xB4';
        constexpr char kGraveAccent = '`';
        trimInPlace(description);
        if (description.empty())
            return reject(EntryField::Description, { "You should provide a cheat description." });
        if (contains(description, '/'))
            return reject(EntryField::Description, { "For path in description use \\ instead of / character." });
        if (contains(description, kAcuteAccent) || contains(description, kGraveAccent) || contains(description, '\t'))
            return reject(EntryField::Description, { "Invalid characters in description." });
        if (holdsLineBreak(description))
            return reject(EntryField::Description, { "The description cannot hold a line break." });
        return std::nullopt;
    }

    std::optional<Rejection> checkComment(std::string& comment)
    {
        trimInPlace(comment);
        if (commentReadsAsEndLine(comment))
            return reject(
                EntryField::Comments, { "A comment cannot be just 'end': the line '.end' ends the database." });
        if (holdsLineBreak(comment))
            return reject(EntryField::Comments, { "The comment cannot hold a line break." });
        return std::nullopt;
    }

    // The code lines, each completely (characters, length, opcode) before the next.
    std::optional<Rejection> checkCodeLines(std::string_view codes, int& codeLines)
    {
        std::string buffer;
        for (std::string_view piece : cutLines(codes, buffer)) {
            std::string line = toUpperAscii(trimBlanks(piece));
            std::string packed;
            packed.reserve(line.size());
            for (char c : line) {
                if (c == ' ')
                    continue;
                if (!format::isCodeCharacter(c))
                    return reject(EntryField::Codes, { "The game shark code contains invalid characters." });
                packed.push_back(c);
            }
            if (packed.empty())
                continue;
            if (packed.size() != 12)
                return reject(EntryField::Codes,
                    { "The game shark codes should be valid hex codes.",
                        "The values should be in the format ???????? ????" });
            if (!isValidOpcode(std::string_view(packed).substr(0, 2)))
                return Rejection { opcodeMessage(packed), EntryField::Codes };
            ++codeLines;
        }
        return std::nullopt;
    }

    std::string quoted(std::string_view line, std::string_view rest)
    {
        std::string text = "The code extension '";
        text.append(line).append("'").append(rest);
        return text;
    }

    // The extension lines. Value lengths of value lines are compared only for a cheat; range
    // lengths always.
    std::optional<Rejection> checkExtensionLines(
        std::string_view extensions, int wildCards, bool isCheat, int& extensionLines)
    {
        constexpr auto focus = EntryField::Extensions;
        const auto sizeOk = [wildCards](std::size_t length) { return length == static_cast<std::size_t>(wildCards); };
        std::string buffer;
        for (std::string_view piece : cutLines(extensions, buffer)) {
            const std::string_view line = trimBlanks(piece);
            if (line.empty())
                continue;
            if (line.front() == format::kRangeLine) {
                const std::size_t dash = line.find('-');
                if (dash == std::string_view::npos)
                    return reject(focus,
                        { quoted(line, " should include a range."), "The ranges are defined in the format ?xx-xx" });
                if (!sizeOk(dash - 1) || !sizeOk(line.size() - dash - 1))
                    return reject(focus,
                        { quoted(line,
                            " does not match with the number of wild "
                            "cards in the Game Shark code.") });
                if (!std::all_of(
                        line.begin() + 1, line.end(), [](char c) { return format::isHexDigit(c) || c == '-'; }))
                    return reject(focus,
                        { quoted(line, " contains invalid characters."), "It must be a valid range of hex codes." });
            } else if (line.front() == format::kValueLine) {
                const std::size_t blank = line.find(' ');
                if (blank == std::string_view::npos)
                    return reject(focus,
                        { quoted(line, " should include a description."),
                            "The value should be in the format $xxxxx description" });
                if (isCheat && !sizeOk(blank - 1))
                    return reject(focus,
                        { quoted(line,
                              " does not match with the number of wild "
                              "cards in the Game Shark code."),
                            "The value should be in the format $xxxxx description" });
                if (!std::all_of(line.begin() + 1, line.begin() + blank, format::isHexDigit))
                    return reject(focus, { quoted(line, " should have a valid hex code.") });
            } else {
                return reject(focus,
                    { quoted(line, " should be in one the following formats:"), "$xxxxx description", "?xx-xx" });
            }
            ++extensionLines;
        }
        return std::nullopt;
    }

    // The checks of the cheat itself: everything after the game's title and id.
    std::optional<Rejection> checkCheat(EntryFields& f)
    {
        if (auto r = checkDescription(f.description))
            return r;
        if (auto r = checkComment(f.comment))
            return r;

        const int wildCards = static_cast<int>(std::count(f.codes.begin(), f.codes.end(), '?'));
        int codeLines = 0;
        if (auto r = checkCodeLines(f.codes, codeLines))
            return r;
        if (f.codesEnabled && (f.codes.empty() || codeLines == 0))
            return reject(EntryField::Codes, { "You should provide a game shark code." });

        int extensionLines = 0;
        if (auto r = checkExtensionLines(f.extensions, wildCards, f.codesEnabled, extensionLines))
            return r;
        if (f.kind == RecordKind::ExtensionList && (f.extensions.empty() || extensionLines == 0))
            return reject(EntryField::Extensions, { "You should provide a list of extension codes." });

        if (isJoker(f.kind)) {
            if (wildCards == 0)
                return reject(
                    EntryField::Codes, { "You have specified a joker code.", "You should specify a wild card." });
            if (extensionLines > 0)
                return reject(
                    EntryField::Extensions, { "You have specified a joker code.", "Code extensions are not valid." });
        } else if (f.codesEnabled) {
            if (extensionLines == 0 && wildCards > 0)
                return reject(EntryField::Extensions,
                    { "You are using wild cards in the Game Shark code.", "You should provide a code extension." });
            if (extensionLines > 0 && wildCards == 0)
                return reject(EntryField::Codes,
                    { "You have specified code extensions.",
                        "You should indicate a wild card in the Game Shark code." });
        }
        return std::nullopt;
    }

    // Every check in order, the first broken rule winning; trims the fields of the checks it reaches.
    std::optional<Rejection> check(EntryFields& f)
    {
        if (auto r = checkTitle(f.title))
            return r;
        if (auto r = checkId(f.id))
            return r;
        return checkCheat(f);
    }

    EntryValidation run(const EntryFields& entry, std::optional<Rejection> (*stages)(EntryFields&))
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
    return run(entry, [](EntryFields& f) {
        if (auto r = checkTitle(f.title))
            return r;
        return checkId(f.id);
    });
}

EntryValidation validateCheat(const EntryFields& entry)
{
    return run(entry, checkCheat);
}

// The comment is written as "." and the comment, so "end" in any letter case would become the end
// line, and every game after it would be lost at the next load.
bool commentReadsAsEndLine(std::string_view comment)
{
    // The end line is the comment marker and "end"; no copy, since the whole-file check asks this of
    // every comment line.
    static_assert(format::kEndLine.front() == format::kComment);
    const std::string_view trimmed = trimBlanks(comment);
    return trimmed.size() + 1 == format::kEndLine.size() && equalsNoCase(trimmed, format::kEndLine.substr(1));
}

} // namespace zam
