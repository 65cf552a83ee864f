// A game block of arbitrary bytes: every listed record is decoded, composed back and decoded again
// (the second decoding must equal the first), Update with unchanged fields must write back exactly
// the bytes of a record that stands in written form and passes the entry checks, and the whole-file
// check reports a record exactly when the window cannot select it or refuses it.
#include "FuzzCheck.h"
#include "RecordRewrite.h"

#include "browse/CheatList.h"
#include "edit/CheatRecord.h"
#include "store/DatabaseText.h"
#include "validate/DatabaseCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace {

using namespace zam;
using namespace zam::test_support;

constexpr std::string_view kKey = "Fuzz Game#SLUS-00000";

void checkRecord(const std::string& block, const std::string& description, bool unique)
{
    const DecodedCheat first = decodeCheat(block, kKey, description);
    FUZZ_CHECK(first.gameFound);
    // A listed joker whose description line holds more than one blank after its letter is not
    // found by its trimmed description: the window shows empty fields and Update writes nothing.
    if (!first.recordFound)
        return;

    // Decode, compose, decode: the fields survive one trip through a record of their own.
    const std::string record = composeRecord(
        kindOf(first), first.description, first.comment, formatCodes(first.codes), formatExtensions(first.extensions));
    const std::string alone = "#" + std::string(kKey) + "\r\n" + record;
    const DecodedCheat second = decodeCheat(alone, kKey, first.description);
    FUZZ_CHECK(second.recordFound);
    FUZZ_CHECK(second.description == first.description);
    FUZZ_CHECK(kindOf(second) == kindOf(first));
    // A comment that reads as the end line is written with a leading blank, which reading trims.
    FUZZ_CHECK(second.comment == first.comment);
    FUZZ_CHECK(listCheats(alone).size() == 1);
    // A formatted code that starts with a wild card reads back as a range line; the checks refuse
    // such a code (no opcode starts with "?"), and the import takes no wild cards, so it is never
    // written. Then the trip is stable only from the second round on.
    const std::string codes = formatCodes(first.codes);
    if (codes.empty() || (codes.front() != '?' && codes.find("\n?") == std::string::npos)) {
        FUZZ_CHECK(second.codes == codes);
        FUZZ_CHECK(second.extensions == formatExtensions(first.extensions));
    }
    const std::string rewritten = composeRecord(kindOf(second), second.description, second.comment,
        formatCodes(second.codes), formatExtensions(second.extensions));
    const DecodedCheat third = decodeCheat("#" + std::string(kKey) + "\r\n" + rewritten, kKey, first.description);
    FUZZ_CHECK(third == second);

    if (!unique)
        return;
    const UpdateResult update = updateUnchanged(block, kKey, description);
    if (!update.validation.valid) {
        FUZZ_CHECK(update.workingCopy == block);
        return;
    }
    // Nothing that Update writes can end the game early. (It can add a record: a joker line with
    // blanks at its end is shown, but not cut out by its trimmed description, so the new record goes
    // first under the header and the old one stays.)
    const std::size_t listedBefore = listCheats(block).size();
    const std::size_t listedAfter = listCheats(update.workingCopy).size();
    FUZZ_CHECK(listedAfter >= listedBefore);
    if (listedAfter > listedBefore)
        return;
    std::size_t start = npos;
    LineScanner lines(block, lineAfter(block, 0));
    while (start == npos && lines.next()) {
        if (endsGameBlock(lines.line()))
            break;
        if (matchDescriptionLine(lines.line(), description))
            start = lines.begin();
    }
    if (start != npos && isInWrittenForm(block, start))
        FUZZ_CHECK(update.workingCopy == block);
    // Once reformatted, a record stays as it is.
    const UpdateResult again = updateUnchanged(update.workingCopy, kKey, update.validation.fields.description);
    FUZZ_CHECK(again.validation.valid && again.workingCopy == update.workingCopy);
}

// The check's verdict on a listed description against the window's: shown (or not) and refused by
// Update with its fields unchanged (or not). The check may read a record quickly, but never pass one
// that the window refuses.
void checkWholeFileCheck(const std::string& block, const std::vector<CheckProblem>& problems, std::size_t blockLines,
    const std::string& description)
{
    const DecodedCheat cheat = decodeCheat(block, kKey, description);
    // A lone CR or LF in a code or extension line is a line break in the window's box; the check
    // reads it so, the plain fields here do not.
    for (const std::string* lines : { &cheat.codes, &cheat.extensions })
        for (std::size_t at = lines->find_first_of("\r\n"); at != std::string::npos;
             at = lines->find_first_of("\r\n", at + 2))
            if (lines->compare(at, 2, "\r\n") != 0)
                return;
    const bool refused = !cheat.recordFound || !validateEntry(entryOf(cheat)).valid;
    bool reported = false;
    for (const CheckProblem& problem : problems)
        reported = reported
            || (problem.kind == ProblemKind::Entry && problem.line <= blockLines && problem.description == description);
    FUZZ_CHECK(reported == refused);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is the block after its header line; a header line inside it would start another game.
    std::string block = "#" + std::string(kKey) + "\r\n";
    block.append(reinterpret_cast<const char*>(data), size);
    const std::vector<CheatEntry> entries = listCheats(block);
    std::map<std::string, int> uses;
    for (const CheatEntry& entry : entries)
        ++uses[entry.description];
    const std::vector<CheckProblem> problems = checkDatabase(block);
    // The lines of the game, up to the next header line or end line.
    const std::string_view game = std::string_view(block).substr(0, gameBlockEnd(block, 0));
    const std::size_t blockLines = std::size_t(std::count(game.begin(), game.end(), '\n')) + 1;
    std::size_t checked = 0;
    for (const auto& [description, count] : uses) {
        // Found only by the trimmed comparison of decodeCheat when the listed text has no blanks
        // around it and is not empty.
        if (description.empty() || trimBlanks(description) != description)
            continue;
        if (++checked > 16)
            break;
        checkRecord(block, description, count == 1);
        checkWholeFileCheck(block, problems, blockLines, description);
    }
    return 0;
}
