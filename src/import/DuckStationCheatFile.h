// DuckStation's own per-game cheat files: the ones it saves for a game (the PCSXR form: "[Name]"
// sections with their code lines) and the files of its cheat database, one per disc id and named
// after it, whose sections add a type, a description and value choices for wild cards.
#pragma once

#include "import/CheatFileRead.h"

#include <string>
#include <string_view>

namespace zam {

// A file of "[Name]" sections, not libretro's `cheats = N` (which a .cht file may be as well).
bool isDuckStationGameFile(std::string_view text);

// The disc id that the name of a database file gives: "SLUS-01193.cht", and "SLUS-01193_<16 hex
// digits>.cht" for one revision of the disc, give "SLUS-01193". Empty when the name is no id.
std::string discIdFromFileName(std::string_view fileName);

// The cheats of a per-game file as one game: its id from the file name (no serial when the name
// gives none) and its title from the first "#" or ";" comment line before the first section (empty
// when there is none). A section is "[Name]" or "[Group\Name]" ("[*Name]" marks an enabled cheat in
// the PCSXR form), then `Key = Value` lines and code lines. "Description" becomes the comment;
// "Option = Name:Value" and "OptionRange = Low:High" give the values for the "?" digits of the codes
// as value and range lines, each line's wild cards taking the whole value; "Activation", "Author"
// and "Enabled" say nothing the database holds. A cheat of another "Type" than Gameshark, or a
// range over several code lines with wild cards, cannot be carried and says why.
SourceGame readDuckStationGameFile(std::string_view text, std::string_view fileName);

// What a file is, in a few words for a message about one that gave no cheat: "an empty file",
// "no text file", "a cheat database", "a DuckStation cheat list", ...
std::string_view cheatFileKind(std::string_view bytes);

} // namespace zam
