// ValidateEntry: the checks that the edit fields must pass before Add or Update
// writes them, as a pure function of the fields. The window shows the message and moves the focus.
#pragma once

#include "edit/CheatRecord.h"

#include <optional>
#include <string>
#include <string_view>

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

// A broken rule: the box that must take the focus and the rule's message lines joined by CR LF, no
// line break at the end.
struct EntryRejection {
    EntryField focus = EntryField::None;
    std::string message;
};
// Empty when the rule passes.
using RuleVerdict = std::optional<EntryRejection>;

// What the lines of a cheat's two boxes add up to, for the rules that weigh the cheat as a whole.
struct CheatLines {
    int codeLines = 0; // code lines that are not blank
    int wildCards = 0; // the wild cards in them
    int extensionLines = 0; // extension lines that are not blank
};

// The rules that the checks above are made of, one field or one line of a box each, in the order the
// checks run them. The whole-file check runs the same rules over the lines of each record as it reads
// them, so that the two cannot drift apart. Each takes its text as the box holds it; blanks at either
// end are trimmed before a rule looks at it.
RuleVerdict checkTitleLine(std::string_view title);
RuleVerdict checkIdText(std::string_view id);
RuleVerdict checkDescriptionLine(std::string_view description);
RuleVerdict checkCommentLine(std::string_view comment);
// One line of the code box; one that passes is added to `lines` (a blank one adds nothing).
RuleVerdict checkCodeLine(std::string_view line, CheatLines& lines);
// The same for a line already read into its twelve characters (capitals, blanks left out, as
// readCodeLine gives them), for a reader that has them at hand.
RuleVerdict checkCodeDigits(std::string_view code, CheatLines& lines);
// After the last code line: a cheat whose code box is enabled needs a code.
RuleVerdict checkCodesGiven(bool codesEnabled, const CheatLines& lines);
// One line of the extension box, after every code line: a value's length is held to the wild cards
// only when the code box is enabled, a range's always. One that passes is added to `lines`.
RuleVerdict checkExtensionLine(std::string_view line, bool codesEnabled, CheatLines& lines);
// After the last extension line: what the kind of record asks of its lines.
RuleVerdict checkCheatLines(RecordKind kind, bool codesEnabled, const CheatLines& lines);

} // namespace zam
