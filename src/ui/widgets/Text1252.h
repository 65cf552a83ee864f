// The one pair of conversions between database bytes (Windows-1252) and the window's text.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zam {

// Every byte maps to one character; the five bytes that Windows-1252 leaves undefined map to the
// control characters of the same value, so that any file survives a trip through the window.
QString fromBytes(std::string_view bytes);

// Characters outside Windows-1252 become "?".
std::string toBytes(const QString& text);

} // namespace zam
