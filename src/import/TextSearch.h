// Searching page text without regard to ASCII letter case. Positions are 0-based byte offsets;
// bytes above 127 always compare exactly.
#pragma once

#include "store/Bytes.h"

#include <cstddef>
#include <string_view>

namespace zam {

// First occurrence of needle at or after `from`, or npos. The needles are short fixed markers, so
// a jump to each candidate first byte keeps this linear in the text.
inline std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from = 0)
{
    if (needle.empty())
        return from <= text.size() ? from : std::string_view::npos;
    const char lower = asciiLower(needle.front());
    const char upper = asciiUpper(needle.front());
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
        if (lower == upper) {
            at = text.find(lower, at);
            if (at == std::string_view::npos || at + needle.size() > text.size())
                return std::string_view::npos;
        } else if (text[at] != lower && text[at] != upper) {
            continue;
        }
        std::size_t i = 1;
        while (i < needle.size() && asciiLower(text[at + i]) == asciiLower(needle[i]))
            ++i;
        if (i == needle.size())
            return at;
    }
    return std::string_view::npos;
}

} // namespace zam
