// Converting cheats between the database, a DuckStation list and a libretro .cht file without the
// window: the file is read and planned as Import Cheats does, and written as Export Game does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

enum class CheatFileKind { Database, DuckStation, Libretro };

// By the name's ending (.inf, .txt, .cht in any letter case), or nothing.
std::optional<CheatFileKind> cheatFileKindOf(std::string_view path);

struct ConvertRequest {
    CheatFileKind from = CheatFileKind::Database, to = CheatFileKind::Database;
    // "Title#ID" in UTF-8: the game of a .cht file read, or the one game to write; empty for all.
    std::string game;
    std::string inputName; // the input's file name, which may give the id of DuckStation's own .cht
};

struct ConvertResult {
    std::string error; // UTF-8, one line: nothing could be converted (a --game that names no game)
    std::string bytes; // for the output file: Windows-1252 with CR LF for a database, else UTF-8
    std::size_t written = 0; // cheats in the output
    std::vector<std::string> leftOut; // UTF-8: what could not be carried, one line each with its reason
    std::vector<std::string> changes; // UTF-8 lines: what was carried in another form
};

// What "--game TITLE#ID" names is refused by the entry checks of a game's title and id (or is no
// "TITLE#ID" in Windows-1252 characters): the reason in one UTF-8 line, or an empty string.
std::string gameArgumentProblem(std::string_view gameUtf8);

// The emulators' cheat files, told apart by what they hold rather than by their names.
enum class ExchangeFileForm {
    DuckStationList, // "; [ Title {ID} ]", ":ID" and "#Name" lines
    Libretro, // "cheats = N"
    DuckStationGameFile, // "[Name]" sections
};
// The form of a cheat file that is no database, or nothing (a database, or none of these).
std::optional<ExchangeFileForm> exchangeFileFormOf(std::string_view text);

// Reads `input` (the bytes of a file of kind request.from) and writes it as request.to. A .cht file
// is libretro's or one of DuckStation's own, as Import Cheats tells them apart; reading one needs
// request.game, unless it is DuckStation's and its name and first comment give the id and title.
// A database read is taken as an import takes one: the records that Add refuses are left out, and a
// description that its game repeats is numbered.
ConvertResult convertCheats(std::string_view input, const ConvertRequest& request);

} // namespace zam
