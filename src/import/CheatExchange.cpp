// Reading and writing DuckStation cheat lists and libretro .cht files.
#include "import/CheatExchange.h"

#include "browse/CheatList.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

namespace zam {

namespace {

    // The characters of 0x80..0x9F; the five undefined bytes stand for themselves.
    constexpr char32_t kHigh1252[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

    // Writes one byte below 0x80, two below 0x800 and three otherwise. For example, 0xE9 becomes
    // C3 A9, since 0xC0|(0xE9>>6) is 0xC3 and 0x80|(0xE9&0x3F) is 0xA9.
    void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    // The next code point, or nothing for a malformed sequence; `at` moves past it.
    std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at)
    {
        // at must point inside text. Lead bytes 110xxxxx, 1110xxxx and 11110xxx start sequences of
        // two, three and four bytes; any other byte of 0x80 and up, such as a lone continuation
        // byte, is malformed.
        const auto lead = static_cast<unsigned char>(text[at++]);
        if (lead < 0x80)
            return lead;
        std::size_t more = 0;
        char32_t c = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // Each continuation byte must be 10xxxxxx and adds six bits: C3 A9 gives (0x03<<6)|0x29,
        // which is 0xE9. A sequence cut off by the end of text is malformed.
        for (; more > 0; --more) {
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
        }
        return c;
    }

    std::optional<char> to1252(char32_t c)
    {
        // ASCII and 0xA0..0xFF map to the byte of the same value; the rest of the range is looked
        // up in the table.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return char(c);
        // A code point found at table index i becomes byte 0x80+i.
        for (std::size_t i = 0; i < 32; ++i) {
            // The undefined bytes are no characters of a UTF-8 text: C1 controls are refused.
            if (kHigh1252[i] == c && c > 0xFF)
                return char(0x80 + i);
        }
        // Anything else has no Windows-1252 byte, and the whole conversion fails.
        return std::nullopt;
    }

    std::string_view trim(std::string_view text)
    {
        // LF is not a blank, because lines are already split at it.
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    bool startsWith(std::string_view text, std::string_view prefix)
    {
        return text.substr(0, prefix.size()) == prefix;
    }

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // Calls f for every line; a CR before the LF and a byte-order mark at the start are dropped.
    template <typename F> void forEachLine(std::string_view text, F f)
    {
        // Line numbers count from 1 after the mark is dropped. A final LF gives no empty last
        // line, but empty lines inside the text are passed on.
        if (startsWith(text, "\xEF\xBB\xBF"))
            text.remove_prefix(3);
        std::size_t number = 0;
        while (!text.empty()) {
            const std::size_t lf = text.find('\n');
            std::string_view line = text.substr(0, lf);
            // With no LF left, the rest of the text is the last line.
            text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            f(line, ++number);
        }
    }

    // Removes every "{...}" and "<...>" from the title.
    std::string withoutBracketed(std::string_view text)
    {
        std::string out;
        // closing holds the bracket being waited for. Brackets do not nest, and an unclosed one
        // drops the rest of the title.
        char closing = 0;
        for (const char c : text) {
            if (closing) {
                if (c == closing)
                    closing = 0;
            } else if (c == '{') {
                closing = '}';
            } else if (c == '<') {
                closing = '>';
            } else {
                out += c;
            }
        }
        return out;
    }

    bool isYearGroup(std::string_view text, std::size_t open)
    {
        // True for exactly four digits in parentheses starting at open, as in "(1999)".
        return open + 6 <= text.size() && text[open] == '(' && text[open + 5] == ')'
            && std::all_of(text.begin() + long(open) + 1, text.begin() + long(open) + 5, isDigit);
    }

    // "; [ Title (Region) (Year) (Publisher) {serials} <short name> ]" -> "Title (Region)".
    std::string remarkTitle(std::string_view line)
    {
        // Called only with lines that begin "; [", so the find succeeds; any text after the last
        // ']' is dropped.
        line.remove_prefix(line.find('[') + 1);
        const std::size_t close = line.rfind(']');
        if (close != std::string_view::npos)
            line = line.substr(0, close);
        std::string title(trim(withoutBracketed(line)));
        // The year, and the one group after it (the publisher), end the title.
        for (std::size_t open = title.rfind('('); open != std::string::npos && open > 0;
             open = title.rfind('(', open - 1)) {
            // Scans the groups from the last '(' back towards the first; the first year group
            // found decides. In "Title (Region) (1999) (Maker)", at "(1999)" the rest is
            // "(Maker)", which starts with '(' and ends with ')', so the title becomes "Title
            // (Region)". With other text after the year, the title stays whole. A group at
            // position 0 is never tested.
            if (isYearGroup(title, open)) {
                const std::string_view rest = trim(std::string_view(title).substr(open + 6));
                if (rest.empty() || (rest.front() == '(' && rest.back() == ')'))
                    title = std::string(trim(std::string_view(title).substr(0, open)));
                break;
            }
        }
        return title;
    }

    // Where "Name:comment" splits, or npos.
    std::size_t commentColon(std::string_view text)
    {
        // depth counts open parentheses and never drops below zero, so a colon inside parentheses
        // never splits.
        int depth = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // A colon splits only when it is outside parentheses, has no blank on either side, is
            // not first or last, is not followed by a digit, and has no backslash anywhere after
            // it. So "Max HP:Hold L1" splits, but "Timer 1:30" and "Hold (L1:R1)" do not.
            if (c == '(')
                ++depth;
            else if (c == ')')
                depth = std::max(0, depth - 1);
            else if (c == ':' && depth == 0 && i > 0 && i + 1 < text.size() && text[i - 1] != ' ' && text[i + 1] != ' '
                && !isDigit(text[i + 1]) && text.find('\\', i) == std::string_view::npos)
                return i;
        }
        // With no such colon, the whole text is the name.
        return std::string_view::npos;
    }

    // The value of a `key = "value"` line, quotes removed.
    std::string_view libretroValue(std::string_view value)
    {
        value = trim(value);
        // Only one pair of surrounding quotes is removed, after trimming; an unquoted value is
        // kept as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }

    // The PS1 cores split a code string into tokens at blanks, "+" and ":" and take them two by two,
    // so "801AC8C4 004E+800A0000 0001" and "801AC8C4+004E+800A0000+0001" are the same two codes. A
    // token longer than an address ("8001234A0063", "80012345-0003") already holds a whole code. A
    // token left without its value stays a line of its own, for the entry checks to refuse.
    std::vector<std::string> libretroCodes(std::string_view value)
    {
        std::vector<std::string> tokens;
        for (std::size_t at = 0; at < value.size();) {
            // Consecutive separators give empty tokens, which are skipped.
            const std::size_t end = std::min(value.find_first_of(" \t+:", at), value.size());
            if (end > at)
                tokens.emplace_back(value.substr(at, end - at));
            at = end + 1;
        }
        constexpr std::size_t kAddressDigits = 8;
        std::vector<std::string> codes;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            codes.push_back(tokens[i]);
            // A token of at most eight characters takes the next token as its value, so
            // "801AC8C4+004E" becomes "801AC8C4 004E". A twelve-character token stays alone, and
            // so does an odd last token.
            if (tokens[i].size() <= kAddressDigits && i + 1 < tokens.size())
                codes.back() += ' ' + tokens[++i];
        }
        return codes;
    }

    // "8001A2B3-0001" is written with a dash by some; the entry checks want a blank.
    std::string codeLine(std::string_view code)
    {
        std::string line(trim(code));
        // Only the exact 8-dash-4 shape is changed: "8001A2B3-0001" becomes "8001A2B3 0001".
        if (line.size() == 13 && line[8] == '-')
            line[8] = ' ';
        return line;
    }

    bool isLongCode(std::string_view line)
    {
        // Blanks are removed before counting, so "8001A2B3 00010002" counts as sixteen digits;
        // planCheat skips this shape as LongCode.
        std::string digits;
        for (const char c : line)
            if (c != ' ')
                digits += c;
        return digits.size() == 16 && std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        });
    }

    std::string firstLine(std::string_view message)
    {
        // Cuts at the first CR, so only the first line of a CRLF message remains.
        return std::string(message.substr(0, message.find('\r')));
    }

    // A game of the plan in the making: what the database holds and what this import has taken.
    class GamePlanner {
    public:
        GamePlanner(ImportPlan& plan, const KnownDescriptions& known)
            : plan_(plan)
            , known_(known)
        {
        }

        void addGame(const std::string& title, const std::string& serial, const std::vector<SourceCheat>& cheats)
        {
            // Every game and every cheat goes into the plan, skipped ones included, so the plan
            // mirrors the source one to one.
            PlannedGame& game = plan_.games.emplace_back();
            game.title = title;
            game.id = serial;
            const std::optional<std::string> title1252 = utf8ToWindows1252(title);
            const std::optional<std::string> id1252 = utf8ToWindows1252(serial);
            // A serial that does not convert is refused before the entry checks are asked; an
            // empty serial, from a game without one, goes through idRefusal like any other.
            const std::optional<std::string> idProblem = id1252 ? idRefusal(*id1252) : std::string("not UTF-8 text");
            Descriptions* descriptions = nullptr;
            // Descriptions are shared per key of trimmed title, '#' and id, the same form
            // exportGames splits apart; known is consulted only when both title and id convert.
            if (!idProblem && title1252) {
                descriptions = &descriptionsOf(std::string(trim(*title1252)) + "#" + *id1252);
                game.known = descriptions->inDatabase;
            }
            for (const SourceCheat& source : cheats) {
                PlannedCheat& cheat = game.cheats.emplace_back();
                cheat.name = source.name;
                // The serial's problem is reported first, then the title's; the cheat itself is
                // checked only when both are fine.
                if (idProblem)
                    skip(cheat, SkipReason::BadSerial, *idProblem);
                else if (!title1252)
                    skip(cheat, SkipReason::NotWindows1252, title);
                else
                    planCheat(cheat, source, *title1252, *id1252, *descriptions);
            }
        }

    private:
        struct Descriptions {
            bool inDatabase = false;
            std::set<std::string> database, taken;
        };

        Descriptions& descriptionsOf(const std::string& key)
        {
            // known_ is asked once per key, when the key is first seen; a later game with the same
            // title and serial reuses that answer and its taken names. An empty known_ leaves
            // every game unknown to the database.
            auto [it, added] = byKey_.try_emplace(key);
            if (added && known_) {
                if (std::optional<std::vector<std::string>> found = known_(key)) {
                    it->second.inDatabase = true;
                    it->second.database.insert(found->begin(), found->end());
                }
            }
            return it->second;
        }

        // The id stage of the entry checks, on its own: every other field is one they accept.
        static std::optional<std::string> idRefusal(const std::string& id)
        {
            // Every other field holds a value the checks accept, so a refusal focused on the id
            // concerns the id alone.
            EntryFields probe;
            probe.title = "T";
            probe.id = id;
            probe.description = "D";
            probe.codes = "80000000 0000";
            const EntryValidation result = validateEntry(probe);
            // A refusal focused on any other field is not held against the id.
            if (result.focus != EntryField::ID)
                return std::nullopt;
            return windows1252ToUtf8(firstLine(result.message));
        }

        void skip(PlannedCheat& cheat, SkipReason reason, std::string detail)
        {
            cheat.fate = CheatFate::Skipped;
            cheat.reason = reason;
            cheat.detail = std::move(detail);
            // skipped is indexed by the reason's numeric value.
            ++plan_.skipped[std::size_t(reason)];
        }

        void planCheat(PlannedCheat& cheat, const SourceCheat& source, const std::string& title, const std::string& id,
            Descriptions& descriptions)
        {
            EntryFields fields;
            fields.title = title;
            fields.id = id;
            std::string codes;
            for (const std::string& code : source.codes) {
                // Codes are checked one by one, and the first long code skips the whole cheat.
                // Each accepted line, the last included, is followed by CRLF.
                const std::string line = codeLine(code);
                if (isLongCode(line))
                    return skip(cheat, SkipReason::LongCode, line);
                codes += line;
                codes += format::kCrLf;
            }
            fields.codes = std::move(codes);
            const std::optional<std::string> description = utf8ToWindows1252(source.name);
            if (!description)
                return skip(cheat, SkipReason::NotWindows1252, source.name);
            const std::optional<std::string> comment = utf8ToWindows1252(source.comment);
            if (!comment)
                return skip(cheat, SkipReason::NotWindows1252, source.comment);
            fields.description = *description;
            // Every '/' in the description becomes '\' before the entry checks see it.
            std::replace(fields.description.begin(), fields.description.end(), '/', '\\');
            fields.comment = *comment;

            // Messages from the checks come in Windows-1252 and go into the plan as UTF-8, first
            // line only.
            EntryValidation checked = validateEntry(fields);
            if (!checked.valid) {
                const bool opcode = startsWith(checked.message, "Invalid game shark opcode");
                return skip(cheat, opcode ? SkipReason::Opcode : SkipReason::EntryCheck,
                    windows1252ToUtf8(firstLine(checked.message)));
            }
            // Two cheats of one import with one description: the second gets a number.
            std::string name = checked.fields.description;
            // taken is kept per game key, so names may repeat across games; within one game the
            // names run "Name", "Name (2)", "Name (3)". The number is tested against names already
            // taken in this import, not against the database.
            for (int n = 2; descriptions.taken.count(name); ++n)
                name = checked.fields.description + " (" + std::to_string(n) + ")";
            checked.fields.description = name;
            descriptions.taken.insert(name);
            cheat.entry = composeEntry(checked.fields);
            // A name already in the database makes the cheat a replacement, counted as writable
            // just like a new one.
            cheat.fate = descriptions.database.count(name) ? CheatFate::Replaces : CheatFate::New;
            ++plan_.writable;
        }

        ImportPlan& plan_;
        const KnownDescriptions& known_;
        std::map<std::string, Descriptions> byKey_;
    };

    // --- Export ---------------------------------------------------------------------------------

    struct ExportCheat {
        std::string description, comment; // UTF-8
        std::vector<std::string> codes;
    };

    // Why a record cannot go out, or nothing when it can.
    std::optional<std::string> exportRefusal(const DecodedCheat& cheat)
    {
        // Joker commands and extension lists are refused first, then wild cards or extensions on a
        // plain record, then a record without codes.
        switch (cheat.kind) {
        case RecordKind::ExtensionList:
            return "list of code extensions";
        case RecordKind::JokerNormal:
        case RecordKind::JokerReversed:
            return "joker command";
        case RecordKind::Plain:
            break;
        }
        if (cheat.codes.find('?') != std::string::npos || !cheat.extensions.empty())
            return "wild cards with extensions";
        if (cheat.codes.empty())
            return "no code";
        return std::nullopt;
    }

    std::vector<std::string> codeLines(std::string_view codes)
    {
        std::vector<std::string> lines;
        // Splits at CRLF, trims each line and drops blank ones; a lone LF is not a break.
        for (std::size_t at = 0; at < codes.size();) {
            std::size_t end = codes.find(format::kCrLf, at);
            if (end == std::string_view::npos)
                end = codes.size();
            if (const std::string_view line = trim(codes.substr(at, end - at)); !line.empty())
                lines.emplace_back(line);
            at = end + format::kCrLf.size();
        }
        return lines;
    }

    void writeLibretro(std::string& out, const std::vector<ExportCheat>& cheats)
    {
        // Cheats are numbered from 0 in the order given. Codes are joined with '+', which
        // libretroCodes reads back as a separator, and every cheat is written disabled.
        out += "cheats = " + std::to_string(cheats.size()) + "\n";
        for (std::size_t i = 0; i < cheats.size(); ++i) {
            const std::string n = "cheat" + std::to_string(i);
            std::string codes;
            for (const std::string& code : cheats[i].codes)
                codes += (codes.empty() ? "" : "+") + code;
            out += "\n" + n + "_desc = \"" + cheats[i].description + "\"\n";
            out += n + "_code = \"" + codes + "\"\n";
            out += n + "_enable = false\n";
        }
    }

} // namespace

std::optional<std::string> utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    // Reserving the input size is enough, since each code point gives at most one byte.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = nextCodePoint(utf8, at);
        // One malformed or unmappable character fails the whole text; empty input gives an empty
        // string.
        const std::optional<char> byte = c ? to1252(*c) : std::nullopt;
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Never fails: bytes 0x80..0x9F go through the table, and every other byte becomes the
        // code point of the same value.
        appendUtf8(out, u >= 0x80 && u < 0xA0 ? kHigh1252[u - 0x80] : char32_t(u));
    }
    return out;
}

std::vector<SourceGame> readDuckStation(std::string_view text)
{
    std::vector<SourceGame> games;
    std::string title;
    SourceCheat* cheat = nullptr;
    bool serialsOpen = false; // the last game is still taking serial lines
    bool newTitle = false; // a title line came after the last game began
    // Lines drive a small state machine. "; [" remarks set the title, ':' lines give serials, '#'
    // lines start cheats, and any other line is a code of the current cheat.
    forEachLine(text, [&](std::string_view line, std::size_t number) {
        line = trim(line);
        if (line.empty())
            return;
        if (line.front() == ';') {
            if (startsWith(line, "; [")) {
                title = remarkTitle(line);
                newTitle = true;
                serialsOpen = false;
                cheat = nullptr;
            }
            // Other ';' lines are remarks and change no state.
            return;
        }
        if (line.front() == ':') {
            // Consecutive ':' lines add serials to one game; a ':' after anything else starts a
            // new game under the current title.
            if (!serialsOpen)
                games.push_back(SourceGame { title, {}, {} });
            newTitle = false;
            games.back().serials.emplace_back(trim(line.substr(1)));
            serialsOpen = true;
            cheat = nullptr;
            return;
        }
        serialsOpen = false;
        if (line.front() == '#') {
            // Cheats without a serial line still form a game: one without a serial.
            if (games.empty() || newTitle)
                games.push_back(SourceGame { title, {}, {} });
            newTitle = false;
            cheat = &games.back().cheats.emplace_back();
            cheat->line = number;
            line.remove_prefix(1);
            // The name is the text before the comment colon, or the whole line without the '#'
            // when there is no such colon.
            const std::size_t colon = commentColon(line);
            cheat->name = trim(line.substr(0, colon));
            if (colon != std::string_view::npos)
                cheat->comment = trim(line.substr(colon + 1));
            return;
        }
        // Codes before the first '#', or right after a title or serial line, belong to no cheat
        // and are dropped.
        if (cheat)
            cheat->codes.emplace_back(line);
    });
    return games;
}

std::vector<SourceCheat> readLibretro(std::string_view text)
{
    std::map<std::size_t, SourceCheat> byNumber;
    std::size_t count = 0;
    forEachLine(text, [&](std::string_view line, std::size_t number) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return;
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = libretroValue(line.substr(equals + 1));
        // "cheats" is handled before the "cheat" prefix, which it would also match. A count that
        // does not parse leaves the previous count in place.
        if (key == "cheats") {
            std::from_chars(value.data(), value.data() + value.size(), count);
            return;
        }
        if (!startsWith(key, "cheat"))
            return;
        std::size_t index = 0;
        const char* digits = key.data() + 5;
        const auto [end, error] = std::from_chars(digits, key.data() + key.size(), index);
        // Keys with no number right after "cheat" are ignored.
        if (error != std::errc() || end == digits)
            return;
        const std::string_view field(end, std::size_t(key.data() + key.size() - end));
        // An entry is created for any field name, so lines may come in any order and still meet
        // under one index; fields other than _desc and _code are not kept.
        SourceCheat& cheat = byNumber[index];
        if (field == "_desc") {
            cheat.name = trim(value);
            cheat.line = number;
        } else if (field == "_code") {
            cheat.codes = libretroCodes(value);
        }
    });
    std::vector<SourceCheat> cheats;
    // The map yields cheats in index order. Indexes at or above the declared count are dropped, so
    // without a "cheats" line nothing is returned.
    for (auto& [index, cheat] : byNumber)
        if (index < count)
            cheats.push_back(std::move(cheat));
    return cheats;
}

std::string_view skipReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::None:
        return {};
    case SkipReason::LongCode:
        return "8+8 digit code";
    case SkipReason::Opcode:
        return "opcode refused";
    case SkipReason::BadSerial:
        return "serial is not a valid id";
    case SkipReason::NotWindows1252:
        return "character outside Windows-1252";
    case SkipReason::EntryCheck:
        return "refused by the entry checks";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

ImportPlan planDuckStationImport(const std::vector<SourceGame>& games, const KnownDescriptions& known)
{
    ImportPlan plan;
    GamePlanner planner(plan, known);
    for (const SourceGame& game : games) {
        // A game with no serial is planned once, with an empty id. A game with several serials is
        // planned once per serial, each time with all its cheats.
        if (game.serials.empty())
            planner.addGame(game.title, std::string(), game.cheats);
        for (const std::string& serial : game.serials)
            planner.addGame(game.title, serial, game.cheats);
    }
    return plan;
}

ImportPlan planLibretroImport(
    std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats, const KnownDescriptions& known)
{
    ImportPlan plan;
    // The title and id arrive in Windows-1252 and are turned into the UTF-8 that addGame expects.
    GamePlanner(plan, known).addGame(windows1252ToUtf8(title), windows1252ToUtf8(id), cheats);
    return plan;
}

ExportResult exportGames(const std::vector<ExportSource>& games, ExchangeFormat format)
{
    ExportResult result;
    std::vector<ExportCheat> libretro;
    for (const ExportSource& game : games) {
        // The key is title, '#', id; without a '#' the id is empty.
        const std::size_t hash = game.key.find('#');
        const std::string title = windows1252ToUtf8(game.key.substr(0, hash));
        const std::string id = hash == std::string::npos ? std::string() : windows1252ToUtf8(game.key.substr(hash + 1));
        std::vector<ExportCheat> cheats;
        std::set<std::string> seen;
        for (const CheatEntry& entry : listCheats(game.block)) {
            const std::string description = windows1252ToUtf8(entry.description);
            std::optional<std::string> refusal;
            DecodedCheat decoded;
            // Repeats are found by the raw Windows-1252 description, before decoding.
            if (!seen.insert(entry.description).second) {
                // The window reaches only the first of two records with one description.
                refusal = "repeats a description";
            } else {
                decoded = decodeCheat(game.block, game.key, entry.description);
                refusal = exportRefusal(decoded);
            }
            if (refusal) {
                result.skipped.push_back({ title, id, description, *refusal });
                continue;
            }
            cheats.push_back({ description, windows1252ToUtf8(decoded.comment), codeLines(decoded.codes) });
        }
        // written counts cheats before any format-specific step, so it holds for both formats.
        result.written += cheats.size();
        if (format == ExchangeFormat::Libretro) {
            for (ExportCheat& cheat : cheats) {
                // writeLibretro writes no comment, so each non-empty comment is counted as left
                // behind.
                result.commentsLeft += !cheat.comment.empty();
                // With several games, each name carries its game, as "Title (ID)\Name"; with one
                // game the name stays bare.
                if (games.size() > 1)
                    cheat.description = title + " (" + id + ")\\" + cheat.description;
                // RetroArch ends the name at the next '"' whatever follows: it knows no escape.
                if (cheat.description.find('"') != std::string::npos) {
                    std::replace(cheat.description.begin(), cheat.description.end(), '"', '\'');
                    // quotesReplaced counts cheats, not quote characters.
                    ++result.quotesReplaced;
                }
                libretro.push_back(std::move(cheat));
            }
            // All libretro cheats go into one list, which is written after the loop; games left
            // with no cheats are not recorded in gamesLeft on this path.
            continue;
        }
        // A ":" line with no cheat after it would let DuckStation give that id the next game's cheats.
        if (cheats.empty()) {
            result.gamesLeft.push_back(title + " (" + id + ")");
            continue;
        }
        // Each game becomes a remark "; [ Title {ID} ]" and a ':' serial line. One '#' line per
        // cheat follows, with its comment after ':' and then its code lines; games are separated
        // by a blank line.
        result.text
            += (result.text.empty() ? "" : "\n") + std::string("; [ ") + title + " {" + id + "} ]\n:" + id + "\n";
        for (const ExportCheat& cheat : cheats) {
            result.text += "#" + cheat.description + (cheat.comment.empty() ? "" : ":" + cheat.comment) + "\n";
            for (const std::string& code : cheat.codes)
                result.text += code + "\n";
        }
    }
    if (format == ExchangeFormat::Libretro)
        writeLibretro(result.text, libretro);
    return result;
}

std::string exportNotes(const ExportResult& result)
{
    // Adds an s unless n is 1, giving "1 game" but "3 games".
    const auto counted = [](std::size_t n, std::string_view noun) {
        return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
    };
    std::string notes;
    // Each note starts with CRLF, so nothing separates the first note from text placed before it.
    if (result.quotesReplaced > 0)
        notes += "\r\n\" was written as ' in the descriptions of " + counted(result.quotesReplaced, "cheat")
            + ": a .cht file cannot hold it.";
    if (!result.gamesLeft.empty()) {
        const bool one = result.gamesLeft.size() == 1;
        notes += "\r\n" + counted(result.gamesLeft.size(), "game") + (one ? " was" : " were")
            + " left out: no cheat of " + (one ? "it" : "theirs") + " can be written in this format:";
        // Only the first 20 games are listed: with 23 left, 20 lines follow and then "... and 3
        // more".
        constexpr std::size_t kShown = 20;
        for (std::size_t i = 0; i < std::min(kShown, result.gamesLeft.size()); ++i)
            notes += "\r\n" + result.gamesLeft[i];
        if (result.gamesLeft.size() > kShown)
            notes += "\r\n... and " + std::to_string(result.gamesLeft.size() - kShown) + " more";
    }
    return notes;
}

} // namespace zam
