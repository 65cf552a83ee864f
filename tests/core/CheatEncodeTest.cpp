// Encoding edit fields into cheat records and splicing records into and out of a working copy.
#include "edit/CheatRecord.h"

#include "browse/CheatList.h"
#include "store/DatabaseText.h"

#include <gtest/gtest.h>

#include <string>

namespace zam {
namespace {

    // An input and the text a format function must return for it.
    struct TextCase {
        const char* name;
        std::string input;
        std::string expected;
    };

    // The fields as typed (blanks around them, lower-case id, raw code lines) give the record that
    // the window writes, whatever the kind.
    TEST(CheatEncode, ComposeEntryTrimsFormatsAndComposes)
    {
        struct Case {
            const char* name;
            EntryFields fields;
            ComposedEntry expected;
        };
        // Title, description and comment are trimmed; the id is trimmed and upper-cased; the key
        // joins title and id with #; a comment of blanks gives no dot line; extension lines get
        // the $ they lack plus CR LF; and codes are formatted, so d0054321 becomes D0054321.
        const Case cases[] = {
            { "plain cheat with comment",
                { "  Racer ", " slus-01234  ", " Lives ", " keep ", "80010000 0003\r\n", "", true, RecordKind::Plain },
                { "Racer", "SLUS-01234", "Racer#SLUS-01234", "Lives", "\"Lives\r\n.keep\r\n80010000 0003\r\n" } },
            { "list of extensions, empty comment",
                { "Racer", "sles-00001", "Cars", "  ", "", "00 First\r\n?01-02", false, RecordKind::ExtensionList },
                { "Racer", "SLES-00001", "Racer#SLES-00001", "Cars", "&Cars\r\n$00 First\r\n?01-02\r\n" } },
            { "reversed joker",
                { "Racer", "SLPS-00002", "Slow", "", "d0054321 ????", "", true, RecordKind::JokerReversed },
                { "Racer", "SLPS-00002", "Racer#SLPS-00002", "Slow", "\247R Slow\r\nD0054321 ????\r\n" } },
        };
        // Each field is checked on its own, so a failure names the one that differs.
        for (const Case& tc : cases) {
            const ComposedEntry entry = composeEntry(tc.fields);
            EXPECT_EQ(entry.title, tc.expected.title) << tc.name;
            EXPECT_EQ(entry.id, tc.expected.id) << tc.name;
            EXPECT_EQ(entry.key, tc.expected.key) << tc.name;
            EXPECT_EQ(entry.description, tc.expected.description) << tc.name;
            EXPECT_EQ(entry.record, tc.expected.record) << tc.name;
        }
    }

    TEST(CheatEncode, GameKeysSplitAtTheFirstHash)
    {
        const struct {
            std::string_view key, title, id;
        } cases[] = { { "Racer#SLUS-01234", "Racer", "SLUS-01234" }, { "Racer#", "Racer", "" },
            { "No id", "No id", "" }, { "A#B#C", "A", "B#C" } };
        // The split is at the first #: "A#B#C" gives title A and id B#C, a key with no # is all
        // title, and "Racer#" gives an empty id.
        for (const auto& tc : cases) {
            const GameHeader split = splitGameKey(tc.key);
            EXPECT_EQ(split.title, tc.title) << tc.key;
            EXPECT_EQ(split.id, tc.id) << tc.key;
        }
        EXPECT_EQ(normalizeGameId("  slus-01234 "), "SLUS-01234");
    }

    TEST(CheatEncode, FormatCodesKeepsTwelveCodeCharacters)
    {
        // Blanks, hyphens, tabs, letters past F and other bytes are dropped and hex letters
        // upper-cased; exactly 12 characters left make "8 digits, blank, 4 digits", and any other
        // count drops the line. In the last case "30000001 0001\n30000002 0002" is one line of 24
        // characters and goes, while "30000003\r0003" loses its CR and keeps 12.
        const TextCase cases[] = {
            { "already formatted", "80012345 03E7\r\n", "80012345 03E7\r\n" },
            { "lower case and surrounding blanks", "  d0054321 ????  \r\n", "D0054321 ????\r\n" },
            { "blanks, hyphens and tabs inside", "8001-2345 - 03 e7\r\n80 01\t23 45 00 01\r\n",
                "80012345 03E7\r\n80012345 0001\r\n" },
            { "letters beyond F and other bytes disappear", "80G012345 03E7\xE9\r\n", "80012345 03E7\r\n" },
            { "11 characters drop the line", "8001234 03E7\r\n", "" },
            { "13 characters drop the line", "800123456 03E7\r\n", "" },
            { "bad lines go, the others keep their order",
                "30000001 0001\r\n\r\nnot a code\r\n30000002 0002\r\n800123456 03E7\r\n30000003 0003\r\n",
                "30000001 0001\r\n30000002 0002\r\n30000003 0003\r\n" },
            { "empty", "", "" },
            { "a last line without CR LF", "30000001 0001\r\n30000002 0002", "30000001 0001\r\n30000002 0002\r\n" },
            // The entry checks refuse such lines; were they cut here, Update would write lines never checked.
            { "a lone LF or CR does not cut a line", "30000001 0001\n30000002 0002\r\n30000003\r0003\r\n",
                "30000003 0003\r\n" },
        };
        for (const TextCase& tc : cases) {
            SCOPED_TRACE(tc.name);
            EXPECT_EQ(formatCodes(tc.input), tc.expected);
        }
    }

    TEST(CheatEncode, FormatExtensionsPrefixesValueLines)
    {
        // Lines are trimmed and blank ones dropped; a line starting with neither $ nor ? gets a $,
        // and CR LF is added to an unterminated last line. Only CR LF splits lines, so "$01
        // One\n$1060 Two" is one line that already starts with $.
        const TextCase cases[] = {
            { "value and range lines stay", "$05 Five lives\r\n?00-63\r\n", "$05 Five lives\r\n?00-63\r\n" },
            { "a line without marker gets $", "05 Five lives\r\nMax\r\n", "$05 Five lives\r\n$Max\r\n" },
            { "trimmed, blank lines dropped", "\r\n  ?00-63  \r\n   \r\n\r\n $01 One\r\n", "?00-63\r\n$01 One\r\n" },
            { "empty", "", "" },
            { "a last line without CR LF", "01 One\r\n?00-0F", "$01 One\r\n?00-0F\r\n" },
            { "a lone LF or CR stays inside its line", "$01 One\n$1060 Two\r\n$05 Five\rlives\r\n",
                "$01 One\n$1060 Two\r\n$05 Five\rlives\r\n" },
        };
        for (const TextCase& tc : cases) {
            SCOPED_TRACE(tc.name);
            EXPECT_EQ(formatExtensions(tc.input), tc.expected);
        }
    }

    TEST(CheatEncode, RecordKindFromControls)
    {
        struct Case {
            bool joker, normalSelected, extensionsOnly;
            RecordKind expected;
        };
        // The joker box decides first: with it, normalSelected picks Normal or Reversed and
        // extensionsOnly is ignored, as the last row shows; without it, extensionsOnly picks
        // ExtensionList.
        const Case cases[] = {
            { false, true, false, RecordKind::Plain },
            { false, false, true, RecordKind::ExtensionList },
            { true, true, false, RecordKind::JokerNormal },
            { true, false, false, RecordKind::JokerReversed },
            { true, true, true, RecordKind::JokerNormal },
        };
        for (const Case& tc : cases)
            EXPECT_EQ(recordKindFor(tc.joker, tc.normalSelected, tc.extensionsOnly), tc.expected)
                << tc.joker << tc.normalSelected << tc.extensionsOnly;
    }

    TEST(CheatEncode, ComposeRecordOfEachKind)
    {
        // A record is the marker line, a dot line only for a non-empty comment, then the codes and
        // the extension lines as given; the marker is a quote, an &, or the 0xA7 byte followed by
        // N or R and a blank.
        EXPECT_EQ(composeRecord(RecordKind::Plain, "Select Car", "Race mode", "800A1234 00??\r\n", "?00-0F\r\n"),
            "\"Select Car\r\n.Race mode\r\n800A1234 00??\r\n?00-0F\r\n");
        EXPECT_EQ(composeRecord(RecordKind::ExtensionList, "Car Names", "", "", "$00 First\r\n$01 Second\r\n"),
            "&Car Names\r\n$00 First\r\n$01 Second\r\n");
        EXPECT_EQ(composeRecord(RecordKind::JokerNormal, "Speed", "Hold L1", "D0054321 ????\r\n", ""),
            "\247N Speed\r\n.Hold L1\r\nD0054321 ????\r\n");
        EXPECT_EQ(composeRecord(RecordKind::JokerReversed, "Slow", "", "D0054321 ????\r\n", ""),
            "\247R Slow\r\nD0054321 ????\r\n");
    }

    // kKey is kHeader without its # and CR LF; kLives carries a comment, kSpeed is a normal joker
    // and kNames a list, so each kind of record gets cut.
    constexpr char kKey[] = "Game#SLES-00001";
    const std::string kHeader = "#Game#SLES-00001\r\n";
    const std::string kLives = "\"Lives\r\n.Start of level\r\n80010000 0009\r\n";
    const std::string kMoney = "\"Money\r\n80020000 FFFF\r\n";
    const std::string kSpeed = "\247N Speed\r\nD0030000 ????\r\n80030000 0100\r\n";
    const std::string kNames = "&Names\r\n$00 First\r\n$01 Second\r\n";

    // position is where the cut record began in the copy, or npos when nothing was cut; gameFound
    // tells whether the key's header was there.
    struct RemoveCase {
        const char* name;
        std::string workingCopy;
        std::string key;
        std::string description;
        std::string expected;
        bool gameFound;
        std::size_t position;
    };

    TEST(CheatSplice, RemoveCheatText)
    {
        // The offset just past the header, 18 bytes for "#Game#SLES-00001\r\n", which is where the
        // first record starts.
        const std::size_t first = kHeader.size();
        const std::string livesOne = "\"Lives\r\n80010000 0001\r\n";
        // A record runs from its description line to the next record, header or end line, with its
        // remarks and blank lines. Of an adjacent pair of duplicates the second goes, but of
        // separated ones the first. Unlike decoding, trailing blanks must match as they stand. The
        // last case's 7 is the size of "#Lone\r\n".
        const RemoveCase cases[] = {
            { "the only cheat leaves the header", kHeader + kLives, kKey, "Lives", kHeader, true, first },
            { "a record in the middle with all its lines",
                kHeader + kLives + "\"Bonus\r\n.a comment\r\n;a remark\r\n\r\n800A0000 00??\r\n?00-0F\r\n" + kMoney,
                kKey, "Bonus", kHeader + kLives + kMoney, true, first + kLives.size() },
            { "a joker command", kHeader + kSpeed + kMoney, kKey, "Speed", kHeader + kMoney, true, first },
            { "a reversed joker command", kHeader + kMoney + "\247R Slow\r\nD0030000 ????\r\n", kKey, "Slow",
                kHeader + kMoney, true, first + kMoney.size() },
            { "a list of extensions", kHeader + kNames + kMoney, kKey, "Names", kHeader + kMoney, true, first },
            { "adjacent duplicates: the second is cut", kHeader + livesOne + kLives + kMoney, kKey, "Lives",
                kHeader + livesOne + kMoney, true, first + livesOne.size() },
            { "duplicates apart: the first is cut", kHeader + kLives + kMoney + livesOne, kKey, "Lives",
                kHeader + kMoney + livesOne, true, first },
            { "trailing blanks are matched as they stand", kHeader + "\"Lives  \r\n80010000 0001\r\n" + kMoney, kKey,
                "Lives  ", kHeader + kMoney, true, first },
            { "a prefix of a description cuts nothing", kHeader + kLives + kMoney, kKey, "Live",
                kHeader + kLives + kMoney, true, npos },
            { "another joker letter is no description line", kHeader + "\247X Lives\r\n80010000 0001\r\n", kKey,
                "Lives", kHeader + "\247X Lives\r\n80010000 0001\r\n", true, npos },
            { "description not found changes nothing", kHeader + kLives + kMoney, kKey, "Ammo",
                kHeader + kLives + kMoney, true, npos },
            { "game not found changes nothing", kHeader + kLives, "Game#SLES-0000", "Lives", kHeader + kLives, false,
                npos },
            { "the end line ends the last record", kHeader + kMoney + kLives + ".END\r\n", kKey, "Lives",
                kHeader + kMoney + ".END\r\n", true, first + kMoney.size() },
            { "nothing after the end line is cut", kHeader + kMoney + ".end\r\n" + kLives, kKey, "Lives",
                kHeader + kMoney + ".end\r\n" + kLives, true, npos },
            { "the next header ends the record", kHeader + kLives + "#Next#SLES-00002\r\n" + kMoney, kKey, "Lives",
                kHeader + "#Next#SLES-00002\r\n" + kMoney, true, first },
            { "a last record runs to the end, past the last CR LF",
                kHeader + kMoney + livesOne.substr(0, livesOne.size() - 2), kKey, "Lives", kHeader + kMoney, true,
                first + kMoney.size() },
            { "a header without a second #", "#Lone\r\n" + kLives + kMoney, "Lone#", "Lives", "#Lone\r\n" + kMoney,
                true, 7 },
        };
        for (const RemoveCase& tc : cases) {
            SCOPED_TRACE(tc.name);
            // The function edits the string in place, so each case works on its own copy.
            std::string copy = tc.workingCopy;
            const Removal removal = removeCheatText(copy, tc.key, tc.description);
            EXPECT_EQ(copy, tc.expected);
            EXPECT_EQ(removal.gameFound, tc.gameFound);
            EXPECT_EQ(removal.position, tc.position);
        }
    }

    // What writing a cheat does to the working copy: the record with the old description goes, the new
    // record takes its place, or goes first under the header when there was none.
    Placement writeRecord(
        std::string& workingCopy, std::string_view key, std::string_view oldDescription, std::string_view record)
    {
        // The removal's position tells placeRecord where the old record stood; npos sends the
        // record first under the header, or makes a new block when the game is absent.
        const Removal removal = removeCheatText(workingCopy, key, oldDescription);
        return placeRecord(workingCopy, key, removal.position, record);
    }

    struct WriteCase {
        const char* name;
        std::string workingCopy;
        std::string oldDescription;
        std::string record;
        std::string expected;
        Placement placement;
    };

    TEST(CheatSplice, WriteRecordIntoWorkingCopy)
    {
        const std::string newLives = "\"Lives\r\n.Any level\r\n80010000 0063\r\n";
        // A new record goes right before the first cheat, below any remark or dot and code lines,
        // and before the end line when no cheat exists; an unterminated last line gets CR LF
        // first. Replacing cuts the whole old record, so a remark inside it is lost. Of an
        // adjacent pair, the second is replaced. An empty copy gets the header and the record.
        const WriteCase cases[] = {
            { "update keeps the place and the order of the others", kHeader + kMoney + kLives + kSpeed, "Lives",
                newLives, kHeader + kMoney + newLives + kSpeed, Placement::InPlace },
            { "a renamed record keeps its place", kHeader + kMoney + kLives + kSpeed, "Lives",
                "\"More Lives\r\n80010000 0063\r\n", kHeader + kMoney + "\"More Lives\r\n80010000 0063\r\n" + kSpeed,
                Placement::InPlace },
            { "a new cheat goes in front of the first cheat", kHeader + ";remark\r\n" + kMoney + kSpeed, "Lives",
                newLives, kHeader + ";remark\r\n" + newLives + kMoney + kSpeed, Placement::First },
            // Lines of no cheat before the first one would otherwise become the new cheat's own.
            { "comment and codes before the first cheat stay no cheat's",
                kHeader + ".game note\r\n80000009 0009\r\n" + kMoney, "Lives", newLives,
                kHeader + ".game note\r\n80000009 0009\r\n" + newLives + kMoney, Placement::First },
            { "a game of such lines alone gets the cheat after them", kHeader + ".note\r\n80000009 0009", "Lives",
                newLives, kHeader + ".note\r\n80000009 0009\r\n" + newLives, Placement::First },
            { "such lines stay before the end line", kHeader + ".note\r\n.end\r\n", "Lives", newLives,
                kHeader + ".note\r\n" + newLives + ".end\r\n", Placement::First },
            { "adding an existing description replaces it in place", kHeader + kMoney + kLives, "Lives", newLives,
                kHeader + kMoney + newLives, Placement::InPlace },
            { "adjacent duplicates: the second is replaced", kHeader + kLives + kLives + kMoney, "Lives", newLives,
                kHeader + kLives + newLives + kMoney, Placement::InPlace },
            { "a remark inside a rewritten record is lost",
                kHeader + "\"Lives\r\n;keep away\r\n80010000 0009\r\n" + kMoney, "Lives", newLives,
                kHeader + newLives + kMoney, Placement::InPlace },
            { "the last record stays in front of the end line", kHeader + kMoney + kLives + ".end\r\n", "Lives",
                newLives, kHeader + kMoney + newLives + ".end\r\n", Placement::InPlace },
            { "a game not in the working copy becomes a new block", "", "Lives", kSpeed, kHeader + kSpeed,
                Placement::NewGame },
        };
        for (const WriteCase& tc : cases) {
            SCOPED_TRACE(tc.name);
            std::string copy = tc.workingCopy;
            // The Placement must match as well as the text: InPlace where an old record was
            // replaced, First or NewGame otherwise.
            EXPECT_EQ(writeRecord(copy, kKey, tc.oldDescription, tc.record), tc.placement);
            EXPECT_EQ(copy, tc.expected);
        }
    }

    TEST(CheatSplice, FirstPlacementUnderHeaderWithoutSecondHash)
    {
        std::string copy = "#Lone\r\n" + kMoney;
        // With npos the record goes straight after "#Lone\r\n", the header for a key with an empty
        // id.
        EXPECT_EQ(placeRecord(copy, "Lone#", npos, kLives), Placement::First);
        EXPECT_EQ(copy, "#Lone\r\n" + kLives + kMoney);
    }

    // The import writes without the entry checks: a comment "end" must still not become the end line.
    TEST(CheatEncode, ComposeRecordNeverWritesTheEndLine)
    {
        for (const char* comment : { "end", "End", "END", "eNd" }) {
            const std::string record = composeRecord(RecordKind::Plain, "Lives", comment, "80012345 0001\r\n", "");
            // Composing puts a blank after the dot, so ". end" in any case is no end line;
            // decodeCheat trims the comment back, and listCheats still counts both records.
            EXPECT_EQ(record, "\"Lives\r\n. " + std::string(comment) + "\r\n80012345 0001\r\n");
            const std::string block = "#G#SLUS-00000\r\n" + record + "\"Next\r\n80000000 0001\r\n";
            EXPECT_EQ(decodeCheat(block, "G#SLUS-00000", "Lives").comment, comment);
            EXPECT_EQ(listCheats(block).size(), 2u);
        }
        // Nor a line break inside a field, the end line or a header hidden in it included.
        EXPECT_EQ(composeRecord(RecordKind::Plain, "Lives\r\n#Game#SLUS-00000", "a\r\n.end\r\nb", "", ""),
            "\"Lives #Game#SLUS-00000\r\n.a .end b\r\n");
        // Each CR LF inside a field becomes one blank, so "a\r\n.end\r\nb" gives ".a .end b" and
        // the header hidden in the description stays on the description line; a comment of
        // "\r\nEnd" comes out as ". End".
        EXPECT_EQ(composeRecord(RecordKind::Plain, "Lives", "\r\nEnd", "", ""), "\"Lives\r\n. End\r\n");
    }

} // namespace
} // namespace zam

namespace zam {
namespace {

    // Writing many records at once gives what writing them one by one, from the last to the first,
    // gives: replaced in place where a record of the name stands (the last of a run that repeats
    // it directly), the others first under the header in their order.
    TEST(CheatEncode, PlaceRecordsAgreesWithOneByOne)
    {
        const std::string key = "Game#SLUS-00001";
        const std::string header = "#" + key + "\r\n";
        struct Case {
            const char* name;
            std::string block;
        };
        const Case cases[] = {
            { "new game", "" },
            { "header alone without CR LF", "#" + key },
            { "remarks before the first cheat", header + ";note\r\n\r\n\"B\r\n80000000 0001\r\n" },
            { "comment and codes before the first cheat", header + ".note\r\n80000009 0009\r\n\"B\r\n8000 0001\r\n" },
            { "comment and codes alone, last line without CR LF", header + ".note\r\n80000009 0009" },
            { "names already there",
                header + "\"A\r\n.old\r\n80000000 0001\r\n\"X\r\n80000000 0002\r\n\"C\r\n80000000 0003\r\n" },
            { "a run that repeats the name, and a later one",
                header + "\"A\r\n80000000 0001\r\n\"A\r\n80000000 0002\r\n\"X\r\n80000000 0003\r\n\"A\r\n" },
            { "joker and extension list names", header + "\247N A\r\n80000000 0001\r\n&C\r\n$01 One\r\n" },
            { "end line inside and text after it", header + "\"X\r\n80000000 0001\r\n.end\r\n\"A\r\n" },
            { "last line without CR LF", header + "\"C\r\n80000000 0001" },
        };
        // Three names whose records carry a ".new" comment and a code line found nowhere in the
        // cases, so every placement shows in the text.
        const std::vector<std::string> names = { "A", "B", "C" };
        std::vector<std::string> records;
        std::vector<NamedRecord> named;
        for (const std::string& name : names)
            records.push_back("\"" + name + "\r\n.new\r\n8000000F 000F\r\n");
        for (std::size_t i = 0; i < names.size(); ++i)
            named.push_back({ names[i], records[i] });

        for (const Case& c : cases) {
            std::string oneByOne = c.block;
            Placement last = Placement::InPlace;
            // i-- > 0 runs i = 2, 1, 0: placing C, then B, then A, each first under the header,
            // leaves the new records in A, B, C order.
            for (std::size_t i = names.size(); i-- > 0;) {
                const Removal removal = removeCheatText(oneByOne, key, names[i]);
                const Placement placement = placeRecord(oneByOne, key, removal.position, records[i]);
                // Only a step that had to create the block yields NewGame; the flag keeps it once
                // seen, so later InPlace or First steps do not hide it.
                last = placement == Placement::NewGame ? placement : last;
            }
            std::string atOnce = c.block;
            // placeRecords gets every name and record in one call and must give the same text, and
            // the same answer on whether a new block was made.
            const Placement placement = placeRecords(atOnce, key, named);
            EXPECT_EQ(atOnce, oneByOne) << c.name;
            EXPECT_EQ(placement == Placement::NewGame, last == Placement::NewGame) << c.name;
        }
    }

    // Every record of a block read in one walk, as decodeCheat reads each one on its own.
    TEST(CheatEncode, DecodeRecordsAgreesWithDecodeCheat)
    {
        const std::string key = "Game#SLUS-00001";
        // The block mixes a remark, a blank line, a description with a trailing blank, a list with
        // a range line, a joker whose $ line follows its codes, a remark inside the last record
        // and a record after the end line.
        const std::string block = "#" + key
            + "\r\n;remark\r\n\"Plain \r\n.  a comment \r\n80000000 0001\r\n\r\n"
              "&List\r\n$01 One\r\n?00-0F\r\n\247R Joker\r\n.j\r\nD0000000 0001\r\n80000000 00??\r\n$02 Two\r\n"
              "\"Last\r\n;not a code\r\n80000000 0002\r\n.end\r\n\"After\r\n";
        const std::vector<DecodedCheat> all = decodeRecords(block);
        // Plain, List, Joker and Last: remarks and blank lines make no record, and "After" lies
        // past the end line.
        ASSERT_EQ(all.size(), 4u);
        for (const DecodedCheat& cheat : all)
            EXPECT_EQ(cheat, decodeCheat(block, key, cheat.description)) << cheat.description;
    }

} // namespace
} // namespace zam
