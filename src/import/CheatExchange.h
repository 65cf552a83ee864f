// Cheats in the two formats that emulator users keep them in: DuckStation's cheat list (a whole
// database of games) and libretro's .cht file (the cheats of one game). Reading either gives a plan
// of what an import would write into the database; writing takes game blocks out in either format.
// Both formats are UTF-8 text with LF line ends; the database is Windows-1252 with CR LF.
#pragma once

#include "edit/CheatRecord.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

// --- Text -----------------------------------------------------------------------------------

// UTF-8 to Windows-1252; nothing when the text is not UTF-8 or holds a character that
// Windows-1252 has no byte for. A byte-order mark is not expected here.
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);
// Windows-1252 to UTF-8. The five bytes Windows-1252 leaves undefined become the control
// characters of the same value, as the window reads them.
std::string windows1252ToUtf8(std::string_view bytes);

// --- Reading the two formats ----------------------------------------------------------------

// A cheat as a file holds it, every text still UTF-8.
struct SourceCheat {
    std::string name, comment;
    std::vector<std::string> codes; // the code lines, trimmed, as written
    std::size_t line = 0; // 1-based line of the cheat's name

    bool operator==(const SourceCheat&) const = default;
};

// A game of a DuckStation list: the title of the nearest "; [ ... ]" remark line (without its
// serials, short name, year and publisher) and the serials of its ":" lines.
struct SourceGame {
    std::string title;
    std::vector<std::string> serials;
    std::vector<SourceCheat> cheats;

    bool operator==(const SourceGame&) const = default;
};

// "#Name" starts a cheat and "#Name:comment" gives it a comment as well, split only where the colon
// has text directly on both sides, stands outside parentheses, is followed by no digit and by no
// "\" anywhere after it (a clock "0:00" or a category "A: B\C" stays in the name). A ":" line after
// a cheat starts the next game. CR LF is read as LF.
std::vector<SourceGame> readDuckStation(std::string_view text);

// `cheats = N` and `cheatN_desc`, `cheatN_code`, `cheatN_enable`; cheats in the order of their
// numbers below N. A code string is address and value tokens split at blanks, "+" and ":", taken
// in pairs. The file names no game.
std::vector<SourceCheat> readLibretro(std::string_view text);

// --- The import plan ------------------------------------------------------------------------

enum class CheatFate { New, Replaces, Skipped };

// Why a cheat cannot be written; each comes with the entry check's message or the offending text.
enum class SkipReason {
    None,
    LongCode, // an 8+8 digit code, which the Game Shark format cannot hold
    Opcode, // an opcode that the entry checks refuse
    BadSerial, // the serial is not a valid game id
    NotWindows1252, // a character that Windows-1252 has no byte for
    EntryCheck, // any other rule of the entry checks
};
inline constexpr std::size_t kSkipReasonCount = 6;

// A few words for the reason, for the preview ("8+8 digit code").
std::string_view skipReasonText(SkipReason reason);

struct PlannedCheat {
    std::string name; // UTF-8, as the file names it
    CheatFate fate = CheatFate::New;
    SkipReason reason = SkipReason::None;
    std::string detail; // UTF-8: the first line of the refusal, or the line that holds the fault
    ComposedEntry entry; // what is written (Windows-1252 bytes); empty when skipped
};

struct PlannedGame {
    std::string title, id; // UTF-8, as the file names them
    bool known = false; // the database already holds the game
    std::vector<PlannedCheat> cheats;
};

struct ImportPlan {
    std::vector<PlannedGame> games;
    std::array<std::size_t, kSkipReasonCount> skipped {}; // by SkipReason
    std::size_t writable = 0; // new or replacing

    std::size_t skippedFor(SkipReason reason) const { return skipped[std::size_t(reason)]; }
};

// The descriptions that the database holds for the game with this key, in text order, or nothing
// when it lacks the game.
using KnownDescriptions = std::function<std::optional<std::vector<std::string>>(const std::string& key)>;

// One game per serial, each with all the cheats of its group. Every record is composed from the
// converted texts (a "/" in a description becomes "\") and passes the entry checks; a description
// that an earlier cheat of the same import took gets " (2)", " (3)", ... so that both arrive.
ImportPlan planDuckStationImport(const std::vector<SourceGame>& games, const KnownDescriptions& known);

// The cheats of a .cht file for the game with this title and id (Windows-1252 bytes, as the
// database holds them).
ImportPlan planLibretroImport(std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats,
    const KnownDescriptions& known);

// --- Export ---------------------------------------------------------------------------------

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
    std::size_t commentsLeft = 0; // comments of written cheats that the format has no place for
    std::size_t quotesReplaced = 0; // .cht descriptions whose '"' became "'"
    std::vector<std::string> gamesLeft; // "Title (ID)" of games a DuckStation list got no group for
    std::vector<SkippedExport> skipped;
};

// Plain cheats without wild cards go out; every other record is listed as skipped. A .cht file
// holds the cheats of one game, so with several games each description starts with the game's
// title and id as a category ("Title (ID)\"). A .cht file has no place for comments, and no way
// to quote a '"' in a description: it goes out as "'". A game none of whose cheats can go out gets
// no group in a DuckStation list.
ExportResult exportGames(const std::vector<ExportSource>& games, ExchangeFormat format);

// What the export changed or left out beyond the skipped cheats, for the message afterwards: UTF-8
// lines, each starting with CR LF; empty when there is nothing to tell.
std::string exportNotes(const ExportResult& result);

} // namespace zam
