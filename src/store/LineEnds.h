// Whether a file just read is database text the editor can work on: CR LF text is taken as it is,
// a file with bare LF line ends can be converted, and a file with no game and no end line is no
// cheat database at all.
#pragma once

#include <string>
#include <string_view>

namespace zam {

enum class TextCheck {
    Ok, // CR LF text (whatever else it holds), an empty file, or one line without a line end
    LfLineEnds, // LF line ends and not one CR LF: offer lfToCrLf
    NotADatabase, // not empty, no CR LF, and neither a header line nor an end line
};

// Any CR LF makes the text CR LF text, loaded exactly as before; only a text without one is looked
// at further, its lines split at LF.
TextCheck checkDatabaseText(std::string_view bytes);

// Every LF that does not already follow a CR becomes CR LF; a lone CR stays as it is.
std::string lfToCrLf(std::string_view bytes);

} // namespace zam
