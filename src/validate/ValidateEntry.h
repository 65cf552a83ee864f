// ValidateEntry: the checks that the edit fields must pass before Add or Update
// writes them, as a pure function of the fields. The window shows the message and moves the focus.
#pragma once

#include <string>

namespace zam {

// The box that must take the focus after a rejection.
enum class EntryField { None, GameName, ID, Description, Comments, Codes, Extensions };

// The edit fields as the window reads them (bytes, Windows-1252; multi-line boxes use CR LF).
struct EntryFields {
    std::string title, id, description, comment, codes, extensions;
    bool codesEnabled = true; // txtCodes enabled: the entry is a cheat; disabled: a list of code extensions
    bool extensionsOnly = false; // chkExtensions checked
    bool joker = false; // chkJoker checked
};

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

} // namespace zam
