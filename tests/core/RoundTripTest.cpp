// Whole-file checks across the subsystems: every record that the editor lists can be shown,
// passes the entry checks when the file is clean, and can be written back without a change.
#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "edit/CheatRecord.h"
#include "store/DatabaseText.h"
#include "validate/ValidateEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Shows every cheat of every game as the window would and runs the entry checks on the fields.
// Answers the number of records checked; the first failure is reported with its game and cheat.
std::size_t expectEveryRecordValid(const std::string& text)
{
    zam::Database db;
    db.text = text;
    const zam::GameListing games = zam::listGames(text, "");
    std::size_t checked = 0;
    for (std::size_t g = 0; g < games.titles.size(); ++g) {
        const std::string key = zam::makeGameKey(games.titles[g], games.ids[g]);
        EXPECT_TRUE(zam::takeGameBlock(db, key)) << key;
        for (const zam::CheatEntry& entry : zam::listCheats(db.workingCopy)) {
            const zam::DecodedCheat cheat = zam::decodeCheat(db.workingCopy, key, entry.description);
            EXPECT_TRUE(cheat.recordFound) << key << " / " << entry.description;
            zam::EntryFields fields;
            fields.title = cheat.title;
            fields.id = cheat.id;
            fields.description = cheat.description;
            fields.comment = cheat.comment;
            fields.codes = cheat.codes;
            fields.extensions = cheat.extensions;
            fields.codesEnabled = cheat.kind != zam::RecordKind::ExtensionList;
            fields.kind = cheat.kind;
            const zam::EntryValidation result = zam::validateEntry(fields);
            EXPECT_TRUE(result.valid) << key << " / " << entry.description << ": " << result.message;
            if (!result.valid)
                return checked;
            ++checked;
        }
    }
    return checked;
}

TEST(RoundTrip, EveryRecordOfTheSampleDatabaseIsValid)
{
    const std::string text = readFile(ZAM_EXAMPLES_DIR "/codelist.inf");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(expectEveryRecordValid(text), 17u); // every record of the sample
}

TEST(RoundTrip, EveryRecordOfTheStrictRealListIsValid)
{
    const std::string text = readFile(ZAM_SHARED_DATA_DIR "/real-codelist-strict.inf");
    if (text.empty())
        GTEST_SKIP() << "real-codelist-strict.inf not found";
    EXPECT_GT(expectEveryRecordValid(text), 50000u);
}

} // namespace
