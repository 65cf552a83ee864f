// Markers and fixed texts of the codelist.inf format, in one place.
#pragma once

#include <string_view>

namespace zam::format {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kEndLine = ".end";
// What a saved text always ends with.
inline constexpr std::string_view kEndTail = "\r\n.end\r\n";

// First characters of lines.
inline constexpr char kHeader = '#';
inline constexpr char kPlainCheat = '"';
inline constexpr char kExtensionList = '&';
inline constexpr char kJoker = '\xA7'; // the single byte 0xA7 ("section sign")
inline constexpr char kComment = '.';
inline constexpr char kValueLine = '$';
inline constexpr char kRangeLine = '?';
inline constexpr char kRemark = ';';

// The letter after the joker marker, followed by a blank.
inline constexpr char kJokerNormal = 'N';
inline constexpr char kJokerReversed = 'R';

// Hexadecimal digits as the code rules accept them: capital letters only.
inline constexpr bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
// A character that may stand in a Game Shark code: a hex digit or the wild card "?".
inline constexpr bool isCodeCharacter(char c)
{
    return isHexDigit(c) || c == kRangeLine;
}

inline constexpr std::string_view kDatabaseFileName = "codelist.inf";
inline constexpr std::string_view kFavoritesFileName = "favorites.inf";

} // namespace zam::format
