// What an import of an emulator's cheat file, or a merge of another database, would write into the
// database: every cheat composed into a record that passes the entry checks and compared with the
// database's own, or skipped with its reason.
#pragma once

#include "edit/CheatRecord.h"
#include "import/CheatFileRead.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

enum class CheatFate {
    New,
    Replaces, // an import: the database's cheat of the same description has other codes or comment
    Unchanged, // the database holds it already: same description, code lines and comment
    Skipped, // cannot be written; see the reason
    SameCheat, // a merge: the database (or the file before it) holds the same code lines under a name
    DifferentCodes, // a merge: the database's cheat of the same description has other code lines
};

// Why a cheat cannot be written; each comes with the entry check's message or the offending text.
enum class SkipReason {
    None,
    LongCode, // an 8+8 digit code, which the Game Shark format cannot hold
    Opcode, // an opcode that the entry checks refuse
    BadSerial, // the serial is not a valid game id
    NotWindows1252, // a character that Windows-1252 has no byte for
    EntryCheck, // any other rule of the entry checks
    NotCarried, // what the file says has no form in the database (another kind of code, say)
    NoName, // the cheat has no name, or a DuckStation name ends in "\" (a group without a cheat)
};
inline constexpr std::size_t kSkipReasonCount = 8;

// A few words for the reason, for the preview ("8+8 digit code").
std::string_view skipReasonText(SkipReason reason);

// What an import or a merge does with a cheat whose name the database holds under other code
// lines (or, for an import, another comment).
enum class MergeChoice { KeepMine, TakeTheirs, KeepBoth };

struct PlannedCheat {
    std::string name; // UTF-8, as the file names it
    CheatFate fate = CheatFate::New;
    SkipReason reason = SkipReason::None;
    std::string detail; // UTF-8: the refusal, the line at fault, or the cheat of the same codes
    ComposedEntry entry; // what is written (Windows-1252 bytes); empty when nothing can be
    std::string bothDescription; // Replaces, DifferentCodes: the free name "Name (2)" that keeps both
    std::string bothRecord; // and the record under it

    // Whether picking the cheat writes something.
    bool writable() const
    {
        return fate == CheatFate::New || fate == CheatFate::Replaces || fate == CheatFate::DifferentCodes;
    }
    // Whether the database holds a cheat of its name that the user chooses to keep, replace, or
    // keep beside this one.
    bool offersChoice() const { return fate == CheatFate::Replaces || fate == CheatFate::DifferentCodes; }
};

struct PlannedGame {
    std::string title, id; // UTF-8, as the file names them
    bool known = false; // the database already holds the game
    std::vector<PlannedCheat> cheats;
    // A game the database lacks whose id another of its games has: that game's title (UTF-8), and
    // the cheats planned into that game instead, in the same order as `cheats`.
    std::string sameIdTitle;
    std::vector<PlannedCheat> intoSameId;

    bool anyWritable() const;
};

struct ImportPlan {
    std::vector<PlannedGame> games;
    std::array<std::size_t, kSkipReasonCount> skipped {}; // by SkipReason
    std::size_t writable = 0; // what picking everything would write
    std::size_t unchanged = 0; // Unchanged and SameCheat
    std::size_t duplicates = 0; // cheats the file repeats, shown once
    std::size_t repaired = 0; // texts read back from double-encoded UTF-8
    bool stopped = false; // the progress said to stop: the plan is incomplete and not to be used

    std::size_t skippedFor(SkipReason reason) const { return skipped[std::size_t(reason)]; }
};

// What the planner needs of the open database, by Windows-1252 keys and ids.
struct DatabaseLookup {
    // Every record of the game with this key, or nothing when the database lacks it.
    std::function<std::optional<std::vector<DecodedCheat>>(const std::string& key)> cheatsOf;
    // The key of the first game with this id, or an empty string.
    std::function<std::string(const std::string& id)> keyWithId;
};

// Told every few thousand cheats, with the count done and the count in all; false stops the plan.
using PlanProgress = std::function<bool(std::size_t done, std::size_t total)>;

// One game per serial, each with all the cheats of its group. Every record is composed from the
// converted texts (a "/" in a description becomes "\") and passes the entry checks; a description
// that an earlier cheat of the same import took gets " (2)", " (3)", ... so that both arrive.
ImportPlan planDuckStationImport(
    const std::vector<SourceGame>& games, const DatabaseLookup& database, const PlanProgress& progress = {});

// The cheats of a .cht file for the game with this title and id (Windows-1252 bytes, as the
// database holds them).
ImportPlan planLibretroImport(std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats,
    const DatabaseLookup& database, const PlanProgress& progress = {});

// A merge compares code lines, under any name: the same codes are the same cheat. A DuckStation
// list or a .cht file is read as for an import; another database gives its records whole, as they
// stand (extension lists, jokers and wild cards alike), each checked as Add checks it.
ImportPlan planDuckStationMerge(
    const std::vector<SourceGame>& games, const DatabaseLookup& database, const PlanProgress& progress = {});
ImportPlan planLibretroMerge(std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats,
    const DatabaseLookup& database, const PlanProgress& progress = {});
ImportPlan planDatabaseMerge(std::string_view bytes, const DatabaseLookup& database, const PlanProgress& progress = {});
// Another database's records as an import takes them: each checked as Add checks it, a description
// taken earlier in its game numbered, no code lines compared.
ImportPlan planDatabaseImport(
    std::string_view bytes, const DatabaseLookup& database, const PlanProgress& progress = {});

// Code lines as a merge compares them: each trimmed, upper case, blanks run together into one,
// empty lines left out, each followed by CR LF.
std::string normalizedCodes(std::string_view lines);

// Text that was UTF-8 read as Latin-1 or Windows-1252 and encoded again ("TerÃ¤s"), read back
// ("Teräs"); nothing when the text is not such, its repair is no UTF-8, or the repair holds a
// character that Windows-1252 lacks.
std::optional<std::string> repairDoubleEncoding(std::string_view utf8);

// A picked row of the preview.
struct PlanPick {
    std::size_t game = 0, cheat = 0;
    bool intoSameId = false; // the game's cheats go to the game that has its id
    MergeChoice choice = MergeChoice::TakeTheirs; // for a cheat that offers a choice
};

// The records to write, per game in the order the picks name them first, and what they add up to.
struct GameWrites {
    std::string key;
    bool newGame = false;
    std::vector<std::string> descriptions, records;

    std::vector<NamedRecord> named() const;
};
struct ImportWrites {
    std::vector<GameWrites> games;
    std::size_t newGames = 0, newCheats = 0, replacedCheats = 0;

    std::size_t cheats() const { return newCheats + replacedCheats; }
    // The blocks of the new games one after the other, in the order of `games`: one insertion
    // before the first game puts them all where writing each on its own, last first, would.
    std::string newGameBlocks() const;
};
ImportWrites importWrites(const ImportPlan& plan, const std::vector<PlanPick>& picks);

} // namespace zam
