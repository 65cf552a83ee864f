// The Windows-1252 table of the database bytes, in one place: UTF-8 for output that leaves the
// program as text (reports on a terminal, JSON for scripts), and the character of each byte for
// the window's conversions.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

namespace detail {
    // Bytes 0x80 to 0x9F; the others are the Latin-1 characters of the same value. The five bytes
    // that Windows-1252 leaves undefined keep the control characters of the same value.
    inline constexpr std::array<char16_t, 32> kHigh1252 = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D,
        0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
} // namespace detail

// The character of a byte; every byte has one, so any file survives a trip through the window.
// Inline: the window converts whole lists a byte at a time.
constexpr char16_t charFrom1252(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? detail::kHigh1252[byte - 0x80u] : char16_t { byte };
}

// The byte of a character, or "?" for one outside Windows-1252.
constexpr char byteFrom1252Char(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    for (std::size_t i = 0; i < detail::kHigh1252.size(); ++i)
        if (detail::kHigh1252[i] == ch)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Every byte becomes one character, as charFrom1252 maps it.
std::string utf8From1252(std::string_view bytes);

} // namespace zam
