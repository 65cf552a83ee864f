// What the whole-file check must report about the cheats of a text, found the slow way: every
// listed record of every game decoded as the window decodes it on selection and run through the
// entry checks. The check's own fast reading may only skip work, so the two must agree.
#pragma once

#include "browse/CheatList.h"
#include "edit/CheatRecord.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/LineEnds.h"
#include "validate/DatabaseCheck.h"
#include "validate/ValidateEntry.h"

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zam::test_support {

// Title, id, description and the first line of the message ("cannot be selected" for a record
// that the window cannot select).
using EntryFindings = std::multiset<std::tuple<std::string, std::string, std::string, std::string>>;

// What a code box holds once the window has shown these lines: the box breaks the line at a lone CR
// or LF as at CR LF.
inline std::string shownInBox(std::string_view lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != '\r' && lines[i] != '\n') {
            out.push_back(lines[i]);
            continue;
        }
        if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n')
            ++i;
        out.append("\r\n");
    }
    return out;
}

inline EntryFindings entryProblemsByDecoding(std::string_view input)
{
    EntryFindings expected;
    std::string converted;
    std::string_view text = input;
    switch (checkDatabaseText(input)) {
    case TextCheck::NotADatabase:
        return expected;
    case TextCheck::LfLineEnds:
        converted = lfToCrLf(input);
        text = converted;
        break;
    case TextCheck::Ok:
        break;
    }
    LineScanner lines(text);
    while (lines.next()) {
        if (!isHeaderLine(lines.line()))
            continue;
        const std::string_view block = text.substr(lines.begin(), gameBlockEnd(text, lines.begin()) - lines.begin());
        const std::string_view key = lines.line().substr(1);
        std::set<std::string> seen;
        for (const CheatEntry& entry : listCheats(block)) {
            if (!seen.insert(entry.description).second)
                continue;
            const DecodedCheat cheat = decodeCheat(block, key, entry.description);
            EntryFields fields { cheat.title, toUpperAscii(cheat.id), cheat.description, cheat.comment,
                shownInBox(cheat.codes), shownInBox(cheat.extensions), cheat.kind != RecordKind::ExtensionList,
                cheat.kind };
            const EntryValidation result = validateCheat(fields);
            if (!cheat.recordFound && !trimBlanks(entry.description).empty())
                expected.emplace(cheat.title, cheat.id, entry.description, "cannot be selected");
            else if (!result.valid)
                expected.emplace(
                    cheat.title, cheat.id, entry.description, result.message.substr(0, result.message.find("\r\n")));
        }
    }
    return expected;
}

inline EntryFindings entryProblemsReported(const std::vector<CheckProblem>& problems)
{
    EntryFindings reported;
    for (const CheckProblem& p : problems) {
        if (p.kind == ProblemKind::Entry)
            reported.emplace(p.title, p.id, p.description,
                p.message.starts_with("This cheat cannot be selected") ? "cannot be selected" : p.message);
    }
    return reported;
}

} // namespace zam::test_support
