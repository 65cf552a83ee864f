// The entry checks over arbitrary fields: the answer is the same on every run and for the fields
// it gives back, and an entry that passes, once written into a game block, reads back as the same
// entry (the trimmed fields, the codes and extension lines as Update writes them, the same kind).
//
// Input: one byte for the kind (plain, list of extensions, joker normal, joker reversed), then the
// title, id, description, comment, codes and extensions, separated by byte 0.
#include "FuzzCheck.h"
#include "RecordRewrite.h"

#include "browse/CheatList.h"
#include "edit/CheatRecord.h"
#include "store/DatabaseText.h"
#include "validate/ValidateEntry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace zam;

bool sameAnswer(const EntryValidation& a, const EntryValidation& b)
{
    return a.valid == b.valid && a.message == b.message && a.focus == b.focus && a.fields.title == b.fields.title
        && a.fields.id == b.fields.id && a.fields.description == b.fields.description
        && a.fields.comment == b.fields.comment && a.fields.codes == b.fields.codes
        && a.fields.extensions == b.fields.extensions;
}

// A multi-line box hands over its lines joined by CR LF: it cannot hold a bare LF, which would
// have started a new line in the box.
std::string asBoxText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto kind = static_cast<RecordKind>(data[0] % 4);
    std::array<std::string, 6> parts;
    std::size_t part = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && part + 1 < parts.size())
            ++part;
        else
            parts[part].push_back(static_cast<char>(data[i]));
    }

    EntryFields entry;
    entry.title = parts[0];
    entry.id = parts[1];
    entry.description = parts[2];
    entry.comment = parts[3];
    entry.kind = kind;
    // Checking "Only" empties and locks the codes box.
    entry.codesEnabled = kind != RecordKind::ExtensionList;
    entry.codes = entry.codesEnabled ? asBoxText(parts[4]) : std::string();
    entry.extensions = asBoxText(parts[5]);

    const EntryValidation answer = validateEntry(entry);
    FUZZ_CHECK(sameAnswer(answer, validateEntry(entry)));
    FUZZ_CHECK(answer.valid == answer.message.empty());
    FUZZ_CHECK(answer.valid == (answer.focus == EntryField::None));
    if (!answer.valid)
        return 0;
    // The window writes the trimmed fields back into its boxes; checking them again changes nothing.
    FUZZ_CHECK(sameAnswer(answer, validateEntry(answer.fields)));

    const EntryFields& f = answer.fields;
    const std::string key = makeGameKey(f.title, f.id);
    std::string workingCopy;
    const std::string record = test_support::composeEntry(kind, f);
    FUZZ_CHECK(placeRecord(workingCopy, key, npos, record) == Placement::NewGame);

    const std::vector<CheatEntry> listed = listCheats(workingCopy);
    FUZZ_CHECK(listed.size() == 1 && listed[0].description == f.description);
    const DecodedCheat back = decodeCheat(workingCopy, key, f.description);
    FUZZ_CHECK(back.recordFound);
    FUZZ_CHECK(back.title == f.title && back.id == f.id);
    FUZZ_CHECK(test_support::kindOf(back) == kind);
    FUZZ_CHECK(back.description == f.description && back.comment == f.comment);
    FUZZ_CHECK(back.codes == formatCodes(f.codes + "\r\n"));
    FUZZ_CHECK(back.extensions == formatExtensions(f.extensions + "\r\n"));
    // Read back, the entry passes again and writes the same record.
    const EntryValidation again = validateEntry(test_support::entryOf(back));
    FUZZ_CHECK(again.valid);
    FUZZ_CHECK(test_support::composeEntry(kind, again.fields) == record);
    return 0;
}
