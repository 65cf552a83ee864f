// Searching text without regard to ASCII letter case, in one place. Positions are 0-based byte
// offsets; bytes above 127 always compare exactly.
#pragma once

#include "store/Bytes.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

// First occurrence of needle at or after `from`, or npos. Meant for short needles searched once,
// such as the markers of a page: a jump to each candidate first byte keeps this linear in the text
// without a table to build.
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

inline bool containsNoCase(std::string_view text, std::string_view needle)
{
    return findNoCase(text, needle) != std::string_view::npos;
}

// One needle searched in many texts (the cheats of every game): Horspool's search with both letter
// cases in its skip table, built once, so that most bytes of a text are skipped unread.
class NoCaseFinder {
public:
    explicit NoCaseFinder(std::string_view needle)
        : needle_(toLowerAscii(needle))
    {
        const std::size_t m = needle_.size();
        skip_.fill(m);
        for (std::size_t i = 0; i + 1 < m; ++i) {
            const char c = needle_[i];
            skip_[static_cast<unsigned char>(c)] = m - 1 - i;
            skip_[static_cast<unsigned char>(asciiUpper(c))] = m - 1 - i;
        }
    }

    bool empty() const { return needle_.empty(); }

    // An empty needle occurs nowhere: a search for nothing lists nothing.
    bool occursIn(std::string_view text) const
    {
        const std::size_t m = needle_.size();
        if (m == 0 || text.size() < m)
            return false;
        const char* data = text.data();
        for (std::size_t pos = 0; pos + m <= text.size();) {
            const char last = data[pos + m - 1];
            if (asciiLower(last) == needle_[m - 1]) {
                std::size_t j = m - 1;
                while (j > 0 && asciiLower(data[pos + j - 1]) == needle_[j - 1])
                    --j;
                if (j == 0)
                    return true;
            }
            pos += skip_[static_cast<unsigned char>(last)];
        }
        return false;
    }

private:
    std::string needle_; // in small letters
    std::array<std::size_t, 256> skip_ {};
};

} // namespace zam
