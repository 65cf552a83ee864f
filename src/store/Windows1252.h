// Database bytes (Windows-1252) as UTF-8, for output that leaves the program as text: reports on a
// terminal, JSON for scripts.
#pragma once

#include <string>
#include <string_view>

namespace zam {

// Every byte becomes one character; the five bytes that Windows-1252 leaves undefined become the
// control characters of the same value.
std::string utf8From1252(std::string_view bytes);

} // namespace zam
