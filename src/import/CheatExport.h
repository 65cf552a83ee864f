// Game blocks of the database written out as a DuckStation cheat list or a libretro .cht file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zam {

enum class ExchangeFormat { DuckStation, Libretro };

// A game of the database: its key and its block, header line first, as the working copy holds it.
struct ExportSource {
    std::string key;
    std::string block;
};

struct SkippedExport {
    std::string title, id, description; // UTF-8
    std::string reason; // "wild cards with extensions", "list of code extensions", ...
};

struct ExportResult {
    std::string text; // UTF-8, LF
    std::size_t written = 0; // cheats written
    std::vector<SkippedExport> commentsLeft; // written cheats whose comment the format has no place for
    std::size_t quotesReplaced = 0; // .cht descriptions whose '"' became "'"
    std::vector<std::string> gamesLeft; // "Title (ID)" of games a DuckStation list got no group for
    // DuckStation: "Title (ID) into Title" of games whose cheats went into the group of an earlier
    // game with the same id.
    std::vector<std::string> gamesMerged;
    std::size_t commentSlashes = 0; // DuckStation: comments whose '\' became '/'
    std::vector<SkippedExport> skipped;
};

// Plain cheats without wild cards go out; every other record is listed as skipped. A .cht file
// holds the cheats of one game, so with several games each description starts with the game's
// title and id as a category ("Title (ID)\"). A .cht file has no place for comments, and no way
// to quote a '"' in a description: it goes out as "'". A game none of whose cheats can go out gets
// no group in a DuckStation list, and games that share an id get one group for that id, since
// DuckStation reads only the first: their descriptions are made unique as the import does (" (2)").
// DuckStation takes what follows the last '\' of a name as the name, so a trailing '\' goes out as
// '/' (the import turns it back) and a '\' in a comment as '/'. A title or a cheat line that the
// reader would take apart differently gets a remark line before it that says how (see
// readDuckStation).
ExportResult exportGames(const std::vector<ExportSource>& games, ExchangeFormat format);

// What the export changed or left out beyond the skipped cheats, for the message afterwards: UTF-8
// lines, each starting with CR LF; empty when there is nothing to tell.
// Each list names its first `shown` entries and counts the rest.
std::string exportNotes(const ExportResult& result, std::size_t shown = 20);

} // namespace zam
