// The text of the emulators' cheat files is UTF-8 with LF line ends; the database is Windows-1252
// with CR LF. These conversions and line helpers are shared by the readers, the import plan and
// the export.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zam {

// UTF-8 to Windows-1252; nothing when the text is not UTF-8 or holds a character that
// Windows-1252 has no byte for. A byte-order mark is not expected here.
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);
// The fields of a record whose characters the entry checks hold to rules.
enum class EntryText { Title, Description };
// utf8ToWindows1252 for a title or a description, with the characters that the entry checks refuse
// there, but that have a fair stand-in, replaced: a grave or an acute accent in a description
// becomes "'", a tab a blank, a "#" in a title is dropped (with the blanks it leaves in front), and
// no-break spaces at the end go. The
// emulators' lists hold such names, and skipping a cheat over a character would lose it for nothing.
std::optional<std::string> entryText1252(std::string_view utf8, EntryText field);
// Windows-1252 to UTF-8. The five bytes Windows-1252 leaves undefined become the control
// characters of the same value, as the window reads them.
std::string windows1252ToUtf8(std::string_view bytes);

namespace exchange {

    inline std::string_view trim(std::string_view text)
    {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    inline bool startsWith(std::string_view text, std::string_view prefix)
    {
        return text.substr(0, prefix.size()) == prefix;
    }

    inline bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // Calls f for every line; a CR before the LF and a byte-order mark at the start are dropped.
    template <typename F> void forEachLine(std::string_view text, F f)
    {
        if (startsWith(text, "\xEF\xBB\xBF"))
            text.remove_prefix(3);
        std::size_t number = 0;
        while (!text.empty()) {
            const std::size_t lf = text.find('\n');
            std::string_view line = text.substr(0, lf);
            text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            f(line, ++number);
        }
    }

} // namespace exchange

} // namespace zam
