// Cheat records of a game's working copy: decoding one into the edit fields, composing one from
// them, and cutting one out of or splicing one into the working copy. Positions are 0-based.
#pragma once

#include "store/DatabaseText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

enum class RecordKind { Plain, ExtensionList, JokerNormal, JokerReversed };

inline bool isJoker(RecordKind kind)
{
    return kind == RecordKind::JokerNormal || kind == RecordKind::JokerReversed;
}

// The edit fields as the window shows them after a cheat was selected: the effect of the check
// box handlers is folded in, so the fields are the final state of the controls.
struct DecodedCheat {
    bool gameFound = false; // the game's header line is in the working copy
    // From that header line: the text before and after its second "#"; without a second "#" the
    // title is all of it and the id is empty.
    std::string title, id;
    bool recordFound = false; // true once the description field is no longer empty
    // What the check boxes and options show: ExtensionList for chkExtensions, a joker kind for
    // chkJoker with optJoker; the two boxes are never checked together.
    RecordKind kind = RecordKind::Plain;
    std::string description, comment;
    std::string codes, extensions; // lines as they stand (trimmed), each followed by CR LF

    bool operator==(const DecodedCheat&) const = default;
};

// Reads the record of the game with this key whose description line names this description.
// Lines are trimmed before they are compared, so a description line with trailing blanks is not
// found. When the next record repeats the description directly, its lines are read as well.
DecodedCheat decodeCheat(std::string_view workingCopy, std::string_view key, std::string_view description);

// Code lines from what the user typed: each line upper-cased and reduced to hex digits and "?";
// a line left with exactly 12 characters becomes 8 + blank + 4 + CR LF, any other line is dropped.
// Lines end at CR LF only, as the entry checks cut them; a last line without one counts.
std::string formatCodes(std::string_view text);

// Extension lines from what the user typed: trimmed, empty lines dropped, "$" put before a line
// that starts with neither "$" nor "?", each followed by CR LF. Lines end as for formatCodes.
std::string formatExtensions(std::string_view text);

// The kind that the edit controls select: a joker command wins over a list of extensions, and a
// joker command is reversed whenever the "Normal" option is not the one selected.
RecordKind recordKindFor(bool joker, bool normalSelected, bool extensionsOnly);

// The kind of record when the line is the description line of this description (compared
// exactly, nothing trimmed), otherwise nothing.
std::optional<RecordKind> matchDescriptionLine(std::string_view line, std::string_view description);

// A whole record: the description line, a "." comment line when the comment is not empty, then
// the codes and the extensions, which are expected as lines that already end with CR LF (as
// formatCodes and formatExtensions give them, neither of which can yield the end line). So that
// the record holds no other lines than these, a CR LF inside the description or the comment becomes
// a blank, and a comment that would read as the end line is written as ". " and the comment.
std::string composeRecord(RecordKind kind, std::string_view description, std::string_view comment,
    std::string_view codes, std::string_view extensions);

// The edit fields as the window reads them (bytes, Windows-1252; multi-line boxes use CR LF).
struct EntryFields {
    std::string title, id, description, comment, codes, extensions;
    bool codesEnabled = true; // txtCodes enabled: the entry is a cheat; disabled: a list of code extensions
    RecordKind kind = RecordKind::Plain; // chkExtensions, chkJoker and optJoker
};

// A record ready to be written, with the game it belongs to.
struct ComposedEntry {
    std::string title, id; // trimmed; the id upper-cased
    std::string key; // title "#" id
    std::string description; // trimmed
    std::string record; // the whole record, every line ending with CR LF
};

// Builds the record from the edit fields: title, id, description and comment trimmed, the id
// upper-cased, codes and extensions formatted as formatCodes and formatExtensions do.
ComposedEntry composeEntry(const EntryFields& fields);

struct Removal {
    bool gameFound = false;
    std::size_t position = npos; // where the cut record stood; npos when nothing matched
};

// Cuts the record with this description out of the working copy, with every line up to the next
// description line, header line or end line (comment, codes, extensions, remarks, blanks). Of two
// directly adjacent records with the same description the second is cut. A record that runs to
// the end of the working copy takes all of it, a last line without CR LF included.
Removal removeCheatText(std::string& workingCopy, std::string_view key, std::string_view description);

enum class Placement { InPlace, First, NewGame };

// Puts a composed record into the working copy: where the old record was cut out, else in front of
// the game's first record (after the comment and code lines of no cheat that may stand between the
// header and it, which must not become the new record's); without the game, the working copy becomes a new block
// "#" + key + CR LF + record.
Placement placeRecord(
    std::string& workingCopy, std::string_view key, std::size_t removalPosition, std::string_view record);

// A record of a game block: its description line (as matchDescriptionLine reads it) up to the
// next description line, header line or end line.
struct RecordSpan {
    std::string_view description;
    RecordKind kind = RecordKind::Plain;
    std::size_t begin = 0, end = 0; // byte offsets in the block
};

// Every record of the game whose header line starts at `header`, in text order, found in one walk
// that stops at the end line.
std::vector<RecordSpan> recordSpans(std::string_view block, std::size_t header);

// The fields of every record of a game block, in text order, each read as decodeCheat reads a
// record on its own (the block's first line is its header).
std::vector<DecodedCheat> decodeRecords(std::string_view block);
// The same for records whose spans recordSpans(block, 0) already gave.
std::vector<DecodedCheat> decodeRecords(std::string_view block, const std::vector<RecordSpan>& spans);

struct NamedRecord {
    std::string_view description, record;
};

// What writing the records one by one from the last to the first would do, in one pass: each
// takes the place of the record that removeCheatText would cut for its description, the others
// go in front of the first record in their order, and a missing game becomes a new block. The
// descriptions are expected to differ; of two alike only the first replaces a record.
Placement placeRecords(std::string& workingCopy, std::string_view key, const std::vector<NamedRecord>& records);

} // namespace zam
