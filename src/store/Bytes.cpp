/*
 * Helpers declared in Bytes.h, each one pass over its input; letter case changes only for A to Z
 * and a to z.
 */
#include "store/Bytes.h"

#include <algorithm>

namespace zam {

std::string toUpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = asciiUpper(c);
    return out;
}

std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

std::string_view trimBlanks(std::string_view s)
{
    // Only spaces are trimmed. For "  ab " first is 2 and last is 3, so the view is "ab". All
    // blanks or an empty input gives an empty view.
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::string counted(std::size_t count, std::string_view noun)
{
    std::string text = std::to_string(count);
    text.append(1, ' ').append(noun);
    // A count of zero takes the plural as well: "0 games".
    if (count != 1)
        text.push_back('s');
    return text;
}

} // namespace zam
