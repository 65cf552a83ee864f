// ValidateEntry: the checks that the edit fields must pass before Add or Update
// writes them, as a pure function of the fields. The window shows the message and moves the focus.
#pragma once

#include "edit/CheatRecord.h"

#include <string>

namespace zam {

// The box that must take the focus after a rejection.
enum class EntryField { None, GameName, ID, Description, Comments, Codes, Extensions };

struct EntryValidation {
    bool valid = false;
    std::string message; // the rule's message lines joined by CR LF, no line break at the end; empty when valid
    EntryField focus = EntryField::None;
    EntryFields fields; // the input, with title/id/description/comment trimmed (blanks only) for each stage that was
                        // reached; later stages' fields untouched
};

// Runs the stages in their fixed order and stops at the first broken rule. The focus is the
// box that the rule names even when that box is disabled (a joker's extension box): the window
// leaves the focus where it was when the box cannot take it. The window writes `fields` back into
// its boxes whatever the outcome, since the trimming stays.
EntryValidation validateEntry(const EntryFields& entry);

// The same checks split in two, for checking a whole database, where a game's title and id are
// checked once for all of its cheats: the title and id, and then everything else.
EntryValidation validateGame(const EntryFields& entry);
EntryValidation validateCheat(const EntryFields& entry);

// The comment rule on its own, for the whole-file check's quick reading of a comment line: a
// comment (trimmed first) that would be written as the end line.
bool commentReadsAsEndLine(std::string_view comment);

} // namespace zam
