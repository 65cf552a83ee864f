// Small helpers on byte strings shared by the subsystems. Letter case is ASCII only: bytes
// above 127 always compare exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

inline char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);

// Trimming removes blanks (spaces) only, never tabs.
std::string_view trimBlanks(std::string_view s);

bool equalsNoCase(std::string_view a, std::string_view b);

// A count and its noun, which takes an "s" unless the count is one: "1 game", "2 games".
std::string counted(std::size_t count, std::string_view noun);

} // namespace zam
