// Encoding the edit fields into a cheat record and splicing records into and out of the
// working copy.
#include "edit/CheatRecord.h"

#include "store/Bytes.h"
#include "store/Format.h"

#include <algorithm>
#include <unordered_map>

namespace zam {

namespace {

    // Calls fn for each line of a box's text, cut at CR LF as the entry checks cut it, so that what is
    // written is what was checked: a lone CR or LF stays inside its line. A last line without a line
    // end counts too.
    template <typename Fn> void forEachTypedLine(std::string_view text, Fn fn)
    {
        std::size_t begin = 0;
        while (begin < text.size()) {
            const std::size_t end = std::min(text.find(format::kCrLf, begin), text.size());
            fn(text.substr(begin, end - begin));
            begin = end + format::kCrLf.size();
        }
    }

    std::string_view descriptionMarker(RecordKind kind)
    {
        switch (kind) {
        case RecordKind::ExtensionList:
            return "&";
        // 0xA7 in octal: a hex escape would swallow the letter after it.
        case RecordKind::JokerNormal:
            return "\247N ";
        case RecordKind::JokerReversed:
            return "\247R ";
        case RecordKind::Plain:
            break;
        }
        return "\"";
    }

    // The field with every CR LF inside it turned into a blank (kept in `storage` when changed).
    std::string_view asOneLine(std::string_view field, std::string& storage)
    {
        if (field.find(format::kCrLf) == npos)
            return field;
        storage.assign(field);
        for (std::size_t at = storage.find(format::kCrLf); at != npos; at = storage.find(format::kCrLf, at))
            storage.replace(at, format::kCrLf.size(), 1, ' ');
        return storage;
    }

} // namespace

std::string formatCodes(std::string_view text)
{
    constexpr std::size_t kCodeLength = 12;
    constexpr std::size_t kAddressLength = 8;
    std::string out;
    forEachTypedLine(text, [&out](std::string_view line) {
        std::string code;
        for (const char c : line) {
            const char upper = asciiUpper(c);
            if (format::isCodeCharacter(upper))
                code.push_back(upper);
        }
        if (code.size() != kCodeLength)
            return;
        out.append(code, 0, kAddressLength).append(1, ' ').append(code, kAddressLength);
        out.append(format::kCrLf);
    });
    return out;
}

std::string formatExtensions(std::string_view text)
{
    std::string out;
    forEachTypedLine(text, [&out](std::string_view line) {
        line = trimBlanks(line);
        if (line.empty())
            return;
        if (line.front() != format::kValueLine && line.front() != format::kRangeLine)
            out.push_back(format::kValueLine);
        out.append(line).append(format::kCrLf);
    });
    return out;
}

RecordKind recordKindFor(bool joker, bool normalSelected, bool extensionsOnly)
{
    if (joker)
        return normalSelected ? RecordKind::JokerNormal : RecordKind::JokerReversed;
    return extensionsOnly ? RecordKind::ExtensionList : RecordKind::Plain;
}

std::string composeRecord(RecordKind kind, std::string_view description, std::string_view comment,
    std::string_view codes, std::string_view extensions)
{
    // The import writes without the entry checks; a line break inside a one-line field would start a
    // line of its own in the file, a code line, a header or the end line.
    std::string descriptionLine, commentLine;
    description = asOneLine(description, descriptionLine);
    comment = asOneLine(comment, commentLine);
    const std::string_view marker = descriptionMarker(kind);
    std::string record;
    record.reserve(marker.size() + description.size() + comment.size() + codes.size() + extensions.size() + 5);
    record.append(marker).append(description).append(format::kCrLf);
    if (!comment.empty()) {
        record.append(1, format::kComment);
        // Nor may a comment "end" become the end line, which would cut off every game after it. A
        // leading blank keeps it a comment that reads the same, since comments are trimmed when read.
        if (isEndLine(std::string(1, format::kComment).append(comment)))
            record.append(1, ' ');
        record.append(comment).append(format::kCrLf);
    }
    record.append(codes).append(extensions);
    return record;
}

ComposedEntry composeEntry(const EntryFields& fields)
{
    ComposedEntry entry;
    entry.title = trimBlanks(fields.title);
    entry.id = normalizeGameId(fields.id);
    entry.key = makeGameKey(entry.title, entry.id);
    entry.description = trimBlanks(fields.description);
    entry.record = composeRecord(fields.kind, entry.description, trimBlanks(fields.comment), formatCodes(fields.codes),
        formatExtensions(fields.extensions));
    return entry;
}

Removal removeCheatText(std::string& workingCopy, std::string_view key, std::string_view description)
{
    Removal removal;
    const std::size_t header = findGame(workingCopy, key);
    if (header == npos)
        return removal;
    removal.gameFound = true;

    std::size_t start = npos;
    std::size_t end = npos;
    LineScanner lines(workingCopy, lineAfter(workingCopy, header));
    while (lines.next()) {
        const std::string_view line = lines.line();
        // Tested before the end of the record: a record that directly repeats the description
        // takes the place of the first one as the one to cut.
        if (matchDescriptionLine(line, description)) {
            start = lines.begin();
            continue;
        }
        // The end line closes the game even before a match: nothing after it is the game's.
        if (isEndLine(line) || (start != npos && endsCheatRecord(line))) {
            end = lines.begin();
            break;
        }
    }
    if (start == npos)
        return removal;
    if (end == npos)
        workingCopy.erase(start);
    else
        workingCopy.erase(start, end - start);
    removal.position = start;
    return removal;
}

namespace {

    // Where a new record goes: in front of the game's first record, after the comment and code
    // lines that may stand between the header and it, which belong to no cheat and must stay so.
    // A last line without CR LF gets one, so that the record starts a line of its own.
    std::size_t newRecordPosition(std::string& workingCopy, std::size_t header)
    {
        LineScanner lines(workingCopy, lineAfter(workingCopy, header));
        while (lines.next())
            if (endsCheatRecord(lines.line()))
                return lines.begin();
        if (!workingCopy.ends_with('\n'))
            workingCopy.append(format::kCrLf);
        return workingCopy.size();
    }

} // namespace

Placement placeRecord(
    std::string& workingCopy, std::string_view key, std::size_t removalPosition, std::string_view record)
{
    const std::size_t header = findGame(workingCopy, key);
    if (header == npos) {
        std::string block;
        block.reserve(1 + key.size() + 2 + record.size());
        block.append(1, format::kHeader).append(key).append(format::kCrLf).append(record);
        workingCopy = std::move(block);
        return Placement::NewGame;
    }
    if (removalPosition != npos) {
        workingCopy.insert(std::min(removalPosition, workingCopy.size()), record);
        return Placement::InPlace;
    }
    const std::size_t at = newRecordPosition(workingCopy, header);
    workingCopy.insert(at, record);
    return Placement::First;
}

namespace {

    // The description a description line names, in the exact form matchDescriptionLine compares.
    std::optional<RecordSpan> describedBy(std::string_view line)
    {
        if (line.empty())
            return std::nullopt;
        if (line.front() == format::kPlainCheat)
            return RecordSpan { line.substr(1), RecordKind::Plain };
        if (line.front() == format::kExtensionList)
            return RecordSpan { line.substr(1), RecordKind::ExtensionList };
        if (line.front() == format::kJoker && line.size() >= 3 && line[2] == ' '
            && (line[1] == format::kJokerNormal || line[1] == format::kJokerReversed))
            return RecordSpan { line.substr(3),
                line[1] == format::kJokerNormal ? RecordKind::JokerNormal : RecordKind::JokerReversed };
        return std::nullopt;
    }

} // namespace

std::vector<RecordSpan> recordSpans(std::string_view block, std::size_t header)
{
    std::vector<RecordSpan> spans;
    bool open = false;
    LineScanner lines(block, lineAfter(block, header));
    std::size_t end = block.size();
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (isEndLine(line)) {
            end = lines.begin();
            break;
        }
        if (!endsCheatRecord(line))
            continue;
        if (open)
            spans.back().end = lines.begin();
        const std::optional<RecordSpan> described = describedBy(line);
        open = described.has_value();
        if (open) {
            spans.push_back(*described);
            spans.back().begin = lines.begin();
        }
    }
    if (open)
        spans.back().end = end;
    return spans;
}

Placement placeRecords(std::string& workingCopy, std::string_view key, const std::vector<NamedRecord>& records)
{
    const std::size_t header = findGame(workingCopy, key);
    if (header == npos) {
        std::string block(1, format::kHeader);
        block.append(key).append(format::kCrLf);
        for (const NamedRecord& named : records)
            block.append(named.record);
        workingCopy = std::move(block);
        return Placement::NewGame;
    }

    std::unordered_map<std::string_view, std::size_t> wanted; // description -> record
    for (std::size_t i = 0; i < records.size(); ++i)
        wanted.try_emplace(records[i].description, i);
    // The record cut for a description is its first one, or the last of the run of records that
    // directly repeat it; later ones stay.
    struct Cut {
        std::size_t span = npos;
        bool closed = false;
    };
    std::unordered_map<std::size_t, Cut> cuts; // by record
    const std::vector<RecordSpan> spans = recordSpans(workingCopy, header);
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const auto found = wanted.find(spans[s].description);
        if (found == wanted.end())
            continue;
        Cut& cut = cuts[found->second];
        if (cut.closed)
            continue;
        if (cut.span == npos || spans[cut.span].end == spans[s].begin)
            cut.span = s;
        else
            cut.closed = true;
    }

    std::vector<std::size_t> replacedBy(spans.size(), npos);
    for (const auto& [record, cut] : cuts)
        replacedBy[cut.span] = record;
    const auto goesFirst = [&](std::size_t i) { return !cuts.count(i) || wanted.at(records[i].description) != i; };
    bool anyFirst = false;
    for (std::size_t i = 0; i < records.size() && !anyFirst; ++i)
        anyFirst = goesFirst(i);

    // Computed before the spans' offsets are used: it may end the last line.
    const std::size_t front = anyFirst ? newRecordPosition(workingCopy, header) : lineAfter(workingCopy, header);
    std::string out;
    out.reserve(workingCopy.size());
    out.append(workingCopy, 0, front);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (goesFirst(i))
            out.append(records[i].record);
    std::size_t at = front;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        if (replacedBy[s] == npos)
            continue;
        out.append(workingCopy, at, spans[s].begin - at).append(records[replacedBy[s]].record);
        at = spans[s].end;
    }
    out.append(workingCopy, at, npos);
    workingCopy = std::move(out);
    return anyFirst ? Placement::First : Placement::InPlace;
}

} // namespace zam
