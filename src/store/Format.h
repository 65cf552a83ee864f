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

inline constexpr std::string_view kDatabaseFileName = "codelist.inf";
inline constexpr std::string_view kFavoritesFileName = "favorites.inf";

} // namespace zam::format
