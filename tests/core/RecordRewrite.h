// What the window's Update does to a shown record whose fields the user left as they were, built
// from the core calls alone; shared by the round-trip tests and the record fuzzer.
#pragma once

#include "edit/CheatRecord.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"

#include <optional>
#include <string>
#include <string_view>

namespace zam::test_support {

// The edit fields as the window reads them back after showing the record.
inline EntryFields entryOf(const DecodedCheat& cheat)
{
    EntryFields fields;
    fields.title = cheat.title;
    fields.id = cheat.id;
    fields.description = cheat.description;
    fields.comment = cheat.comment;
    fields.codes = cheat.codes;
    fields.extensions = cheat.extensions;
    fields.codesEnabled = cheat.kind != RecordKind::ExtensionList;
    fields.kind = cheat.kind;
    return fields;
}

inline RecordKind kindOf(const DecodedCheat& cheat)
{
    return cheat.kind;
}

// The record that Update composes from fields that passed the checks (and were trimmed by them).
inline std::string composeEntry(RecordKind kind, EntryFields fields)
{
    fields.kind = kind;
    return zam::composeEntry(fields).record;
}

struct UpdateResult {
    EntryValidation validation;
    std::string workingCopy; // as it stands after the Update; unchanged when the checks refused
};

// Shows the record listed as `listed` in the game `key` of the working copy and clicks Update.
inline UpdateResult updateUnchanged(std::string workingCopy, std::string_view key, std::string_view listed)
{
    const DecodedCheat cheat = decodeCheat(workingCopy, key, listed);
    UpdateResult result { validateEntry(entryOf(cheat)), {} };
    if (result.validation.valid) {
        const std::string record = composeEntry(kindOf(cheat), result.validation.fields);
        const Removal removal = removeCheatText(workingCopy, key, listed);
        placeRecord(workingCopy, key, removal.position, record);
    }
    result.workingCopy = std::move(workingCopy);
    return result;
}

namespace detail {
    inline bool isCodeLineInWrittenForm(std::string_view line)
    {
        if (line.size() != 13 || line[8] != ' ')
            return false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i != 8 && !format::isCodeCharacter(line[i]))
                return false;
        }
        return true;
    }
} // namespace detail

// Whether the record that starts at `begin` stands exactly as composeRecord writes it: its
// description line without surrounding blanks, at most one comment line right after it, then code
// lines of 8 + blank + 4 characters (none for a list of extensions), then extension lines, each
// without surrounding blanks; no blank lines or remarks. Told from the text alone, not from the
// code under test.
inline bool isInWrittenForm(std::string_view workingCopy, std::size_t begin)
{
    enum class Part { Comment, Codes, Extensions };
    LineScanner lines(workingCopy, begin);
    if (!lines.next())
        return false;
    const std::string_view head = lines.line();
    const bool extensionList = head.front() == format::kExtensionList;
    const std::size_t markerSize = head.front() == format::kJoker ? 3 : 1;
    const std::string_view description = head.substr(markerSize);
    if (description.empty() || trimBlanks(description) != description)
        return false;
    Part part = Part::Comment;
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (!line.empty() && (endsCheatRecord(line)))
            return true;
        if (line.empty() || trimBlanks(line) != line)
            return false;
        const char first = line.front();
        if (first == format::kComment) {
            if (part != Part::Comment || line.size() == 1 || trimBlanks(line.substr(1)) != line.substr(1))
                return false;
            part = Part::Codes;
        } else if (first == format::kValueLine || first == format::kRangeLine) {
            part = Part::Extensions;
        } else if (part != Part::Extensions && !extensionList && detail::isCodeLineInWrittenForm(line)) {
            part = Part::Codes;
        } else {
            return false;
        }
    }
    // A record that runs to the end of the working copy is in written form only when its last line
    // has its CR LF.
    return workingCopy.ends_with(format::kCrLf);
}

} // namespace zam::test_support
