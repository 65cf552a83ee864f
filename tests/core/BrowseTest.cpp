// The game list, the cheat list and the working-copy cycle over the database text.
#include "FlatModel.h"
#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "store/DatabaseText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Five game blocks after a leading remark; the last title contains "US-", so a filter can be seen
// to match the whole header and not just the id, and the Monsters record uses the 0xA7 joker
// marker with blanks around its name.
const std::string kText = ";top remark\r\n"
                          "#Racer#SLUS-00001\r\n\"Fast\r\n80000000 0001\r\n"
                          "#Knight#SCES-00002\r\n&Names\r\n$01 One\r\n"
                          "#Monsters#SLPS-00003\r\n\xA7N  Joker  \r\nD0000000 ????\r\n"
                          "#Arena#SLPM-00004\r\n;remark\r\n\" Blanks kept \r\n80000002 0002\r\n"
                          "#US- in title#SCPS-00005\r\n"
                          ".end\r\n";

// Read in binary so CR LF survive; a file that cannot be opened gives an empty string, which the
// real-data test treats as absent.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(GameList, FiltersOnTheWholeHeaderLine)
{
    struct Case {
        const char* filter;
        std::vector<std::string> titles;
        const char* tooltip;
    } cases[] = {
        { "", { "Racer", "Knight", "Monsters", "Arena", "US- in title" }, "5 games listed" },
        { "US-", { "Racer", "US- in title" }, "2 of 5 games listed" },
        { "ES-", { "Knight" }, "1 of 5 games listed" },
        { "PS-", { "Monsters", "US- in title" }, "2 of 5 games listed" },
        { "slus", { "Racer" }, "1 of 5 games listed" },
        { "SLPM", { "Arena" }, "1 of 5 games listed" },
        { "nothing", {}, "0 of 5 games listed" },
    };
    // "US-" matches Racer's id and the last title, "PS-" matches both SLPS and SCPS, and "slus"
    // shows that case is ignored; the tooltip names the total only when fewer games are listed
    // than were seen.
    for (const auto& c : cases) {
        const auto listing = zam::listGames(kText, c.filter);
        EXPECT_EQ(listing.titles, c.titles) << c.filter;
        EXPECT_EQ(listing.ids.size(), listing.titles.size());
        // seen counts every header read, listed or not, so the tooltip gets 5 for every filter.
        EXPECT_EQ(zam::gamesListedTooltip(listing.titles.size(), listing.seen), c.tooltip) << c.filter;
    }
}

TEST(GameList, EveryHeaderLineIsListedTheLastOneWithoutCrLfToo)
{
    // A header without a second # is still listed, with an empty id, and the last header is listed
    // although no CR LF ends it.
    const auto listing = zam::listGames(";r\r\n#No Id\r\n#Last#SLUS-1", "");
    EXPECT_EQ(listing.titles, (std::vector<std::string> { "No Id", "Last" }));
    EXPECT_EQ(listing.ids, (std::vector<std::string> { "", "SLUS-1" }));
    EXPECT_EQ(listing.seen, 2u);

    std::vector<std::size_t> progress;
    // The callback gets the running count after each of the five headers, even though the filter
    // keeps only one game.
    zam::listGames(kText, "ES-", [&](std::size_t seen) { progress.push_back(seen); });
    EXPECT_EQ(progress, (std::vector<std::size_t> { 1, 2, 3, 4, 5 }));
}

TEST(CheatList, DescriptionsByKindOfLine)
{
    zam::Database db;
    db.text = kText;
    std::vector<std::pair<std::string, bool>> listed;
    for (const char* key : { "Racer#SLUS-00001", "Knight#SCES-00002", "Monsters#SLPS-00003", "Arena#SLPM-00004" }) {
        ASSERT_TRUE(zam::takeGameBlock(db, key));
        for (const auto& entry : zam::listCheats(db.workingCopy))
            listed.emplace_back(entry.description, entry.extensionList);
    }
    // Only the & record is flagged as a list; the joker's name loses its surrounding blanks while
    // the quote description keeps them, and the $ and code lines list nothing.
    const std::vector<std::pair<std::string, bool>> expected
        = { { "Fast", false }, { "Names", true }, { "Joker", false }, { " Blanks kept ", false } };
    EXPECT_EQ(listed, expected);
}

TEST(ListTooltips, OneIsSingular)
{
    const std::pair<std::size_t, const char*> cheats[]
        = { { 0, "0 cheats listed" }, { 1, "1 cheat listed" }, { 3, "3 cheats listed" }, { 21, "21 cheats listed" } };
    for (const auto& [count, tooltip] : cheats)
        EXPECT_EQ(zam::cheatsListedTooltip(count), tooltip);
    // The noun goes with the number of games seen, the last number of the text.
    const std::tuple<std::size_t, std::size_t, const char*> games[]
        = { { 0, 0, "0 games listed" }, { 1, 1, "1 game listed" }, { 1, 5, "1 of 5 games listed" },
              { 0, 1, "0 of 1 game listed" }, { 2, 2, "2 games listed" } };
    // "of N" appears only when listed differs from seen, and the noun follows seen: 0 of 1 gives
    // "game", while 0 of 0 gives "games".
    for (const auto& [listed, seen, tooltip] : games)
        EXPECT_EQ(zam::gamesListedTooltip(listed, seen), tooltip);
}

TEST(WorkingCopy, SelectingWithoutEditingChangesNothing)
{
    zam::Database db;
    db.text = kText;
    // Each selection stores back the previous block unedited, so the text must come out byte for
    // byte; Racer is taken twice to cover a game chosen again.
    for (const char* key : { "Racer#SLUS-00001", "Arena#SLPM-00004", "US- in title#SCPS-00005", "Racer#SLUS-00001" })
        EXPECT_TRUE(zam::takeGameBlock(db, key));
    EXPECT_EQ(db.text, kText);
    // The last game's block stops before the end line.
    zam::takeGameBlock(db, "US- in title#SCPS-00005");
    EXPECT_EQ(db.workingCopy, "#US- in title#SCPS-00005\r\n");
}

TEST(WorkingCopy, EditIsStoredInPlaceUnderItsOwnKey)
{
    zam::Database db;
    db.text = kText;
    ASSERT_TRUE(zam::takeGameBlock(db, "Knight#SCES-00002"));
    // Both the appended lines and the modified flag are needed before storeGameBlock writes
    // anything.
    db.workingCopy += "\"New\r\n80000004 0004\r\n";
    db.modified = true;
    EXPECT_TRUE(zam::storeGameBlock(db));
    // Selecting another game after the store; the expected text has the new lines at the end of
    // Knight's block, just before #Monsters.
    ASSERT_TRUE(zam::takeGameBlock(db, "Racer#SLUS-00001"));
    std::string expected = kText;
    expected.insert(expected.find("#Monsters"), "\"New\r\n80000004 0004\r\n");
    EXPECT_EQ(db.text, expected);

    // A store without a modification, or without a working copy, leaves the text alone.
    db.workingCopy = "#Racer#SLUS-00001\r\n";
    db.modified = false;
    // Either condition missing makes the store return false and leaves the text as it was.
    EXPECT_FALSE(zam::storeGameBlock(db));
    db.modified = true;
    db.workingCopy.clear();
    EXPECT_FALSE(zam::storeGameBlock(db));
    EXPECT_EQ(db.text, expected);
}

TEST(WorkingCopy, UnknownGameGetsAHeaderAfterTheLeadingRemarks)
{
    zam::Database db;
    db.text = kText;
    // An unknown key gives false and an empty working copy, yet currentKey is set and a bare
    // header goes in after the leading remark: 13 bytes of remark, 23 of the new header and 9 of
    // Racer's header make the 45 compared.
    EXPECT_FALSE(zam::takeGameBlock(db, "Brand New#SLES-09999"));
    EXPECT_TRUE(db.workingCopy.empty());
    EXPECT_EQ(db.currentKey, "Brand New#SLES-09999");
    EXPECT_EQ(db.text.substr(0, 45), ";top remark\r\n#Brand New#SLES-09999\r\n#Racer#SL");
}

TEST(WorkingCopy, LoadForgetsThePreviousGame)
{
    zam::Database db;
    db.text = kText;
    zam::takeGameBlock(db, "Racer#SLUS-00001");
    db.workingCopy += "\"Edited\r\n";
    db.modified = true;
    // After replaceText the pending edit of Racer is not stored: the store returns false and the
    // new text stays exactly as given.
    zam::replaceText(db, "#Racer#SLUS-00001\r\n.end\r\n");
    EXPECT_FALSE(zam::storeGameBlock(db));
    EXPECT_EQ(db.text, "#Racer#SLUS-00001\r\n.end\r\n");
}

TEST(WorkingCopy, EveryByteValueSurvivesSelection)
{
    std::string text = "#Bytes#SLUS-00256\r\n\"All\r\n";
    // All 256 byte values in a row; no CR LF pair occurs in it, since 13 is followed by 14, and
    // the second header's title is made of high bytes.
    for (int b = 0; b < 256; ++b)
        text.push_back(static_cast<char>(b));
    text += "\r\n#\xA7\xFF\x80#SLES-00001\r\n\"\x01\x02\r\n";
    zam::Database db;
    db.text = text;
    const auto listing = zam::listGames(text, "");
    ASSERT_EQ(listing.titles.size(), 2u);
    for (std::size_t i = 0; i < listing.titles.size(); ++i)
        EXPECT_TRUE(zam::takeGameBlock(db, zam::makeGameKey(listing.titles[i], listing.ids[i])));
    EXPECT_EQ(db.text, text);
}

TEST(RealData, EveryGameOfTheRealListCanBeSelectedWithoutChange)
{
    const std::string text = readFile(ZAM_SHARED_DATA_DIR "/real-codelist.inf");
    if (text.empty())
        GTEST_SKIP() << "real-codelist.inf not found";
    zam::Database db;
    db.text = text;
    const auto listing = zam::listGames(text, "");
    // Loose lower bounds showing that the file was read whole and its blocks parsed; they are not
    // exact counts.
    EXPECT_GT(listing.titles.size(), 4000u);
    std::size_t cheats = 0;
    for (std::size_t i = 0; i < listing.titles.size(); ++i) {
        ASSERT_TRUE(zam::takeGameBlock(db, zam::makeGameKey(listing.titles[i], listing.ids[i]))) << listing.titles[i];
        cheats += zam::listCheats(db.workingCopy).size();
    }
    EXPECT_GT(cheats, 50000u);
    EXPECT_EQ(db.text, text);
}

} // namespace
