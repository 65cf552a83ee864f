// What an import of an emulator's cheat file would write into the database: every cheat composed
// into a record that passes the entry checks, or skipped with its reason.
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

enum class CheatFate { New, Replaces, Skipped };

// Why a cheat cannot be written; each comes with the entry check's message or the offending text.
enum class SkipReason {
    None,
    LongCode, // an 8+8 digit code, which the Game Shark format cannot hold
    Opcode, // an opcode that the entry checks refuse
    BadSerial, // the serial is not a valid game id
    NotWindows1252, // a character that Windows-1252 has no byte for
    EntryCheck, // any other rule of the entry checks
    NotCarried, // what the file says has no form in the database (another kind of code, say)
};
inline constexpr std::size_t kSkipReasonCount = 7;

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

} // namespace zam
