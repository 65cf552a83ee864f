// Whether a file just read is database text the editor can work on: CR LF text is taken as it is,
// a file with bare LF line ends can be converted, and a file with no game and no end line is no
// cheat database at all, whatever its line ends.
#pragma once

#include <string>
#include <string_view>

namespace zam {

enum class TextCheck {
    Ok, // CR LF text with a header line or an end line, an empty file, or one such line alone
    LfLineEnds, // a database with LF line ends and not one CR LF: offer lfToCrLf
    NotADatabase, // not empty, and neither a header line nor an end line, whatever the line ends
};

// A text with a CR LF is read at CR LF, as the document reads it; a text without one at LF.
TextCheck checkDatabaseText(std::string_view bytes);

// Every LF that does not already follow a CR becomes CR LF; a lone CR stays as it is.
std::string lfToCrLf(std::string_view bytes);

} // namespace zam
