// Decoding a cheat record of the working copy into the edit fields.
#include "edit/CheatRecord.h"

#include "store/Bytes.h"
#include "store/Format.h"

namespace zam {

namespace {

    // A line of a record's body into the fields it fills; code lines only when `codes` is set.
    void takeBodyLine(DecodedCheat& fields, std::string_view line, bool codes)
    {
        switch (line.front()) {
        case format::kComment:
            fields.comment = trimBlanks(line.substr(1));
            break;
        case format::kValueLine:
        case format::kRangeLine:
            fields.extensions.append(line).append(format::kCrLf);
            break;
        default:
            if (codes)
                fields.codes.append(line).append(format::kCrLf);
            break;
        }
    }

} // namespace

std::optional<RecordKind> matchDescriptionLine(std::string_view line, std::string_view description)
{
    if (line.empty())
        return std::nullopt;
    if (line.front() == format::kPlainCheat || line.front() == format::kExtensionList) {
        if (line.substr(1) != description)
            return std::nullopt;
        return line.front() == format::kPlainCheat ? RecordKind::Plain : RecordKind::ExtensionList;
    }
    if (line.front() == format::kJoker && line.size() >= 3 && line[2] == ' '
        && (line[1] == format::kJokerNormal || line[1] == format::kJokerReversed) && line.substr(3) == description)
        return line[1] == format::kJokerNormal ? RecordKind::JokerNormal : RecordKind::JokerReversed;
    return std::nullopt;
}

DecodedCheat decodeCheat(std::string_view workingCopy, std::string_view key, std::string_view description)
{
    DecodedCheat fields;
    const std::size_t header = findGame(workingCopy, key);
    if (header == npos)
        return fields;
    fields.gameFound = true;

    const std::size_t first = lineAfter(workingCopy, header);
    const GameHeader game = splitHeaderLine(workingCopy.substr(header, lineEnd(workingCopy, header) - header));
    fields.title = game.title;
    fields.id = game.id;

    LineScanner lines(workingCopy, first);
    while (lines.next()) {
        const std::string_view line = trimBlanks(lines.line());
        // Nothing after the end line belongs to a game, found record or not.
        if (isEndLine(line))
            break;
        // A matching line is tested before the end of the record, so a record that directly
        // repeats the description is read into the same fields.
        if (const auto kind = matchDescriptionLine(line, description)) {
            switch (*kind) {
            case RecordKind::Plain:
                // A plain record unchecks the joker box and leaves "Only" as it is.
                if (fields.kind != RecordKind::ExtensionList)
                    fields.kind = RecordKind::Plain;
                fields.description = trimBlanks(line.substr(1));
                break;
            case RecordKind::ExtensionList:
                fields.description = trimBlanks(line.substr(1));
                // Checking "Only" empties and locks the codes box and takes the joker off; a box
                // that is already checked raises no click.
                if (fields.kind != RecordKind::ExtensionList) {
                    fields.kind = RecordKind::ExtensionList;
                    fields.codes.clear();
                }
                break;
            case RecordKind::JokerNormal:
            case RecordKind::JokerReversed:
                fields.kind = *kind;
                fields.description = trimBlanks(line.substr(2));
                break;
            }
            continue;
        }
        const bool recordFound = !fields.description.empty();
        if (!recordFound || (!line.empty() && line.front() == format::kRemark))
            continue;
        if (endsCheatRecord(line))
            break;
        if (!line.empty())
            takeBodyLine(fields, line, true);
    }
    fields.recordFound = !fields.description.empty();
    return fields;
}

std::vector<DecodedCheat> decodeRecords(std::string_view block)
{
    if (block.empty())
        return {};
    return decodeRecords(block, recordSpans(block, 0));
}

std::vector<DecodedCheat> decodeRecords(std::string_view block, const std::vector<RecordSpan>& spans)
{
    std::vector<DecodedCheat> out;
    if (block.empty())
        return out;
    const GameHeader game = splitHeaderLine(block.substr(0, lineEnd(block, 0)));
    out.reserve(spans.size());
    for (const RecordSpan& span : spans) {
        DecodedCheat& fields = out.emplace_back();
        fields.gameFound = true;
        fields.title = game.title;
        fields.id = game.id;
        fields.kind = span.kind;
        fields.description = trimBlanks(span.description);
        fields.recordFound = !fields.description.empty();
        LineScanner lines(block.substr(0, span.end), lineAfter(block, span.begin));
        while (lines.next()) {
            const std::string_view line = trimBlanks(lines.line());
            if (!line.empty() && line.front() != format::kRemark)
                takeBodyLine(fields, line, span.kind != RecordKind::ExtensionList);
        }
    }
    return out;
}

} // namespace zam
