#include "import/CheatFileRead.h"

#include "import/ExchangeText.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <utility>

namespace zam {

using exchange::forEachLine;
using exchange::isDigit;
using exchange::startsWith;
using exchange::trim;

namespace {

    // Removes every "{...}" and "<...>" from the title.
    std::string withoutBracketed(std::string_view text)
    {
        std::string out;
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
        return open + 6 <= text.size() && text[open] == '(' && text[open + 5] == ')'
            && std::all_of(text.begin() + long(open) + 1, text.begin() + long(open) + 5, isDigit);
    }

    // "; [ Title (Region) (Year) (Publisher) {serials} <short name> ]" -> "Title (Region)".
    std::string remarkTitle(std::string_view line)
    {
        line.remove_prefix(line.find('[') + 1);
        const std::size_t close = line.rfind(']');
        if (close != std::string_view::npos)
            line = line.substr(0, close);
        std::string title(trim(withoutBracketed(line)));
        // The year, and the one group after it (the publisher), end the title.
        for (std::size_t open = title.rfind('('); open != std::string::npos && open > 0;
             open = title.rfind('(', open - 1)) {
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
        int depth = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '(')
                ++depth;
            else if (c == ')')
                depth = std::max(0, depth - 1);
            else if (c == ':' && depth == 0 && i > 0 && i + 1 < text.size() && text[i - 1] != ' ' && text[i + 1] != ' '
                && !isDigit(text[i + 1]) && text.find('\\', i) == std::string_view::npos)
                return i;
        }
        return std::string_view::npos;
    }

    // The value of a `key = value` line as RetroArch's config reader takes it: a quoted value runs
    // to the next '"' (it has no escape, and what follows, a "# comment" say, is no part of it); an
    // unquoted one ends at a "#".
    std::string_view libretroValue(std::string_view value)
    {
        value = trim(value);
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            return value.substr(0, value.find('"'));
        }
        return trim(value.substr(0, value.find('#')));
    }

    // The PS1 cores split a code string into tokens at blanks, "+" and ":" and take them two by two,
    // so "801AC8C4 004E+800A0000 0001" and "801AC8C4+004E+800A0000+0001" are the same two codes. A
    // token longer than an address ("8001234A0063", "80012345-0003") already holds a whole code. A
    // token left without its value stays a line of its own, for the entry checks to refuse.
    std::vector<std::string> libretroCodes(std::string_view value)
    {
        std::vector<std::string> tokens;
        for (std::size_t at = 0; at < value.size();) {
            const std::size_t end = std::min(value.find_first_of(" \t+:", at), value.size());
            if (end > at)
                tokens.emplace_back(value.substr(at, end - at));
            at = end + 1;
        }
        constexpr std::size_t kAddressDigits = 8;
        std::vector<std::string> codes;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            codes.push_back(tokens[i]);
            if (tokens[i].size() <= kAddressDigits && i + 1 < tokens.size())
                codes.back() += ' ' + tokens[++i];
        }
        return codes;
    }

} // namespace

std::vector<SourceGame> readDuckStation(std::string_view text)
{
    std::vector<SourceGame> games;
    std::string title;
    SourceCheat* cheat = nullptr;
    bool serialsOpen = false; // the last game is still taking serial lines
    bool newTitle = false; // a title line came after the last game began
    std::string exactName; // of a name remark on the line before
    forEachLine(text, [&](std::string_view line, std::size_t number) {
        line = trim(line);
        if (line.empty())
            return;
        const std::string nameBefore = std::exchange(exactName, std::string());
        if (line.front() == ';') {
            if (startsWith(line, "; [")) {
                title = remarkTitle(line);
                newTitle = true;
                serialsOpen = false;
                cheat = nullptr;
            } else if (startsWith(line, kTitleRemark) && newTitle) {
                title = trim(line.substr(kTitleRemark.size()));
            } else if (startsWith(line, kNameRemark)) {
                exactName = trim(line.substr(kNameRemark.size()));
            }
            return;
        }
        if (line.front() == ':') {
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
            // A name remark says where the name ends when the line starts with it.
            const bool named = !nameBefore.empty() && startsWith(line, nameBefore);
            const std::string_view rest = named ? line.substr(nameBefore.size()) : line;
            if (named && (rest.empty() || rest.front() == ':')) {
                cheat->name = nameBefore;
                cheat->comment = trim(rest.substr(std::min<std::size_t>(1, rest.size())));
            } else {
                const std::size_t colon = commentColon(line);
                cheat->name = trim(line.substr(0, colon));
                if (colon != std::string_view::npos)
                    cheat->comment = trim(line.substr(colon + 1));
            }
            cheat->groupOnly = cheat->name.ends_with('\\');
            return;
        }
        if (cheat)
            cheat->codes.emplace_back(line);
    });
    return games;
}

std::vector<SourceCheat> readLibretro(std::string_view text)
{
    std::map<std::size_t, SourceCheat> byNumber;
    std::size_t count = 0;
    // RetroArch keeps the first value of a key that the file gives twice. Keys are compared
    // exactly, so "Cheat0_Desc" is some other key, which nobody reads.
    std::set<std::string_view> seen;
    forEachLine(text, [&](std::string_view line, std::size_t number) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return;
        const std::string_view key = trim(line.substr(0, equals));
        if (!seen.insert(key).second)
            return;
        const std::string_view value = libretroValue(line.substr(equals + 1));
        if (key == "cheats") {
            std::from_chars(value.data(), value.data() + value.size(), count);
            return;
        }
        if (!startsWith(key, "cheat"))
            return;
        std::size_t index = 0;
        const char* digits = key.data() + 5;
        const auto [end, error] = std::from_chars(digits, key.data() + key.size(), index);
        if (error != std::errc() || end == digits)
            return;
        const std::string_view field(end, std::size_t(key.data() + key.size() - end));
        SourceCheat& cheat = byNumber[index];
        if (field == "_desc") {
            cheat.name = trim(value);
            cheat.line = number;
        } else if (field == "_code") {
            cheat.codes = libretroCodes(value);
        }
    });
    std::vector<SourceCheat> cheats;
    for (auto& [index, cheat] : byNumber)
        if (index < count)
            cheats.push_back(std::move(cheat));
    return cheats;
}

} // namespace zam
