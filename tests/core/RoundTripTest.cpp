// Whole-file checks across the subsystems: every record that the editor lists can be shown and
// passes the entry checks when the file is clean, and Update with unchanged fields writes back
// exactly the bytes that a record held whenever the record already stands in written form (records
// in another form, such as codes without their blank or a remark inside, are reformatted once).
#include "FlatModel.h"
#include "RecordRewrite.h"

#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "edit/CheatRecord.h"
#include "store/DatabaseText.h"
#include "validate/ValidateEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

namespace {

using zam::test_support::isInWrittenForm;
using zam::test_support::updateUnchanged;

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
            const zam::EntryValidation result = zam::validateEntry(zam::test_support::entryOf(cheat));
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

struct UpdateTally {
    std::size_t kept = 0; // in written form and written back byte for byte
    std::size_t reformatted = 0; // passed the checks but stood in another form
    std::size_t refused = 0; // refused by the checks, nothing written
};

// Where the first description line of this description starts in the block, or npos.
std::size_t recordStart(std::string_view block, std::string_view description)
{
    zam::LineScanner lines(block, zam::lineAfter(block, 0));
    while (lines.next()) {
        if (zam::endsGameBlock(lines.line()))
            break;
        if (zam::matchDescriptionLine(lines.line(), description))
            return lines.begin();
    }
    return zam::npos;
}

// Clicks Update on every record of one game block with its fields as shown. A record in written form
// must come back byte for byte; any other that passes the checks must come back the same after a
// second Update (the reformatting is done once); a refused one must leave the block alone.
void updateEveryRecord(std::string_view block, std::string_view key, UpdateTally& tally)
{
    const std::vector<zam::CheatEntry> entries = zam::listCheats(block);
    std::map<std::string, int> uses;
    for (const zam::CheatEntry& entry : entries)
        ++uses[entry.description];
    for (const zam::CheatEntry& entry : entries) {
        // Records that share a description cannot be told apart; the first one wins everywhere.
        if (uses[entry.description] != 1)
            continue;
        const std::string original(block);
        const auto once = updateUnchanged(original, key, entry.description);
        const std::string where = std::string(key) + " / " + entry.description;
        if (!once.validation.valid) {
            EXPECT_EQ(once.workingCopy, original) << where;
            ++tally.refused;
            continue;
        }
        if (isInWrittenForm(original, recordStart(original, entry.description))) {
            EXPECT_EQ(once.workingCopy, original) << where;
            ++tally.kept;
            continue;
        }
        const auto twice = updateUnchanged(once.workingCopy, key, once.validation.fields.description);
        EXPECT_TRUE(twice.validation.valid) << where << ": " << twice.validation.message;
        EXPECT_EQ(twice.workingCopy, once.workingCopy) << where;
        ++tally.reformatted;
    }
}

UpdateTally updateEveryRecordOf(const std::string& text)
{
    UpdateTally tally;
    zam::LineScanner lines(text);
    while (lines.next()) {
        if (!zam::isHeaderLine(lines.line()))
            continue;
        const std::string_view block
            = std::string_view(text).substr(lines.begin(), zam::gameBlockEnd(text, lines.begin()) - lines.begin());
        updateEveryRecord(block, lines.line().substr(1), tally);
        if (testing::Test::HasFailure())
            break;
    }
    return tally;
}

TEST(RoundTrip, UpdateKeepsEveryRecordOfTheSampleInWrittenForm)
{
    const std::string text = readFile(ZAM_EXAMPLES_DIR "/codelist.inf");
    ASSERT_FALSE(text.empty());
    const UpdateTally tally = updateEveryRecordOf(text);
    EXPECT_EQ(tally.kept, 16u);
    EXPECT_EQ(tally.reformatted, 1u); // the record with a remark inside, which Update drops
    EXPECT_EQ(tally.refused, 0u);
}

TEST(RoundTrip, UpdateKeepsRecordsOfTheRealListsInWrittenForm)
{
    for (const char* name : { "real-codelist.inf", "real-codelist-strict.inf" }) {
        SCOPED_TRACE(name);
        const std::string text = readFile(std::string(ZAM_SHARED_DATA_DIR "/") + name);
        if (text.empty())
            GTEST_SKIP() << name << " not found";
        const UpdateTally tally = updateEveryRecordOf(text);
        std::cout << name << ": " << tally.kept << " records kept byte for byte, " << tally.reformatted
                  << " reformatted once, " << tally.refused << " refused by the checks\n";
        EXPECT_GT(tally.kept, 40000u);
    }
}

// Records that once lost bytes on an unchanged Update, each in a block of its own.
TEST(RoundTrip, UpdateOfNastyRecords)
{
    const std::string longText(40000, 'x');
    struct Case {
        const char* name;
        std::string record; // its lines, each with CR LF
        bool kept; // true: passes the checks and comes back byte for byte; false: refused, nothing written
    };
    const Case cases[] = {
        { "comment '. end'", "\"Lives\r\n. end\r\n80012345 0001\r\n", false },
        { "comment '.END '", "\"Lives\r\n.END \r\n80012345 0001\r\n", false },
        { "comment 'end.'", "\"Lives\r\n.end.\r\n80012345 0001\r\n", true },
        { "40,000-byte description", "\"" + longText + "\r\n80012345 0001\r\n", true },
        { "40,000-byte comment", "\"Lives\r\n." + longText + "\r\n80012345 0001\r\n", true },
        { "0xA0 in a code line",
            "\"Lives\r\n80012345\xA0"
            "0001\r\n",
            false },
        { "0xA0 in a value line", "\"Lives\r\n800A1234 00??\r\n$05 Five\xA0lives\r\n$06 Six\xA0\r\n", true },
        { "0xA0 in a range line",
            "\"Lives\r\n800A1234 00??\r\n?00-\xA0"
            "0F\r\n",
            false },
        { "0xA0 in a list's value line",
            "&Names\r\n$1 Red\xA0"
            "Comet\r\n",
            true },
        { "undefined bytes",
            "\"Lives \x81\x8D\x8F\x90\x9D\r\n.\x81\x8D\x8F\x90\x9D\r\n800A1234 00??\r\n"
            "$05 \x81\x8D\x8F\x90\x9D\r\n",
            true },
        { "lone CR in a value line", "\"Lives\r\n800A1234 00??\r\n$05 Five\rlives\r\n$06 Six\r\r\n", true },
        { "lone LF in a value line", "\"Lives\r\n800A1234 00??\r\n$05 Five\n$1060 lives\r\n", true },
        { "lone CR in a comment", "\"Lives\r\n.Hold\rSelect\r\n80012345 0001\r\n", true },
    };
    const std::string key = "Nasty Game#SLUS-00001";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string block
            = "#" + key + "\r\n\"Before\r\n80000000 0001\r\n" + c.record + "\"After\r\n80000000 0002\r\n";
        const zam::CheatEntry entry = zam::listCheats(block).at(1);
        const auto result = updateUnchanged(block, key, entry.description);
        EXPECT_EQ(result.validation.valid, c.kept) << result.validation.message;
        EXPECT_EQ(result.workingCopy, block);
        EXPECT_EQ(isInWrittenForm(block, recordStart(block, entry.description)) && c.kept, c.kept);
    }
}

} // namespace
