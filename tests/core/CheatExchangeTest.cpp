// Bringing cheats in from DuckStation lists and libretro .cht files and taking them out again.
#include "import/CheatExchange.h"
#include "RecordRewrite.h"
#include "edit/Document.h"
#include "import/DocumentImport.h"
#include "validate/ValidateEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

using namespace zam;

namespace {

// Checks the exchange of cheats between the database's own text (a "#title#id" header per game,
// records that start with a '"' description line, '.' comment lines and code lines, CRLF ends,
// Windows-1252 bytes) and DuckStation lists, DuckStation per-game files and libretro .cht files.
// The readers (readDuckStation, readLibretro, readDuckStationGameFile) turn text into SourceGame
// and SourceCheat values. The planners turn those into an ImportPlan that gives each cheat a fate
// or a skip reason, using a DatabaseLookup that finds stored cheats by key and, optionally, a key
// by id. importWrites takes picks from a plan and writeImport applies them to a Document, while
// exportGames goes the other way and exportNotes words what the target format changed or left out.
// Two tests read real data files from ZAM_SHARED_DATA_DIR and skip themselves when those files are
// absent.
std::string readWholeFile(const std::filesystem::path& path)
{
    // Binary mode keeps the CRLF line ends byte for byte, which the expected records below compare
    // against; text mode could turn them into LF on some platforms.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // Copies the whole stream buffer in one step; both callers check that the file exists before
    // calling.
    out << in.rdbuf();
    return out.str();
}

// A database whose game SLUS-00001 already holds "Infinite Lives", with other codes.
const DatabaseLookup kHoldsLives { [](const std::string& key) -> std::optional<std::vector<DecodedCheat>> {
                                      // Only these two keys are known: "Alpha#SLUS-00001" is what
                                      // the libretro tests build from the title they pass, and
                                      // "Alpha (USA)#SLUS-00001" is what the DuckStation list
                                      // yields. The id lookup, the second member, is left empty,
                                      // so no game is ever found by its id alone.
                                      if (key != "Alpha#SLUS-00001" && key != "Alpha (USA)#SLUS-00001")
                                          return std::nullopt;
                                      DecodedCheat lives;
                                      lives.description = "Infinite Lives";
                                      // The stored value 0009 differs from the imported 0003, so
                                      // an imported "Infinite Lives" plans as Replaces and not as
                                      // Unchanged.
                                      lives.codes = "80012345 0009\r\n";
                                      return std::vector { lives };
                                  },
    {} };

// Two games in list form: a "; [ ... ]" remark gives the title with year, publisher, braced
// serials and an angle tag, ":" lines give serials, and "#" lines start cheats. Beta holds one
// case for each way a cheat can fail planning: a dash in place of the blank, a repeated name, a
// character outside Windows-1252, an unknown opcode and a wild card in a plain code. The "#Max
// Score" line ends in CRLF to show that the '\r' is dropped.
const char* const kDuckStation = "; header remark\n"
                                 "; [ Alpha (USA) (1998) (Some Publisher) {SLUS-00001, SLUS-00001GH} <alpha> ]\n"
                                 ":SLUS-00001\n"
                                 ":SLUS-00001GH\n"
                                 "#Infinite Lives\n"
                                 "80012345 0003\n"
                                 "#Max Score:Needs a restart\r\n"
                                 "90012345 0000FFFF\n"
                                 "#Time 0:00\n"
                                 "D0012345 0001\n"
                                 "80012345 0002\n"
                                 "\n"
                                 "; [ Beta - Caf\xC3\xA9 (Europe) (2001) (Pub (UK)) {SLES-00002} <beta> ]\n"
                                 ":SLES-00002\n"
                                 "#Weapons/Ammo\n"
                                 "80012345-0003\n"
                                 "#Weapons/Ammo\n"
                                 "80012346 0004\n"
                                 "#Go \xE2\x86\x92 Fast\n"
                                 "80012345 0003\n"
                                 "#Bad Op\n"
                                 "A7012345 0003\n"
                                 "#Wild\n"
                                 "800123?? 0003\n";

} // namespace

TEST(CheatExchangeTest, ReadsDuckStationGamesSerialsAndCheats)
{
    // The header remark before the first game starts no game; only the two bracket remarks do.
    const std::vector<SourceGame> games = readDuckStation(kDuckStation);
    ASSERT_EQ(games.size(), 2u);
    // The year, publisher, braced serial list and angle tag are all cut from the bracket remark,
    // leaving only the title and its region.
    EXPECT_EQ(games[0].title, "Alpha (USA)");
    // Both ":" lines before the first cheat are kept in file order, even though the second one is
    // no valid id; refusing it is left to the planner.
    EXPECT_EQ(games[0].serials, (std::vector<std::string> { "SLUS-00001", "SLUS-00001GH" }));
    ASSERT_EQ(games[0].cheats.size(), 3u);
    // The whole cheat is compared: the comment comes after the colon, the trailing '\r' is gone,
    // and the cheat sits on the 7th line of kDuckStation (the header remark, bracket remark, two
    // serial lines, "#Infinite Lives" and its code come first). The two trailing members are
    // empty.
    EXPECT_EQ(games[0].cheats[1], (SourceCheat { "Max Score", "Needs a restart", { "90012345 0000FFFF" }, 7, {}, {} }));
    // A colon followed by a digit is part of the name.
    EXPECT_EQ(games[0].cheats[2].name, "Time 0:00");
    // The conditional D0 line and the 80 line after it both belong to the one cheat, since only a
    // "#" line starts a new one.
    EXPECT_EQ(games[0].cheats[2].codes.size(), 2u);
    // A publisher with parentheses of its own still goes.
    EXPECT_EQ(games[1].title, "Beta - Caf\xC3\xA9 (Europe)");
    // All five of Beta's cheats are read, the bad ones included; the reader refuses nothing.
    EXPECT_EQ(games[1].cheats.size(), 5u);
}

TEST(CheatExchangeTest, NameCommentSplit)
{
    // line is the text placed between the serial line and the code line, so a case can hold a ";
    // name:" remark line before its "#" line.
    struct Case {
        const char* line;
        const char* name;
        const char* comment;
    };
    // As the cases expect, a plain "#" line splits at a colon unless the colon is followed by a
    // digit, lies inside parentheses, is followed by a blank, or is followed by text holding a
    // "\\". A "; name:" remark that matches the start of the "#" line and is followed there by a
    // colon settles the split. "Mode A:B" would otherwise become name "Mode A" and comment "B",
    // and "Boss HP::2 lives" would become "Boss HP" and ":2 lives".
    const Case cases[] = {
        { "#Moon Jump:Hold X", "Moon Jump", "Hold X" },
        { "#Time Always 00:00:00", "Time Always 00:00:00", "" },
        { "#Invincibility (All Missions):Die once first", "Invincibility (All Missions)", "Die once first" },
        { "#Talk (Mode:Hard)", "Talk (Mode:Hard)", "" },
        { "#Cheat Modifier: Level Select", "Cheat Modifier: Level Select", "" },
        { "#Select Cheat\\Level:Pause first", "Select Cheat\\Level", "Pause first" },
        { "#Menu:Options\\Sound", "Menu:Options\\Sound", "" },
        // A name remark on the line before says where the name ends, when the line starts with it.
        { "; name: Mode A:B\n#Mode A:B", "Mode A:B", "" },
        { "; name: Boss HP:\n#Boss HP::2 lives", "Boss HP:", "2 lives" },
        { "; name: Moon\n#Moon Jump:Hold X", "Moon Jump", "Hold X" },
        { "; name: Talk\n\n#Talk:Loud", "Talk", "Loud" },
        { "; name: Other\n#Time 0:00", "Time 0:00", "" },
    };
    // Each case is read as a game of its own, so a name remark from one case can never reach
    // another.
    for (const Case& c : cases) {
        // No bracket remark is given: a ":" line alone is enough to start a game.
        const std::vector<SourceGame> games
            = readDuckStation(std::string(":SLUS-00001\n") + c.line + "\n80012345 0001\n");
        ASSERT_EQ(games.size(), 1u) << c.line;
        ASSERT_EQ(games[0].cheats.size(), 1u) << c.line;
        EXPECT_EQ(games[0].cheats[0].name, c.name) << c.line;
        EXPECT_EQ(games[0].cheats[0].comment, c.comment) << c.line;
    }
}

TEST(CheatExchangeTest, PlansEveryCheatWithItsFate)
{
    // Each serial becomes a planned game of its own, so Alpha's two serials and Beta's one give
    // three games.
    const ImportPlan plan = planDuckStationImport(readDuckStation(kDuckStation), kHoldsLives);
    ASSERT_EQ(plan.games.size(), 3u);

    const PlannedGame& alpha = plan.games[0];
    EXPECT_TRUE(alpha.known);
    ASSERT_EQ(alpha.cheats.size(), 3u);
    // kHoldsLives holds "Infinite Lives" under this key with other codes, so the cheat replaces
    // it.
    EXPECT_EQ(alpha.cheats[0].fate, CheatFate::Replaces);
    // The key is the title from the bracket remark, a '#', and the serial this planned game stands
    // for.
    EXPECT_EQ(alpha.cheats[0].entry.key, "Alpha (USA)#SLUS-00001");
    // A record is a '"' with the description, then the code lines, every line ending in CRLF.
    EXPECT_EQ(alpha.cheats[0].entry.record, "\"Infinite Lives\r\n80012345 0003\r\n");
    // The 90 code carries an eight-digit value, which the record format cannot hold; detail gives
    // the offending line as the file wrote it.
    EXPECT_EQ(alpha.cheats[1].reason, SkipReason::LongCode);
    EXPECT_EQ(alpha.cheats[1].detail, "90012345 0000FFFF");
    // "Time 0:00" is absent from the lookup, so it plans as New.
    EXPECT_EQ(alpha.cheats[2].fate, CheatFate::New);

    // Every cheat of a game whose serial is no id is skipped, whatever else is wrong with it.
    const PlannedGame& gh = plan.games[1];
    // The id is the serial as written, even though it is no valid id.
    EXPECT_EQ(gh.id, "SLUS-00001GH");
    // BadSerial is chosen ahead of the other reasons, which is also why the GH copy of "Max Score"
    // is counted under BadSerial and not under LongCode.
    for (const PlannedCheat& cheat : gh.cheats)
        EXPECT_EQ(cheat.reason, SkipReason::BadSerial) << cheat.name;

    const PlannedGame& beta = plan.games[2];
    // The lookup answers nothing for Beta's keys, so no cheat of Beta can be Replaces.
    EXPECT_FALSE(beta.known);
    ASSERT_EQ(beta.cheats.size(), 5u);
    // Title in Windows-1252, "/" turned into "\", the dash between the halves into a blank; the
    // repeated description gets a number.
    EXPECT_EQ(beta.cheats[0].entry.key, "Beta - Caf\xE9 (Europe)#SLES-00002");
    // The dash in "80012345-0003" comes out as a blank in the record.
    EXPECT_EQ(beta.cheats[0].entry.record, "\"Weapons\\Ammo\r\n80012345 0003\r\n");
    // The second "Weapons/Ammo" would clash with the first in the same game, so it is numbered "
    // (2)" and still plans as New.
    EXPECT_EQ(beta.cheats[1].entry.description, "Weapons\\Ammo (2)");
    EXPECT_EQ(beta.cheats[1].fate, CheatFate::New);
    EXPECT_EQ(beta.cheats[2].reason, SkipReason::NotWindows1252);
    EXPECT_EQ(beta.cheats[3].reason, SkipReason::Opcode);
    // The detail shows the code with its separator removed, as the entry checks see it.
    EXPECT_EQ(beta.cheats[3].detail, "Invalid game shark opcode in 'A70123450003'");
    EXPECT_EQ(beta.cheats[4].reason, SkipReason::EntryCheck);
    // The wild cards are refused by the entry checks, and their message is passed on word for
    // word.
    EXPECT_EQ(beta.cheats[4].detail, "You are using wild cards in the Game Shark code.");

    // Writable are Alpha's "Infinite Lives" and "Time 0:00" and Beta's two "Weapons\\Ammo": 4.
    // With 1 + 3 + 1 + 1 + 1 skipped, that makes 11, which matches the 3 + 3 + 5 cheats planned.
    EXPECT_EQ(plan.writable, 4u);
    EXPECT_EQ(plan.skippedFor(SkipReason::LongCode), 1u);
    EXPECT_EQ(plan.skippedFor(SkipReason::BadSerial), 3u);
    EXPECT_EQ(plan.skippedFor(SkipReason::NotWindows1252), 1u);
    EXPECT_EQ(plan.skippedFor(SkipReason::Opcode), 1u);
    EXPECT_EQ(plan.skippedFor(SkipReason::EntryCheck), 1u);
}

TEST(CheatExchangeTest, ReadsLibretroCheatsForTheSelectedGame)
{
    // The count of 3 bounds the indices read to 0, 1 and 2, so cheat3 is ignored. Lines are
    // matched by index whatever their order: cheat2's desc comes before cheat1's. cheat2 has no
    // code, and the enable lines do not matter to the import.
    const std::string cht = "cheats = 3\n"
                            "\n"
                            "cheat0_desc = \"Infinite Lives\"\n"
                            "cheat0_code = \"80012345 0003+80012347 0001\"\n"
                            "cheat0_enable = false\n"
                            "cheat2_desc = \"Beyond the count\"\n"
                            "cheat1_desc = \"Max \xE2\x82\xAC\"\n"
                            "cheat1_code = \"8001234A0063\"\n"
                            "cheat1_enable = true\n"
                            "cheat3_desc = \"Not counted\"\n"
                            "cheat3_code = \"80012345 0003\"\n";
    // Three cheats come back, cheat2 among them with a name and no codes.
    const std::vector<SourceCheat> cheats = readLibretro(cht);
    ASSERT_EQ(cheats.size(), 3u);
    // "+" between whole codes splits them into separate code lines.
    EXPECT_EQ(cheats[0].codes, (std::vector<std::string> { "80012345 0003", "80012347 0001" }));
    EXPECT_EQ(cheats[2].name, "Beyond the count");

    // A .cht file names no game, so the caller passes the selected title and id, which form the
    // key "Alpha#SLUS-00001" that kHoldsLives knows.
    const ImportPlan plan = planLibretroImport("Alpha", "SLUS-00001", cheats, kHoldsLives);
    ASSERT_EQ(plan.games.size(), 1u);
    const PlannedGame& game = plan.games[0];
    EXPECT_TRUE(game.known);
    EXPECT_EQ(game.cheats[0].fate, CheatFate::Replaces);
    // Both split lines go into the record, so its codes differ from the stored single line and the
    // cheat replaces it.
    EXPECT_EQ(game.cheats[0].entry.record, "\"Infinite Lives\r\n80012345 0003\r\n80012347 0001\r\n");
    // The euro sign has a byte of its own in Windows-1252.
    EXPECT_EQ(game.cheats[1].entry.record, "\"Max \x80\r\n8001234A 0063\r\n");
    // A cheat with no code reaches the entry checks and is refused with their message.
    EXPECT_EQ(game.cheats[2].detail, "You should provide a game shark code.");
}

// The libretro database's PS1 files join address and value with "+" as well as the codes; the
// cores split at blanks, "+" and ":" and take the tokens in pairs.
TEST(CheatExchangeTest, LibretroCodeStringsInEveryForm)
{
    // code is the .cht value, lines the code lines the reader should make of it, and reason the
    // skip reason the plan should give, with None for a writable cheat.
    struct Case {
        const char* code;
        std::vector<std::string> lines;
        SkipReason reason;
    };
    // The tokens of each value pair up into "address value" lines. A token of twelve digits or one
    // holding a dash is taken as a whole line, and any run of blanks, "+" or ":" separates tokens.
    const Case cases[] = {
        { "801AC8C4+004E", { "801AC8C4 004E" }, SkipReason::None },
        { "801AC8C4+004E+800A0000+0001", { "801AC8C4 004E", "800A0000 0001" }, SkipReason::None },
        { "801AC8C4 004E+800A0000 0001", { "801AC8C4 004E", "800A0000 0001" }, SkipReason::None },
        { "801AC8C4 004E+800A0000+0001+D00A0002:0003 + 800A0004  0005",
            { "801AC8C4 004E", "800A0000 0001", "D00A0002 0003", "800A0004 0005" }, SkipReason::None },
        // A token that holds a whole code stands alone.
        { "8001234A0063+80012345-0003", { "8001234A0063", "80012345-0003" }, SkipReason::None },
        { "900A0000+0000FFFF", { "900A0000 0000FFFF" }, SkipReason::LongCode },
        { "800123??+0003", { "800123?? 0003" }, SkipReason::EntryCheck },
        // A broken pair: the address left without a value is refused.
        { "801AC8C4+004E+800A0000", { "801AC8C4 004E", "800A0000" }, SkipReason::EntryCheck },
    };
    // The file is built from the cases themselves, so cheat i holds case i and the count matches
    // the number of cases: 8.
    std::string cht = "cheats = " + std::to_string(std::size(cases)) + "\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cht += "cheat" + std::to_string(i) + "_desc = \"Cheat " + std::to_string(i) + "\"\n";
        cht += "cheat" + std::to_string(i) + "_code = \"" + cases[i].code + "\"\n";
    }
    const std::vector<SourceCheat> cheats = readLibretro(cht);
    ASSERT_EQ(cheats.size(), std::size(cases));
    // With an empty lookup no game is known, so every writable cheat plans as New.
    const ImportPlan plan = planLibretroImport("Alpha", "SLUS-00001", cheats, {});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Code lines are compared as read, before the plan normalizes them: "80012345-0003" keeps
        // its dash here.
        EXPECT_EQ(cheats[i].codes, cases[i].lines) << cases[i].code;
        const PlannedCheat& cheat = plan.games[0].cheats[i];
        EXPECT_EQ(cheat.reason, cases[i].reason) << cases[i].code << ": " << cheat.detail;
    }
    // Case 3 mixes every separator, double blanks included, and still gives four clean lines.
    EXPECT_EQ(plan.games[0].cheats[3].entry.record,
        "\"Cheat 3\r\n801AC8C4 004E\r\n800A0000 0001\r\nD00A0002 0003\r\n800A0004 0005\r\n");
    // The last case, with an address left without a value, fails the hex check.
    EXPECT_EQ(plan.games[0].cheats.back().detail, "The game shark codes should be valid hex codes.");
}

// RetroArch's config reader: the first value of a key wins, a quoted value ends at its next '"',
// and keys are compared exactly.
TEST(CheatExchangeTest, LibretroFileReadAsRetroArchReadsIt)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Each case gives the .cht text and the cheat names read from it, in index order. A "#" after
    // a value starts a comment. A quoted value ends at its next quote, so "Say" is all that is
    // kept. A key in other letter case counts for nothing, so "cheat0_Desc" leaves cheat0
    // nameless, and "Cheats" gives no count and so no cheats at all.
    const Case cases[] = {
        { "cheats = 1\ncheat0_desc = \"First\"\ncheat0_desc = \"Second\"\n", { "First" } },
        { "cheats = 1\ncheats = 2\ncheat0_desc = \"A\"\ncheat1_desc = \"B\"\n", { "A" } },
        { "cheats = 2 # two of them\ncheat0_desc = \"A\"\ncheat1_desc = \"B\"\n", { "A", "B" } },
        { "cheats = 1\ncheat0_desc = \"Lives\" # refills on death\n", { "Lives" } },
        { "cheats = 1\ncheat0_desc = \"Say \"Hi\" Twice\"\n", { "Say" } },
        { "cheats = 1\nCheat0_Desc = \"Mixed\"\ncheat0_desc = \"Lower\"\n", { "Lower" } },
        { "cheats = 1\ncheat0_Desc = \"Mixed\"\n", { "" } },
        { "Cheats = 1\ncheat0_desc = \"A\"\n", {} },
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        // Only the names are collected, so a case can check how many cheats there are as well as
        // what they are called.
        for (const SourceCheat& cheat : readLibretro(c.text))
            names.push_back(cheat.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
    // The same first-wins and comment rules hold for code values: the comment after the first
    // value is dropped, and the second value is ignored.
    const std::vector<SourceCheat> codes = readLibretro("cheats = 1\n"
                                                        "cheat0_code = \"80012345 0003\" # 99 lives\n"
                                                        "cheat0_code = \"80099999 0001\"\n");
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].codes, (std::vector<std::string> { "80012345 0003" }));
}

// Characters that the entry checks refuse only where a stand-in says the same.
TEST(CheatExchangeTest, RefusedCharactersGetStandIns)
{
    struct Case {
        EntryText field;
        const char* utf8;
        const char* bytes;
    };
    // Each case gives the field, the UTF-8 input and the Windows-1252 bytes expected. A grave
    // accent and a tab are replaced in descriptions, and no-break spaces are trimmed only at the
    // ends. In titles '#' is removed, since it divides title from id in a key. Literals are split
    // where a letter that is also a hex digit follows a \x escape, which would otherwise swallow
    // it.
    const Case cases[] = {
        { EntryText::Description, "Don`t Die", "Don't Die" },
        { EntryText::Description, "Don\xC2\xB4t Die", "Don't Die" },
        { EntryText::Description, "Max\tHP", "Max HP" },
        { EntryText::Description, "Ammo #1\xC2\xA0", "Ammo #1" },
        { EntryText::Description, "Caf\xC3\xA9\xC2\xA0 \xC2\xA0", "Caf\xE9" },
        { EntryText::Description,
            "A\xC2\xA0"
            "B",
            "A\xA0"
            "B" },
        { EntryText::Title, "Game #2\t(USA)\xC2\xA0", "Game 2 (USA)" },
        { EntryText::Title, "Rock`n Roll", "Rock`n Roll" },
    };
    // entryText1252 converts to Windows-1252 and applies the field's replacements in one call.
    for (const Case& c : cases)
        EXPECT_EQ(entryText1252(c.utf8, c.field), std::optional<std::string>(c.bytes)) << c.utf8;
    // A character with no Windows-1252 byte makes the whole text fail with nullopt, not a partial
    // result.
    EXPECT_EQ(entryText1252("\xE3\x83\x90", EntryText::Title), std::nullopt);

    // The record gets the stand-ins; the preview keeps the name as the file has it.
    const ImportPlan plan = planDuckStationImport(
        readDuckStation("; [ Hero #2 (USA) ]\n:SLUS-00001\n#Don\xC2\xB4t Die\t\n80012345 0003\n"), {});
    ASSERT_EQ(plan.games.size(), 1u);
    const PlannedCheat& cheat = plan.games[0].cheats[0];
    // The planned game's title stays as the file has it; only the key is changed.
    EXPECT_EQ(plan.games[0].title, "Hero #2 (USA)");
    // The name shown keeps the file's UTF-8 bytes and drops the trailing tab.
    EXPECT_EQ(cheat.name, "Don\xC2\xB4t Die");
    EXPECT_EQ(cheat.fate, CheatFate::New);
    // "Hero #2" loses its '#' in the key, which keeps the "title#id" split unambiguous.
    EXPECT_EQ(cheat.entry.key, "Hero 2 (USA)#SLUS-00001");
    EXPECT_EQ(cheat.entry.record, "\"Don't Die\r\n80012345 0003\r\n");
}

TEST(CheatExchangeTest, TextConversions)
{
    // Two-byte and three-byte sequences map to single bytes, including characters that lie above
    // U+00FF but have a Windows-1252 byte.
    EXPECT_EQ(utf8ToWindows1252("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"), "Caf\xE9 \x80 \x93q\x94");
    EXPECT_EQ(utf8ToWindows1252("\xE3\x83\x90"), std::nullopt); // a katakana letter
    EXPECT_EQ(utf8ToWindows1252("\xC2\x81"), std::nullopt); // a C1 control
    EXPECT_EQ(utf8ToWindows1252("\xC3"), std::nullopt); // cut short
    // Every byte value but zero is gathered to test the round trip through UTF-8.
    std::string every;
    for (int b = 1; b < 256; ++b)
        every += char(b);
    // Every byte but the five undefined ones comes back.
    std::string defined;
    for (const char b : every)
        if (b != '\x81' && b != '\x8D' && b != '\x8F' && b != '\x90' && b != '\x9D')
            defined += b;
    // Converting to UTF-8 and back gives the same bytes, for each defined byte at once.
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(defined)), defined);
}

TEST(CheatExchangeTest, ExportListsWhatTheTargetCannotHold)
{
    // One game holding every kind of record: a cheat with a comment, a wild-card code with a range
    // extension, an '&' list of extensions, a joker record under the byte 0xA7, and a description
    // with a Windows-1252 byte and a group "\\".
    const std::string block = "#Alpha#SLUS-00001\r\n"
                              "\"Infinite Lives\r\n"
                              ".Hold Select\r\n"
                              "80012345 0003\r\n"
                              "\"Select Car\r\n"
                              "800A1234 00??\r\n"
                              "?00-0F\r\n"
                              "&Car Names\r\n"
                              "$00 First car\r\n"
                              "\xA7N Super Speed\r\n"
                              "D0054321 ????\r\n"
                              "80065432 0100\r\n"
                              "\"Caf\xE9\\Max\r\n"
                              "80012346 0004\r\n";
    // An ExportSource pairs a game's key with its block of bytes.
    const ExportResult duck = exportGames({ { "Alpha#SLUS-00001", block } }, ExchangeFormat::DuckStation);
    // The list uses LF ends and UTF-8, shows the serial in braces in the bracket remark and again
    // on a ":" line, and writes a comment after a colon on the "#" line.
    EXPECT_EQ(duck.text,
        "; [ Alpha {SLUS-00001} ]\n:SLUS-00001\n#Infinite Lives:Hold Select\n80012345 "
        "0003\n#Caf\xC3\xA9\\Max\n80012346 "
        "0004\n");
    // Two cheats go out and three are skipped, each with the reason the list format cannot hold
    // it, in block order.
    EXPECT_EQ(duck.written, 2u);
    ASSERT_EQ(duck.skipped.size(), 3u);
    EXPECT_EQ(duck.skipped[0].description, "Select Car");
    EXPECT_EQ(duck.skipped[0].reason, "wild cards with extensions");
    EXPECT_EQ(duck.skipped[1].reason, "list of code extensions");
    EXPECT_EQ(duck.skipped[2].reason, "joker command");

    // A second game shows how several games share one .cht file.
    const ExportResult two = exportGames(
        { { "Alpha#SLUS-00001", block }, { "Beta#SLES-00002", "#Beta#SLES-00002\r\n\"Go\r\n80000000 0001\r\n" } },
        ExchangeFormat::Libretro);
    // Only "Hold Select" is lost in the .cht export; the list carries comments, so nothing is left
    // out there.
    EXPECT_EQ(two.commentsLeft.size(), 1u);
    EXPECT_TRUE(duck.commentsLeft.empty());
    // The count is 3: Alpha's two writable cheats and Beta's one. Each description is prefixed
    // with "title (id)\\" so the games stay apart in one file, and every cheat goes out disabled.
    EXPECT_EQ(two.text,
        "cheats = 3\n\n"
        "cheat0_desc = \"Alpha (SLUS-00001)\\Infinite Lives\"\ncheat0_code = \"80012345 0003\"\ncheat0_enable = "
        "false\n\n"
        "cheat1_desc = \"Alpha (SLUS-00001)\\Caf\xC3\xA9\\Max\"\ncheat1_code = \"80012346 0004\"\ncheat1_enable = "
        "false\n\n"
        "cheat2_desc = \"Beta (SLES-00002)\\Go\"\ncheat2_code = \"80000000 0001\"\ncheat2_enable = false\n");
}

// RetroArch ends a name at its next '"', and DuckStation gives a ":" line with no cheat the cheats of
// the game after it: what the target would misread is changed or left out, and the message says so.
TEST(CheatExchangeTest, ExportAvoidsWhatTheTargetMisreads)
{
    // Alpha has a quote in a description, Empty has no cheats, Wild has only a cheat the list
    // cannot hold, and Beta is plain.
    const std::vector<ExportSource> games = {
        { "Alpha#SLUS-00001",
            "#Alpha#SLUS-00001\r\n\"Say \"Hi\" Twice\r\n80012345 0003\r\n\"Plain\r\n80012346 0004\r\n" },
        { "Empty#SLUS-00002", "#Empty#SLUS-00002\r\n" },
        { "Wild#SLUS-00003", "#Wild#SLUS-00003\r\n\"Any\r\n800123?? 0003\r\n?00-0F\r\n" },
        { "Beta#SLUS-00004", "#Beta#SLUS-00004\r\n\"Go\r\n80000000 0001\r\n" },
    };
    // Only Alpha goes out to the .cht file.
    const ExportResult cht = exportGames({ games[0] }, ExchangeFormat::Libretro);
    EXPECT_NE(cht.text.find("cheat0_desc = \"Say 'Hi' Twice\"\n"), std::string::npos) << cht.text;
    // The count is of cheats changed, not of quotes: one description with two quotes counts as 1.
    EXPECT_EQ(cht.quotesReplaced, 1u);
    EXPECT_EQ(readLibretro(cht.text)[0].name, "Say 'Hi' Twice");
    // The note starts with CRLF so that it can be appended to another message.
    EXPECT_EQ(exportNotes(cht), "\r\n\" was written as ' in the descriptions of 1 cheat: a .cht file cannot hold it.");

    // All four games are exported to the list.
    const ExportResult duck = exportGames(games, ExchangeFormat::DuckStation);
    // A list keeps quotes in names, so none are replaced.
    EXPECT_EQ(duck.quotesReplaced, 0u);
    EXPECT_EQ(duck.text,
        "; [ Alpha {SLUS-00001} ]\n:SLUS-00001\n#Say \"Hi\" Twice\n80012345 0003\n#Plain\n80012346 0004\n\n"
        "; [ Beta {SLUS-00004} ]\n:SLUS-00004\n#Go\n80000000 0001\n");
    // Games with nothing to write are named as "title (id)" and not written, not even their ":"
    // line.
    EXPECT_EQ(duck.gamesLeft, (std::vector<std::string> { "Empty (SLUS-00002)", "Wild (SLUS-00003)" }));
    EXPECT_EQ(exportNotes(duck),
        "\r\n2 games were left out: no cheat of theirs can be written in this format:\r\n"
        "Empty (SLUS-00002)\r\nWild (SLUS-00003)");
    // Reading the list back shows that Beta keeps only its own serial; had Empty's ":SLUS-00002"
    // been written, it would have joined Beta's serials.
    const std::vector<SourceGame> back = readDuckStation(duck.text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].serials, (std::vector<std::string> { "SLUS-00004" }));
}

// What goes out to either format and comes back in is the same records: the game written to a
// database after import holds the same bytes as before.
TEST(CheatExchangeTest, PlainCheatsRoundTrip)
{
    // A block the entry checks accept whole: a Windows-1252 byte in the title, a group name, a
    // comment, a conditional code and the byte 0x80 in a description.
    const std::string block = "#Caf\xE9 Racer#SLES-00002\r\n"
                              "\"Infinite Time\r\n"
                              "80012345 03E7\r\n"
                              "\"Cars\\All Cars\r\n"
                              ".Works in race mode only\r\n"
                              "D0012345 0001\r\n"
                              "800A1234 00FF\r\n"
                              "\"Max \x80\r\n"
                              "30012345 0063\r\n";
    const std::string key = "Caf\xE9 Racer#SLES-00002";
    // The same block goes through both formats, each read back by its own reader.
    for (const ExchangeFormat format : { ExchangeFormat::Libretro, ExchangeFormat::DuckStation }) {
        const ExportResult out = exportGames({ { key, block } }, format);
        // Nothing is skipped, so each cheat of the block comes back.
        ASSERT_TRUE(out.skipped.empty());
        // The .cht path needs the title and id passed in, since the file holds neither.
        const ImportPlan plan = format == ExchangeFormat::Libretro
            ? planLibretroImport("Caf\xE9 Racer", "SLES-00002", readLibretro(out.text), {})
            : planDuckStationImport(readDuckStation(out.text), {});
        ASSERT_EQ(plan.games.size(), 1u);
        // The document starts with another game and its ".end" terminator, so writeCheat has to
        // create Alpha's game.
        Document document;
        document.load("#Other#SLUS-00001\r\n.end\r\n");
        // Each new cheat goes first under the header: written last to first, they keep their order.
        for (auto cheat = plan.games[0].cheats.rbegin(); cheat != plan.games[0].cheats.rend(); ++cheat)
            document.writeCheat(cheat->entry.key, cheat->entry.description, cheat->entry.record);
        // workingCopy then yields the selected game's block, header line included, for a
        // byte-for-byte compare.
        document.selectGame(key);
        const bool libretro = format == ExchangeFormat::Libretro;
        // A .cht file has no place for a comment.
        const std::string expected = libretro ? std::string(block).erase(block.find(".Works"), 26) : block;
        EXPECT_EQ(document.workingCopy(), expected) << (libretro ? "libretro" : "DuckStation");
    }
}

// DuckStation reads only the first group of an id: games that share one go out as one group.
TEST(CheatExchangeTest, ExportGivesGamesThatShareAnIdOneGroup)
{
    // Two discs share SLUS-00001 and Beta stands between them, and both discs have a "Lives".
    const std::vector<ExportSource> games = {
        { "Alpha Disc 1#SLUS-00001",
            "#Alpha Disc 1#SLUS-00001\r\n\"Lives\r\n80012345 0003\r\n\"Lives (2)\r\n80012345 0005\r\n" },
        { "Beta#SLUS-00002", "#Beta#SLUS-00002\r\n\"Go\r\n80000000 0001\r\n" },
        { "Alpha Disc 2#SLUS-00001",
            "#Alpha Disc 2#SLUS-00001\r\n\"Lives\r\n80022345 0003\r\n\"Ammo\r\n80022346 0009\r\n" },
    };
    // Disc 2 is written into Disc 1's group after Disc 1's own cheats, and its "Lives" becomes
    // "Lives (3)" since " (2)" is taken. The group keeps Disc 1's place ahead of Beta.
    const ExportResult out = exportGames(games, ExchangeFormat::DuckStation);
    EXPECT_EQ(out.text,
        "; [ Alpha Disc 1 {SLUS-00001} ]\n:SLUS-00001\n#Lives\n80012345 0003\n#Lives (2)\n80012345 0005\n"
        "#Lives (3)\n80022345 0003\n#Ammo\n80022346 0009\n\n"
        "; [ Beta {SLUS-00002} ]\n:SLUS-00002\n#Go\n80000000 0001\n");
    // Five cheats are written: two of Disc 1, one of Beta and two of Disc 2.
    EXPECT_EQ(out.written, 5u);
    EXPECT_EQ(exportNotes(out),
        "\r\n1 game shares its id with an earlier game: DuckStation reads one group per id, so its cheats were "
        "written into that group, a repeated description with a number (\" (2)\"):\r\n"
        "Alpha Disc 2 (SLUS-00001) into Alpha Disc 1");

    // Read back, the list gives two games, and the merged cheats now carry Disc 1's key.
    const ImportPlan plan = planDuckStationImport(readDuckStation(out.text), {});
    ASSERT_EQ(plan.games.size(), 2u);
    ASSERT_EQ(plan.games[0].cheats.size(), 4u);
    EXPECT_EQ(plan.games[0].cheats[2].entry.key, "Alpha Disc 1#SLUS-00001");
    EXPECT_EQ(plan.games[0].cheats[2].entry.record, "\"Lives (3)\r\n80022345 0003\r\n");
}

// DuckStation sees every name whole on its "#" line; what the line cannot say to the reader here
// goes in a remark before it, which DuckStation skips.
TEST(CheatExchangeTest, ExportKeepsDuckStationNamesWhole)
{
    // The title holds braces, and the records are a name with a colon and a comment, a name ending
    // in "\\", and a comment with a "\\".
    const std::string block = "#Racer {Gold}#SLUS-00001\r\n\"Mode A:B\r\n.C:D\r\n80012345 0001\r\n"
                              "\"Cars\\\r\n80012345 0002\r\n\"Menu\r\n.Options\\Sound\r\n80012345 0003\r\n";
    const ExportResult out = exportGames({ { "Racer {Gold}#SLUS-00001", block } }, ExchangeFormat::DuckStation);
    // Braces in the title would be read as the serial list, so a "; title:" remark follows the
    // bracket remark. "; name:" marks where "Mode A:B" ends on a line that could split at its
    // first colon, and a "\\" in a name or a comment is written as "/".
    EXPECT_EQ(out.text,
        "; [ Racer {Gold} {SLUS-00001} ]\n; title: Racer {Gold}\n:SLUS-00001\n"
        "; name: Mode A:B\n#Mode A:B:C:D\n80012345 0001\n"
        "#Cars/\n80012345 0002\n"
        "#Menu:Options/Sound\n80012345 0003\n");
    // Only the comment's slash is reported. Reading back turns a "/" in a name into "\\" again, so
    // "Cars\\" returns whole, but a comment keeps its "/".
    EXPECT_EQ(exportNotes(out),
        "\r\n\\ was written as / in the comments of 1 cheat: DuckStation would start a group of cheats there.");
}

// Each record goes out to a DuckStation list and a .cht file and is read and planned again: it
// comes back as it was, or changed as the export message says.
TEST(CheatExchangeTest, ExportedRecordsComeBackAsTheMessageSays)
{
    // A nullptr in the last two members means the record comes back unchanged.
    struct Case {
        const char* title;
        const char* record;
        const char* duckStationBack; // the record read back from the list, when it is not the same
        const char* cht; // the record read back from a .cht file, when it is not the same
    };
    const Case cases[] = {
        { "Racer", "\"Cars\\\r\n80012345 0001\r\n", nullptr, nullptr },
        { "Racer", "\"Cars\\Fast\\\r\n.Hold L1\r\n80012345 0001\r\n", nullptr, "\"Cars\\Fast\\\r\n80012345 0001\r\n" },
        { "Racer", "\"Say \"Hi\"\r\n80012345 0001\r\n", nullptr, "\"Say 'Hi'\r\n80012345 0001\r\n" },
        { "Racer", "\"Lives\r\n.2 players only\r\n80012345 0001\r\n", nullptr, "\"Lives\r\n80012345 0001\r\n" },
        { "Racer", "\"Lives\r\n.Menu\\Options\r\n80012345 0001\r\n", "\"Lives\r\n.Menu/Options\r\n80012345 0001\r\n",
            "\"Lives\r\n80012345 0001\r\n" },
        { "Racer", "\"Lives (P1\r\n.Hold\r\n80012345 0001\r\n", nullptr, "\"Lives (P1\r\n80012345 0001\r\n" },
        { "Racer", "\"Mode A:B\r\n80012345 0001\r\n", nullptr, nullptr },
        { "Racer", "\"Mode A:B\r\n.C:D\r\n80012345 0001\r\n", nullptr, "\"Mode A:B\r\n80012345 0001\r\n" },
        { "Racer", "\"Boss HP:\r\n.Hold\r\n80012345 0001\r\n", nullptr, "\"Boss HP:\r\n80012345 0001\r\n" },
        { "Racer", "\"Time 0:00\r\n80012345 0001\r\n", nullptr, nullptr },
        { "Racer {Gold}", "\"Lives\r\n80012345 0001\r\n", nullptr, nullptr },
        { "Racer <Gold>", "\"Lives\r\n80012345 0001\r\n", nullptr, nullptr },
        { "Racer (1998)", "\"Lives\r\n80012345 0001\r\n", nullptr, nullptr },
        { "Racer (1998) (Pub)", "\"Lives\r\n80012345 0001\r\n", nullptr, nullptr },
    };
    // Each case is exported as the only game, with its title and the id SLUS-00001.
    for (const Case& c : cases) {
        const std::string key = std::string(c.title) + "#SLUS-00001";
        const std::vector<ExportSource> source = { { key, "#" + key + "\r\n" + c.record } };
        // where names the case in failure messages.
        const std::string where = key + " " + c.record;

        const ExportResult duck = exportGames(source, ExchangeFormat::DuckStation);
        const ImportPlan fromList = planDuckStationImport(readDuckStation(duck.text), {});
        // Exactly one cheat must survive the list round trip before the record can be compared.
        ASSERT_EQ(fromList.writable, 1u) << where;
        const ComposedEntry& back = fromList.games[0].cheats[0].entry;
        EXPECT_EQ(back.record, c.duckStationBack ? c.duckStationBack : c.record) << where << duck.text;
        // The title must come back whole, whatever parentheses, braces or angle brackets it holds.
        EXPECT_EQ(back.title, c.title) << where << duck.text;
        // The list changes a record exactly when a comment held a "\\", and commentSlashes reports
        // that.
        EXPECT_EQ(duck.commentSlashes > 0, c.duckStationBack != nullptr) << where;

        const ExportResult cht = exportGames(source, ExchangeFormat::Libretro);
        // The .cht round trip is planned with the case's title and id passed in.
        const ImportPlan fromCht = planLibretroImport(c.title, "SLUS-00001", readLibretro(cht.text), {});
        ASSERT_EQ(fromCht.writable, 1u) << where;
        EXPECT_EQ(fromCht.games[0].cheats[0].entry.record, c.cht ? c.cht : c.record) << where;
        // A .cht change must show up as a comment left out or a quote replaced, and nothing may
        // change without one.
        EXPECT_EQ(cht.commentsLeft.size() + cht.quotesReplaced > 0, c.cht != nullptr) << where;
    }
}

// The real list exported whole and read back: every record that passes the entry checks comes
// back the same, but for those of a game merged into the group of its id, and a "\\" in a comment
// comes back as "/".
TEST(CheatExchangeTest, RealListExportReadsBack)
{
    // ZAM_SHARED_DATA_DIR comes from the build; without the file the test is skipped, not failed.
    const std::filesystem::path path = std::filesystem::path(ZAM_SHARED_DATA_DIR) / "real-codelist.inf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is absent";
    Document document;
    document.load(readWholeFile(path));
    std::vector<ExportSource> sources;
    // Every game of the loaded file becomes one export source with its key and raw block.
    for (std::size_t g = 0; g < document.gameCount(); ++g) {
        const GameRef game = document.gameAt(g);
        sources.push_back({ document.key(game), std::string(document.blockBytes(game)) });
    }
    const ExportResult out = exportGames(sources, ExchangeFormat::DuckStation);
    const ImportPlan plan = planDuckStationImport(readDuckStation(out.text), {});
    // Keyed by Windows-1252 key and description, as the plan composes them, so the lookup below
    // can use the source's own bytes.
    std::map<std::pair<std::string, std::string>, std::string> records; // key, description -> record
    for (const PlannedGame& game : plan.games)
        for (const PlannedCheat& cheat : game.cheats)
            if (cheat.fate != CheatFate::Skipped)
                records[{ cheat.entry.key, cheat.entry.description }] = cheat.entry.record;

    // A gamesMerged line such as "Alpha Disc 2 (SLUS-00001) into Alpha Disc 1" is cut just after
    // its ')', which leaves "Alpha Disc 2 (SLUS-00001)".
    std::set<std::string> merged;
    for (const std::string& line : out.gamesMerged)
        merged.insert(line.substr(0, line.find(") into ") + 1));
    // Skipped exports are named in UTF-8 as title#id and description, to match the converted keys
    // below.
    std::set<std::pair<std::string, std::string>> skipped;
    for (const SkippedExport& cheat : out.skipped)
        skipped.insert({ cheat.title + "#" + cheat.id, cheat.description });

    std::size_t same = 0;
    for (const ExportSource& source : sources) {
        const std::string game = windows1252ToUtf8(source.key);
        // The same "title (id)" form that the merge lines use, so that merged games can be left
        // out of the compare.
        const std::string shown = game.substr(0, game.find('#')) + " (" + game.substr(game.find('#') + 1) + ")";
        if (merged.count(shown))
            continue;
        // Every record of the source is decoded and checked the way an import would check it.
        for (const CheatEntry& entry : listCheats(source.block)) {
            const DecodedCheat cheat = decodeCheat(source.block, source.key, entry.description);
            const std::string description = windows1252ToUtf8(entry.description);
            EntryValidation checked = validateEntry(test_support::entryOf(cheat));
            // Only records that were exported and pass the entry checks can be expected back.
            if (skipped.count({ game, description }) || !checked.valid)
                continue;
            // The export writes a comment's "\\" as "/", and the import keeps it, so the expected
            // record takes the same change.
            std::replace(checked.fields.comment.begin(), checked.fields.comment.end(), '\\', '/');
            const auto back = records.find({ source.key, entry.description });
            ASSERT_NE(back, records.end()) << game << " / " << description;
            // The expected record is composed from the checked fields, which the import also
            // composes from.
            EXPECT_EQ(back->second, test_support::composeEntry(cheat.kind, checked.fields))
                << game << " / " << description;
            ++same;
        }
    }
    // The counts are printed to help when the threshold below fails.
    std::cout << same << " of " << out.written << " exported cheats came back the same; " << out.gamesMerged.size()
              << " games merged\n";
    EXPECT_GT(same, 40000u);
}

// The counts below come from the file itself, not from this code:
//   awk over chtdb.txt: runs of ":" lines = 4638 groups, and 20 "; [" titles whose cheats
//   follow with no ":" line at all (their serial lines are remarked out); ":" lines = 5219;
//   ":" lines that are no valid id, grep -vcE '^:S[LC](US|ES|PS|PM)-[0-9]{5}$' = 141;
//   cheats of groups times their valid serials = 64627, of which those with an
//   "XXXXXXXX XXXXXXXX" line = 9915.
TEST(CheatExchangeTest, RealDuckStationList)
{
    const std::filesystem::path path = std::filesystem::path(ZAM_SHARED_DATA_DIR) / "chtdb.txt";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is absent";
    const std::vector<SourceGame> games = readDuckStation(readWholeFile(path));
    // Each run of ":" lines is a game, and so is each titled game whose serial lines are remarked
    // out.
    EXPECT_EQ(games.size(), 4638u + 20u);
    std::size_t serials = 0;
    for (const SourceGame& game : games)
        serials += game.serials.size();
    EXPECT_EQ(serials, 5219u);

    const ImportPlan plan = planDuckStationImport(games, {});
    // A game plans once per serial, and once for each of the 20 games with none.
    EXPECT_EQ(plan.games.size(), 5219u + 20u);
    std::size_t badSerials = 0, validCheats = 0;
    for (const PlannedGame& game : plan.games) {
        // A game counts as bad when its first cheat is refused for its serial; a game without
        // cheats counts as good and adds nothing.
        const bool bad = !game.cheats.empty() && game.cheats.front().reason == SkipReason::BadSerial;
        badSerials += bad;
        validCheats += bad ? 0 : game.cheats.size();
    }
    EXPECT_EQ(badSerials, 141u + 20u);
    EXPECT_EQ(validCheats, 64627u);
    EXPECT_EQ(plan.skippedFor(SkipReason::LongCode), 9915u);
    // Everything that is not skipped is a record the entry checks accept.
    std::size_t skipped = 0;
    // Sums every skip reason counted from index 1.
    for (std::size_t reason = 1; reason < kSkipReasonCount; ++reason)
        skipped += plan.skipped[reason];
    // BadSerial is taken out so that the sum covers only cheats of valid serials, which must all
    // be either writable or skipped for another reason.
    EXPECT_EQ(plan.writable + skipped - plan.skippedFor(SkipReason::BadSerial), validCheats);
    EXPECT_GT(plan.writable, 40000u);
    // Prints each reason's count to show the spread in the test output.
    for (std::size_t reason = 1; reason < kSkipReasonCount; ++reason)
        std::cout << skipReasonText(SkipReason(reason)) << ": " << plan.skipped[reason] << "\n";
}

namespace {

// A file of DuckStation's cheat database, one per disc id.
const char* const kDatabaseFile = "# Crash Team Racing (USA)\n"
                                  "; second remark\n"
                                  "\n"
                                  "[Infinite Wumpa Fruit]\n"
                                  "Type = Gameshark\n"
                                  "Activation = EndFrame\n"
                                  "Author = Someone\n"
                                  "Description = Keeps ten fruit\n"
                                  "80012345 000A\n"
                                  "\n"
                                  "[Characters\\Select Character]\n"
                                  "Type = Gameshark\n"
                                  "Option = Crash:0\n"
                                  "Option = Cortex: Evil:1\n"
                                  "Option = Tiny:0x0C\n"
                                  "; a remark inside a section\n"
                                  "8009C6E4 00??\n"
                                  "[Speed]\n"
                                  "Type = Gameshark\n"
                                  "OptionRange = 1:200\n"
                                  "800A0000 00??\n"
                                  "[Both Players]\n"
                                  "Type = Gameshark\n"
                                  "Option = Low:1\n"
                                  "Option = High:255\n"
                                  "800B0000 00??\n"
                                  "800B0002 00??\n"
                                  "[Too Big]\n"
                                  "Type = Gameshark\n"
                                  "Option = Max:300\n"
                                  "800C0000 00??\n"
                                  "[Range On Two Lines]\n"
                                  "Type = Gameshark\n"
                                  "OptionRange = 0:9\n"
                                  "800D0000 000?\n"
                                  "800D0002 000?\n"
                                  "[No Wild Card]\n"
                                  "Type = Gameshark\n"
                                  "Option = One:1\n"
                                  "800E0000 0001\n"
                                  "[Patch It]\n"
                                  "Type = Patch\n"
                                  "patch=1,EE,00100000,word,00000000\n";

// What DuckStation saves for a game: the PCSXR form.
const char* const kSavedFile = "[*Infinite Health]\r\n"
                               "Type = Gameshark\r\n"
                               "Enabled = 1\r\n"
                               "80011111 00FF\r\n"
                               "\r\n"
                               "[Weapons/Sword]\r\n"
                               "Type = Gameshark\r\n"
                               "Enabled = 0\r\n"
                               "80022222 0001\r\n"
                               "80022224 0002\r\n";

} // namespace

TEST(CheatExchangeTest, DuckStationGameFilesAreKnownByContentAndName)
{
    // Both the database form and the saved form are told apart by their bracketed sections and key
    // lines.
    EXPECT_TRUE(isDuckStationGameFile(kDatabaseFile));
    EXPECT_TRUE(isDuckStationGameFile(kSavedFile));
    // A bracket inside a quoted .cht value is not a section.
    EXPECT_FALSE(isDuckStationGameFile("cheats = 1\ncheat0_desc = \"[Hi]\"\ncheat0_code = \"80000000 0001\"\n"));
    // A .cht count line makes the file a .cht, even with a bracketed line after it.
    EXPECT_FALSE(isDuckStationGameFile("cheats = 0\n[Stray]\n"));
    EXPECT_FALSE(isDuckStationGameFile(kDuckStation));

    struct Case {
        const char* name;
        const char* id;
    };
    // The id is read from the start of the name, in capitals, optionally followed by "_" and
    // sixteen hex digits. The folder and the extension's case do not matter; any other name gives
    // an empty id.
    const Case cases[] = {
        { "SLUS-01193.cht", "SLUS-01193" },
        { "slus-01193_0123456789abcdef.cht", "SLUS-01193" },
        { "/cheats/SCES-00344_0123456789ABCDEF.CHT", "SCES-00344" },
        { "SLKA-25001.cht", "SLKA-25001" },
        { "SLUS-01193_0123.cht", "" },
        { "SLUS-01193 (1).cht", "" },
        { "My Cheats.cht", "" },
        { "-01193.cht", "" },
    };
    // Compared with c.id, an empty string means no id was found.
    for (const Case& c : cases)
        EXPECT_EQ(discIdFromFileName(c.name), c.id) << c.name;
}

TEST(CheatExchangeTest, ReadsDuckStationDatabaseFiles)
{
    // The id comes from the file name, since the database form keeps no serial in its text.
    const SourceGame game = readDuckStationGameFile(kDatabaseFile, "SLUS-01193_0123456789ABCDEF.cht");
    // The first "# " line of the file gives the title.
    EXPECT_EQ(game.title, "Crash Team Racing (USA)");
    EXPECT_EQ(game.serials, (std::vector<std::string> { "SLUS-01193" }));
    // Every bracketed section is a cheat, the patch one and the ones the checks will refuse
    // included.
    ASSERT_EQ(game.cheats.size(), 8u);
    // "Description =" becomes the comment; the Type, Activation and Author lines are dropped.
    EXPECT_EQ(game.cheats[0].comment, "Keeps ten fruit");
    EXPECT_EQ(game.cheats[0].codes, (std::vector<std::string> { "80012345 000A" }));
    // The section starts on the 4th line of kDatabaseFile, after the title, a remark and a blank
    // line.
    EXPECT_EQ(game.cheats[0].line, 4u);
    EXPECT_EQ(game.cheats[1].name, "Characters\\Select Character");
    EXPECT_EQ(game.cheats[1].codes, (std::vector<std::string> { "8009C6E4 00??" }));
    // Each Option becomes a "$" extension holding its value in as many hex digits as the code has
    // wild cards, here two: 0 gives "$00" and 0x0C gives "$0C". The name is what comes before the
    // last colon, so "Cortex: Evil" keeps its own.
    EXPECT_EQ(game.cheats[1].extensions, (std::vector<std::string> { "$00 Crash", "$01 Cortex: Evil", "$0C Tiny" }));
    // OptionRange 1:200 becomes the range extension "?01-C8", since 200 is 0xC8.
    EXPECT_EQ(game.cheats[2].extensions, (std::vector<std::string> { "?01-C8" }));
    // Every line with wild cards takes the whole value.
    EXPECT_EQ(game.cheats[3].extensions, (std::vector<std::string> { "$0101 Low", "$FFFF High" }));
    // Options over two wild-card lines repeat the value once per line: 1 gives "$0101" and 255
    // gives "$FFFF". A range over two lines is not carried; the cheat keeps the line it could not
    // carry.
    EXPECT_EQ(game.cheats[5].notCarried, "OptionRange = 0:9");
    EXPECT_EQ(game.cheats[7].notCarried, "Type = Patch");

    const ImportPlan plan = planDuckStationImport({ game }, {});
    ASSERT_EQ(plan.games.size(), 1u);
    const std::vector<PlannedCheat>& cheats = plan.games[0].cheats;
    EXPECT_EQ(cheats[0].entry.key, "Crash Team Racing (USA)#SLUS-01193");
    // The comment goes on a '.' line right after the description.
    EXPECT_EQ(cheats[0].entry.record, "\"Infinite Wumpa Fruit\r\n.Keeps ten fruit\r\n80012345 000A\r\n");
    EXPECT_EQ(cheats[1].entry.record,
        "\"Characters\\Select Character\r\n8009C6E4 00??\r\n$00 Crash\r\n$01 Cortex: Evil\r\n$0C Tiny\r\n");
    EXPECT_EQ(cheats[2].entry.record, "\"Speed\r\n800A0000 00??\r\n?01-C8\r\n");
    EXPECT_EQ(
        cheats[3].entry.record, "\"Both Players\r\n800B0000 00??\r\n800B0002 00??\r\n$0101 Low\r\n$FFFF High\r\n");
    // A value too wide for its wild cards, or values without wild cards, are what the entry checks refuse.
    EXPECT_EQ(cheats[4].reason, SkipReason::EntryCheck);
    // 300 is 0x12C, three digits for two wild cards, so the entry checks refuse the cheat.
    EXPECT_EQ(cheats[4].detail,
        "The code extension '$12C Max' does not match with the number of wild cards in the Game Shark code.");
    EXPECT_EQ(cheats[5].reason, SkipReason::NotCarried);
    // Without wild cards the value is written in one digit, which the checks refuse as well.
    EXPECT_EQ(cheats[6].detail,
        "The code extension '$1 One' does not match with the number of wild cards in the Game Shark code.");
    EXPECT_EQ(cheats[7].reason, SkipReason::NotCarried);
    // The patch section's type line is both the reason it is not carried and its detail.
    EXPECT_EQ(cheats[7].detail, "Type = Patch");
    // The four writable cheats are the first four; 4 and 6 fail the checks, and 5 and 7 are not
    // carried.
    EXPECT_EQ(plan.writable, 4u);

    // The title after the id, a file without a title and an id the entry checks refuse.
    EXPECT_EQ(
        readDuckStationGameFile("; SLUS-01193 - Crash Team Racing (USA)\n[A]\n80000000 0001\n", "SLUS-01193.cht").title,
        "Crash Team Racing (USA)");
    // A "#" line after the first section is no title.
    EXPECT_EQ(readDuckStationGameFile("[A]\n# not a title\n80000000 0001\n", "SLUS-01193.cht").title, "");
    // A title after "##" has no blank in front, which would make a game of its own.
    const SourceGame hashes = readDuckStationGameFile("## Crash Team Racing\n[A]\n80000000 0001\n", "SLUS-01193.cht");
    // The title after "##" is taken without the leading '#'.
    EXPECT_EQ(hashes.title, "Crash Team Racing");
    EXPECT_EQ(planDuckStationImport({ hashes }, {}).games[0].cheats[0].entry.key, "Crash Team Racing#SLUS-01193");
    // entryText1252 drops a leading "# " from a title, which would otherwise start the key with a
    // '#'.
    EXPECT_EQ(entryText1252("# Racer", EntryText::Title), "Racer");
    // The file name gives the SLKA id, but the planner does not accept it as an id.
    const ImportPlan korean
        = planDuckStationImport({ readDuckStationGameFile("# Game\n[A]\n80000000 0001\n", "SLKA-25001.cht") }, {});
    EXPECT_EQ(korean.games[0].cheats[0].reason, SkipReason::BadSerial);
}

TEST(CheatExchangeTest, ReadsWhatDuckStationSavesForAGame)
{
    // The file name carries no id, so there is no serial; the saved form has no title line either.
    const SourceGame game = readDuckStationGameFile(kSavedFile, "My Cheats.cht");
    EXPECT_TRUE(game.serials.empty());
    EXPECT_EQ(game.title, "");
    // With no id of its own, the file is planned against the selected game, as a .cht would be.
    const ImportPlan plan = planLibretroImport("Alpha", "SLUS-00001", game.cheats, {});
    const std::vector<PlannedCheat>& cheats = plan.games[0].cheats;
    ASSERT_EQ(cheats.size(), 2u);
    // The leading '*' of "[*Infinite Health]" is not part of the name, and "Enabled" lines are not
    // carried.
    EXPECT_EQ(cheats[0].name, "Infinite Health");
    EXPECT_EQ(cheats[0].entry.record, "\"Infinite Health\r\n80011111 00FF\r\n");
    // The "/" in the section name becomes "\\" in the record.
    EXPECT_EQ(cheats[1].entry.record, "\"Weapons\\Sword\r\n80022222 0001\r\n80022224 0002\r\n");
}

namespace {

// A database of two games: Alpha, and Gamma under the id that a file's "Alpha (Europe)" also has.
DatabaseLookup lookupOf(const std::string& database)
{
    // Shared ownership lets both returned lambdas use the one Document after lookupOf returns.
    auto text = std::make_shared<Document>();
    text->load(database);
    return {
        [text](const std::string& key) -> std::optional<std::vector<DecodedCheat>> {
            // findGame matches the full key; a game missing from the database answers nullopt.
            const GameRef game = text->findGame(key);
            if (!game.valid())
                return std::nullopt;
            // Each record of the found game's block is decoded for the planner to compare against.
            return decodeRecords(text->blockBytes(game));
        },
        [text](const std::string& id) {
            // The id lookup returns the key of a game with that id, or an empty string when there
            // is none.
            const GameRef game = text->findGameWithId(id);
            return game.valid() ? text->key(game) : std::string();
        },
    };
}

// Alpha holds a cheat with a comment, one whose comment the tests change and one whose codes they
// change; Gamma holds "Lives" under SLES-00003. The ".end" line closes the database.
const std::string kTwoGames = "#Alpha#SLUS-00001\r\n"
                              "\"Same\r\n.Note\r\n80000001 0001\r\n"
                              "\"Other Comment\r\n.Old\r\n80000002 0002\r\n"
                              "\"Other Codes\r\n80000003 0003\r\n"
                              "#Gamma#SLES-00003\r\n\"Lives\r\n80000004 0004\r\n.end\r\n";

// Collects the fates in plan order, so that a whole game can be compared in one line.
std::vector<CheatFate> fatesOf(const std::vector<PlannedCheat>& cheats)
{
    std::vector<CheatFate> fates;
    for (const PlannedCheat& cheat : cheats)
        fates.push_back(cheat.fate);
    return fates;
}

// Builds one pick per cheat of every game, each with the same into-same-id flag and merge choice.
std::vector<PlanPick> pickAll(
    const ImportPlan& plan, bool intoSameId = false, MergeChoice choice = MergeChoice::TakeTheirs)
{
    std::vector<PlanPick> picks;
    for (std::size_t g = 0; g < plan.games.size(); ++g)
        for (std::size_t c = 0; c < plan.games[g].cheats.size(); ++c)
            picks.push_back({ g, c, intoSameId, choice });
    return picks;
}

} // namespace

// The same description, code lines and comment is no change: nothing to write, and a game all of
// whose cheats are so is not written either. Code lines compare as address and value, whatever
// their letter case and blanks.
TEST(CheatExchangeTest, ImportTellsUnchangedFromReplaced)
{
    // The file's "Same" matches the stored cheat in codes and comment, "Other Comment" differs
    // only in comment, "Other Codes" only in its value, and "Fresh" is new.
    const ImportPlan plan = planDuckStationImport(readDuckStation("; [ Alpha {SLUS-00001} ]\n:SLUS-00001\n"
                                                                  "#Same:Note\n80000001 0001\n"
                                                                  "#Other Comment:New\n80000002 0002\n"
                                                                  "#Other Codes\n80000003 0004\n"
                                                                  "#Fresh\n80000005 0005\n"),
        lookupOf(kTwoGames));
    ASSERT_EQ(plan.games.size(), 1u);
    EXPECT_EQ(fatesOf(plan.games[0].cheats),
        (std::vector { CheatFate::Unchanged, CheatFate::Replaces, CheatFate::Replaces, CheatFate::New }));
    // Three cheats are writable: the two replacements and "Fresh"; "Same" is counted apart as
    // unchanged.
    EXPECT_EQ(plan.writable, 3u);
    EXPECT_EQ(plan.unchanged, 1u);

    // A cheat of a name the database holds otherwise offers the choice a merge offers.
    EXPECT_TRUE(plan.games[0].cheats[1].offersChoice());
    // Keeping both writes the imported cheat under the next free number.
    EXPECT_EQ(plan.games[0].cheats[2].bothRecord, "\"Other Codes (2)\r\n80000003 0004\r\n");
    struct Case {
        MergeChoice choice;
        std::vector<std::string> written;
        std::size_t newCheats, replaced;
    };
    // KeepMine drops both replacements, TakeTheirs writes them over the stored cheats, and
    // KeepBoth writes them as new "(2)" cheats, giving 1, 2 or 3 new cheats.
    const Case cases[] = {
        { MergeChoice::KeepMine, { "Fresh" }, 1, 0 },
        { MergeChoice::TakeTheirs, { "Other Comment", "Other Codes", "Fresh" }, 1, 2 },
        { MergeChoice::KeepBoth, { "Other Comment (2)", "Other Codes (2)", "Fresh" }, 3, 0 },
    };
    for (const Case& c : cases) {
        // Every choice still writes into the one known game, so newGames stays 0.
        const ImportWrites writes = importWrites(plan, pickAll(plan, false, c.choice));
        ASSERT_EQ(writes.games.size(), 1u);
        EXPECT_EQ(writes.games[0].descriptions, c.written);
        EXPECT_EQ(writes.newGames, 0u);
        EXPECT_EQ(writes.newCheats, c.newCheats);
        EXPECT_EQ(writes.replacedCheats, c.replaced);
    }

    // A file whose only cheat is unchanged leaves its game with nothing to write.
    const ImportPlan again = planDuckStationImport(
        readDuckStation("; [ Alpha {SLUS-00001} ]\n:SLUS-00001\n#Same:Note\n80000001 0001\n"), lookupOf(kTwoGames));
    EXPECT_FALSE(again.games[0].anyWritable());
    // A game with no writable cheat gives no write at all, not an empty one.
    EXPECT_TRUE(importWrites(again, pickAll(again)).games.empty());
}

// A game the database lacks under an id that another title has is offered to that title: the
// cheats are planned against its records too, and written there when asked.
TEST(CheatExchangeTest, NewGameUnderAnIdTheDatabaseHas)
{
    // "Gamma (Europe)" is absent by key, but its id SLES-00003 is Gamma's.
    const ImportPlan plan = planDuckStationImport(readDuckStation("; [ Gamma (Europe) {SLES-00003} ]\n:SLES-00003\n"
                                                                  "#Lives\n80000004 0004\n#More\n80000006 0006\n"),
        lookupOf(kTwoGames));
    const PlannedGame& game = plan.games[0];
    EXPECT_FALSE(game.known);
    // sameIdTitle is the title part of the key that the id lookup gave back.
    EXPECT_EQ(game.sameIdTitle, "Gamma");
    EXPECT_EQ(fatesOf(game.cheats), (std::vector { CheatFate::New, CheatFate::New }));
    // Planned against Gamma's records, "Lives" matches the stored one and only "More" is new.
    EXPECT_EQ(fatesOf(game.intoSameId), (std::vector { CheatFate::Unchanged, CheatFate::New }));
    EXPECT_EQ(game.intoSameId[1].entry.key, "Gamma#SLES-00003");

    // Without the flag, the game is written as a new game under its own key.
    const ImportWrites apart = importWrites(plan, pickAll(plan));
    EXPECT_EQ(apart.newGames, 1u);
    EXPECT_EQ(apart.games[0].key, "Gamma (Europe)#SLES-00003");
    // With the flag set on every pick, the cheats go into Gamma and only "More" is written.
    std::vector<PlanPick> into = pickAll(plan, true);
    const ImportWrites together = importWrites(plan, into);
    EXPECT_EQ(together.newGames, 0u);
    ASSERT_EQ(together.games.size(), 1u);
    EXPECT_EQ(together.games[0].key, "Gamma#SLES-00003");
    EXPECT_EQ(together.games[0].descriptions, (std::vector<std::string> { "More" }));

    // The offer takes no name from the game's own cheats in the same file, until it is taken up.
    const ImportPlan both = planDuckStationImport(readDuckStation("; [ Gamma (Europe) {SLES-00003} ]\n:SLES-00003\n"
                                                                  "#More\n80000006 0006\n"
                                                                  "; [ Gamma {SLES-00003} ]\n:SLES-00003\n"
                                                                  "#More\n80000007 0007\n"),
        lookupOf(kTwoGames));
    // The second game is Gamma itself, by its key.
    ASSERT_EQ(both.games.size(), 2u);
    EXPECT_EQ(both.games[1].cheats[0].entry.description, "More");
    // The first game's cheat goes into Gamma by id, and the second game's cheat goes there by its
    // own key. The picks' last member keeps its default.
    const ImportWrites merged = importWrites(both, { { 0, 0, true }, { 1, 0 } });
    ASSERT_EQ(merged.games.size(), 1u);
    // Both land in one game, so the second "More" is numbered at write time.
    EXPECT_EQ(merged.games[0].descriptions, (std::vector<std::string> { "More", "More (2)" }));
    EXPECT_EQ(merged.games[0].records[1], "\"More (2)\r\n80000007 0007\r\n");
    // Both writes count as new cheats, as neither replaces a stored one.
    EXPECT_EQ(merged.newCheats, 2u);
}

// UTF-8 that was read as Latin-1 and encoded again is read back; anything else stays as it is.
TEST(CheatExchangeTest, RepairsDoubleEncodedUtf8Only)
{
    struct Case {
        const char* text;
        std::optional<std::string> repaired;
    };
    // Each case gives the text and its repair, or nullopt where none applies. A repair is given
    // only when the text, read back as Windows-1252, gives valid UTF-8 that differs from it.
    // Literals are split where a hex letter follows an escape.
    const Case cases[] = {
        { "Ter\xC3\x83\xC2\xA4s", "Ter\xC3\xA4s" }, // TerÃ¤s
        { "Caf\xC3\x83\xC2\xA9 \xC3\x83\xC2\x9C"
          "ber",
            "Caf\xC3\xA9 \xC3\x9C"
            "ber" },
        { "Ter\xC3\xA4s", std::nullopt }, // already right: its repair is no UTF-8
        { "Plain ASCII", std::nullopt }, { "\xC3\x82\xC2\xA9 1998", "\xC2\xA9 1998" }, // Â© -> ©
        { "\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2", "\xE2\x80\x99" }, // â€™ -> '
        { "Go \xE2\x86\x92 Fast", std::nullopt }, // an arrow: no character of Windows-1252
        { "\xC3\x84\xC2\x80", std::nullopt }, // Ä + U+0080 -> U+0100, which Windows-1252 lacks
        { "\xC3\x83", std::nullopt }, // a lone Ã
        // Read as Windows-1252 rather than Latin-1: "Ãˆ" is È, "ÃŸ" is ß.
        { "\xC3\x83\xCB\x86 Qui", "\xC3\x88 Qui" },
        { "gro\xC3\x83\xC5\xB8"
          "es",
            "gro\xC3\x9F"
            "es" },
        { "\xE2\x82\xAC", std::nullopt }, // the euro sign alone: 0x80 is no UTF-8
    };
    // An optional compare checks both that a repair is given and which text it is.
    for (const Case& c : cases)
        EXPECT_EQ(repairDoubleEncoding(c.text), c.repaired) << c.text;

    // The doubly encoded title is repaired before it becomes a key.
    const ImportPlan plan = planDuckStationImport(
        readDuckStation("; [ Ter\xC3\x83\xC2\xA4s {SLES-00009} ]\n:SLES-00009\n#Go\n80000001 0001\n"), {});
    // The repaired title then goes to Windows-1252 in the key as a single byte.
    EXPECT_EQ(plan.games[0].cheats[0].entry.key, "Ter\xE4s#SLES-00009");
    // plan.repaired counts the one title that was repaired.
    EXPECT_EQ(plan.repaired, 1u);
}

TEST(CheatExchangeTest, NormalizedCodes)
{
    // Leading and trailing blanks and tabs go, runs inside a line become one blank, hex letters
    // are raised to capitals, blank lines are dropped and every line ends in CRLF.
    EXPECT_EQ(normalizedCodes("  80000001\t 00ff \r\n\r\n d0000002 0001\n  \n"), "80000001 00FF\r\nD0000002 0001\r\n");
    // An empty input stays empty rather than gaining a CRLF.
    EXPECT_EQ(normalizedCodes(""), "");
}

// A merge compares code lines under any name, offers a choice for a name the database holds under
// other codes, shows what the file repeats once, and carries another database's records as they
// stand.
TEST(CheatExchangeTest, MergePlansByCodes)
{
    // Against kTwoGames' Alpha: "Renamed" carries Same's codes, "Other Codes" another value and is
    // repeated, and "Levels", "Wild" and the joker record are kinds an export refuses but a merge
    // carries. "Bad" holds no valid code, and Delta is a game the database lacks.
    const std::string other = "#Alpha#SLUS-00001\r\n"
                              "\"Renamed\r\n80000001 0001\r\n" // Same's codes
                              "\"Other Codes\r\n80000003 0099\r\n"
                              "\"Other Codes\r\n80000003 0099\r\n" // repeated: shown once
                              "&Levels\r\n$01 One\r\n$02 Two\r\n"
                              "\"Wild\r\n.pick one\r\n800A0000 00??\r\n?00-0F\r\n"
                              "\247N Joker\r\nD0054321 ????\r\n80065432 0100\r\n"
                              "\"Bad\r\nZZ\r\n"
                              "#Delta#SLUS-00009\r\n\"Go\r\n80000009 0009\r\n.end\r\n";
    // A database merge takes the other database's raw text, not read games.
    const ImportPlan plan = planDatabaseMerge(other, lookupOf(kTwoGames));
    ASSERT_EQ(plan.games.size(), 2u);
    const PlannedGame& alpha = plan.games[0];
    EXPECT_TRUE(alpha.known);
    // Six fates for seven records: the repeated "Other Codes" is shown once.
    EXPECT_EQ(fatesOf(alpha.cheats),
        (std::vector { CheatFate::SameCheat, CheatFate::DifferentCodes, CheatFate::New, CheatFate::New, CheatFate::New,
            CheatFate::Skipped }));
    // For a cheat found under another name, detail gives the name the database holds it under.
    EXPECT_EQ(alpha.cheats[0].detail, "Same");
    EXPECT_EQ(alpha.cheats[1].bothDescription, "Other Codes (2)");
    EXPECT_EQ(alpha.cheats[1].bothRecord, "\"Other Codes (2)\r\n80000003 0099\r\n");
    // Records other than '"' cheats are carried byte for byte.
    EXPECT_EQ(alpha.cheats[2].entry.record, "&Levels\r\n$01 One\r\n$02 Two\r\n");
    EXPECT_EQ(alpha.cheats[3].entry.record, "\"Wild\r\n.pick one\r\n800A0000 00??\r\n?00-0F\r\n");
    EXPECT_EQ(alpha.cheats[4].entry.record, "\247N Joker\r\nD0054321 ????\r\n80065432 0100\r\n");
    EXPECT_EQ(plan.duplicates, 1u);
    EXPECT_FALSE(plan.games[1].known);

    struct Case {
        MergeChoice choice;
        std::vector<std::string> alphaWrites;
        std::size_t newCheats, replaced;
    };
    // KeepMine writes Alpha's three new records; with Delta's "Go" that makes 4 new cheats.
    // TakeTheirs also replaces "Other Codes", and KeepBoth writes it as a fifth new cheat.
    const Case cases[] = {
        { MergeChoice::KeepMine, { "Levels", "Wild", "Joker" }, 4, 0 },
        { MergeChoice::TakeTheirs, { "Other Codes", "Levels", "Wild", "Joker" }, 4, 1 },
        { MergeChoice::KeepBoth, { "Other Codes (2)", "Levels", "Wild", "Joker" }, 5, 0 },
    };
    for (const Case& c : cases) {
        const ImportWrites writes = importWrites(plan, pickAll(plan, false, c.choice));
        // Delta is written as a new game in every case, so there are always two game writes.
        ASSERT_EQ(writes.games.size(), 2u);
        EXPECT_EQ(writes.games[0].descriptions, c.alphaWrites);
        EXPECT_EQ(writes.newCheats, c.newCheats);
        EXPECT_EQ(writes.replacedCheats, c.replaced);
        EXPECT_EQ(writes.newGames, 1u);
    }
}

// A DuckStation list merges the same way: the same codes under another name are the same cheat.
TEST(CheatExchangeTest, MergesADuckStationList)
{
    // "Again" carries the codes that the database holds as "Other Comment", and it is repeated.
    const ImportPlan plan = planDuckStationMerge(readDuckStation("; [ Alpha {SLUS-00001} ]\n:SLUS-00001\n"
                                                                 "#Again\n80000002 0002\n"
                                                                 "#Other Codes\n80000003 0004\n"
                                                                 "#Again\n80000002 0002\n"),
        lookupOf(kTwoGames));
    // The repeat of "Again" is counted as a duplicate, not planned a second time.
    EXPECT_EQ(fatesOf(plan.games[0].cheats), (std::vector { CheatFate::SameCheat, CheatFate::DifferentCodes }));
    EXPECT_EQ(plan.games[0].cheats[0].detail, "Other Comment");
    EXPECT_EQ(plan.duplicates, 1u);
}

namespace {

// Merges another database into the document as the window does, every cheat picked.
ImportWrites mergeInto(Document& document, const std::string& other)
{
    // The document is merged with itself as the lookup, as the window does.
    const ImportPlan plan = planDatabaseMerge(other, documentLookup(document));
    const ImportWrites writes = importWrites(plan, pickAll(plan));
    // Writes the picked records into the document, so that a later plan sees them.
    writeImport(document, writes);
    return writes;
}

} // namespace

// Lines before a game's first cheat belong to no cheat: a new cheat goes in front of the first
// cheat, so that the merge writes what it planned, and a second merge finds nothing new.
TEST(CheatExchangeTest, MergeLeavesLinesBeforeTheFirstCheatAlone)
{
    // Alpha has a note and a code line before its first cheat; Beta has only a note.
    const std::string database = "#Alpha#SLUS-00001\r\n.game note\r\n80000009 0009\r\n\"Old\r\n80000001 0001\r\n"
                                 "#Beta#SLUS-00002\r\n.only a note\r\n.end\r\n";
    const std::string other = "#Alpha#SLUS-00001\r\n\"New\r\n80000002 0002\r\n"
                              "#Beta#SLUS-00002\r\n\"Go\r\n80000003 0003\r\n.end\r\n";
    Document document;
    document.load(database);
    const ImportPlan plan = planDatabaseMerge(other, documentLookup(document));
    ASSERT_EQ(plan.games.size(), 2u);
    // The plan composes only the new record, without Alpha's leading lines.
    EXPECT_EQ(plan.games[0].cheats[0].entry.record, "\"New\r\n80000002 0002\r\n");

    const ImportWrites writes = mergeInto(document, other);
    EXPECT_EQ(writes.newCheats, 2u);
    // "New" goes after Alpha's leading lines and in front of "Old", and "Go" goes after Beta's
    // note, so neither leading block is absorbed by a cheat.
    EXPECT_EQ(document.flatText(),
        "#Alpha#SLUS-00001\r\n.game note\r\n80000009 0009\r\n\"New\r\n80000002 0002\r\n\"Old\r\n80000001 0001\r\n"
        "#Beta#SLUS-00002\r\n.only a note\r\n\"Go\r\n80000003 0003\r\n.end\r\n");
    // Reading "New" back gives just its own codes, none of Alpha's leading code line.
    EXPECT_EQ(decodeCheat(document.flatText(), "Alpha#SLUS-00001", "New").codes, "80000002 0002\r\n");

    const ImportPlan again = planDatabaseMerge(other, documentLookup(document));
    EXPECT_EQ(again.writable, 0u);
    // A second merge finds "New" with the same codes and writes nothing.
    EXPECT_EQ(fatesOf(again.games[0].cheats), std::vector { CheatFate::SameCheat });
}

// A database merged into itself finds every game and cheat again, a title that starts with a
// blank and an id in small letters included: the keys compare as the database holds them.
TEST(CheatExchangeTest, MergeIntoItselfAddsNothing)
{
    // The title starts with a blank and the second id is in small letters; neither is changed when
    // the keys are compared.
    const std::string database = "# Some Game (USA)#SLUS-01193\r\n\"Lives\r\n80000001 0001\r\n"
                                 "#Other#slus-00002\r\n\"Time\r\n80000002 0002\r\n.end\r\n";
    Document document;
    document.load(database);
    const ImportPlan plan = planDatabaseMerge(database, documentLookup(document));
    ASSERT_EQ(plan.games.size(), 2u);
    EXPECT_TRUE(plan.games[0].known);
    EXPECT_TRUE(plan.games[1].known);
    EXPECT_EQ(plan.writable, 0u);
    // A merge into itself plans no write, so the document keeps every byte.
    EXPECT_TRUE(mergeInto(document, database).games.empty());
    EXPECT_EQ(document.flatText(), database);
}

// A cheat without a name, or with a DuckStation name that ends in "\\" (DuckStation's name is what
// follows the last "\\", here nothing), is skipped and says why.
TEST(CheatExchangeTest, CheatsWithoutANameAreSkipped)
{
    // A bare "#" line, a name ending in "\\" and a group with a name.
    const ImportPlan list = planDuckStationImport(readDuckStation("; [ Alpha {SLUS-00001} ]\n:SLUS-00001\n"
                                                                  "#\n80000001 0001\n"
                                                                  "#Weapons\\\n80000002 0002\n"
                                                                  "#Weapons\\Sword\n80000003 0003\n"),
        {});
    const std::vector<PlannedCheat>& cheats = list.games[0].cheats;
    ASSERT_EQ(cheats.size(), 3u);
    EXPECT_EQ(cheats[0].reason, SkipReason::NoName);
    // The detail names where the nameless cheat starts: the third line of the input.
    EXPECT_EQ(cheats[0].detail, "line 3");
    // The preview shows the name as read, though the cheat is skipped.
    EXPECT_EQ(cheats[1].name, "Weapons\\");
    EXPECT_EQ(cheats[1].reason, SkipReason::NoName);
    EXPECT_EQ(cheats[2].fate, CheatFate::New);
    EXPECT_EQ(list.skippedFor(SkipReason::NoName), 2u);

    // Both an empty section and one whose name ends in "\\" are nameless in a game file too.
    const SourceGame file = readDuckStationGameFile("[Weapons\\]\n80000002 0002\n[]\n80000001 0001\n", "x.cht");
    const ImportPlan fromFile = planLibretroImport("Alpha", "SLUS-00001", file.cheats, {});
    EXPECT_EQ(fromFile.skippedFor(SkipReason::NoName), 2u);
    // A libretro name is taken whole: a "\\" at its end is no group.
    const ImportPlan libretro = planLibretroImport("Alpha", "SLUS-00001",
        readLibretro("cheats = 2\ncheat0_desc = \"Lives\\\"\ncheat0_code = \"80000001 0001\"\n"
                     "cheat1_code = \"80000002 0002\"\n"),
        {});
    // cheat0's quoted value ends at the quote after "Lives\\", which keeps the backslash in a
    // writable name. cheat1 has a code but no description.
    EXPECT_EQ(fatesOf(libretro.games[0].cheats), (std::vector { CheatFate::New, CheatFate::Skipped }));
    EXPECT_EQ(libretro.games[0].cheats[1].reason, SkipReason::NoName);
}

// The progress can stop a plan; a file that gives no cheat is named for what it is.
TEST(CheatExchangeTest, PlanStopsWhenToldAndEmptyFilesAreNamed)
{
    // 5000 games, enough that a plan must call its progress callback more than once.
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += "#Game " + std::to_string(i) + "#SLUS-00001\r\n\"Go\r\n80000001 0001\r\n";
    std::size_t told = 0;
    // The callback returns true on its first call and false on its second, which stops the plan
    // part way.
    const ImportPlan stopped = planDatabaseMerge(big, {}, [&told](std::size_t, std::size_t) { return ++told < 2; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_LT(stopped.games.size(), 5000u);
    // A callback that always agrees lets the plan finish.
    EXPECT_FALSE(planDatabaseMerge(big, {}, [](std::size_t, std::size_t) { return true; }).stopped);

    // The length is given so the two trailing NUL bytes are kept; a plain C string would stop at
    // the first one. "\x7F" is split from "ELF" because 'E' and 'F' would join the escape.
    const std::pair<std::string, std::string_view> kinds[] = {
        { "", "an empty file" },
        { std::string("\x7F"
                      "ELF\x02\x01\0\0",
              8),
            "no text file" },
        { "[Empty]\nType = Gameshark\n", "a DuckStation game file" },
        { "#Game#SLUS-00001\r\n.end\r\n", "a cheat database" },
        { "cheats = 0\n", "a libretro cheat file" },
        { "; [ Alpha {SLUS-00001} ]\n", "a DuckStation cheat list" },
        { "Dear diary,\nnothing happened.\n", "a text in none of the cheat file formats" },
    };
    // Each content is named by its kind even though none of them yields a cheat.
    for (const auto& [bytes, kind] : kinds)
        EXPECT_EQ(cheatFileKind(bytes), kind) << bytes;
}
