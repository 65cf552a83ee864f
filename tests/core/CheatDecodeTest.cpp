// Decoding cheat records of a working copy into the edit fields.
#include "edit/CheatRecord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zam {

// Readable failures: every field of the decoded cheat, byte strings quoted with their CR LF shown.
void PrintTo(const DecodedCheat& c, std::ostream* os)
{
    *os << "{gameFound=" << c.gameFound << " title=" << testing::PrintToString(c.title)
        << " id=" << testing::PrintToString(c.id) << " recordFound=" << c.recordFound
        << " kind=" << static_cast<int>(c.kind) << " description=" << testing::PrintToString(c.description)
        << " comment=" << testing::PrintToString(c.comment) << " codes=" << testing::PrintToString(c.codes)
        << " extensions=" << testing::PrintToString(c.extensions) << "}";
}

namespace {

    // Header line of kRacer without its leading # and CR LF, the form decodeCheat takes as key.
    constexpr char kRacerKey[] = "Example Racer#SLUS-00000";

    // One game block with a record of every kind. "\247" is the joker marker byte 0xA7, written in
    // octal so that no hex letter after it is swallowed by the escape.
    const std::string kRacer = "#Example Racer#SLUS-00000\r\n"
                               "\"Infinite Time\r\n"
                               ".Works in race mode only\r\n"
                               "80012345 03E7\r\n"
                               "\"Select Car\r\n"
                               "800A1234 00??\r\n"
                               "?00-0F\r\n"
                               "$10 Secret car\r\n"
                               "&Car Names\r\n"
                               "$00 First car\r\n"
                               "$01 Second car\r\n"
                               "\247N Super Speed\r\n"
                               ".Hold the chosen buttons\r\n"
                               "D0054321 ????\r\n"
                               "80065432 0100\r\n"
                               "\247R Slow Motion\r\n"
                               "D0054321 ????\r\n"
                               "80065432 0001\r\n"
                               "\"Max Money\r\n"
                               ";found with a memory scan\r\n"
                               "80044444 FFFF\r\n"
                               "\r\n"
                               "\"Star [*?#] Mode\r\n"
                               "80011111 0001\r\n";

    // The fields after the game was found but before any record was.
    DecodedCheat gameFields(std::string title, std::string id)
    {
        // Only gameFound, title and id are set; recordFound and the text fields keep their
        // defaults, as when the header matched but no record did.
        DecodedCheat fields;
        fields.gameFound = true;
        fields.title = std::move(title);
        fields.id = std::move(id);
        return fields;
    }

    DecodedCheat racerWithout()
    {
        return gameFields("Example Racer", "SLUS-00000");
    }

    DecodedCheat racerRecord()
    {
        // Base for every found record; cases for quote records leave kind as constructed and set
        // only the text fields.
        DecodedCheat fields = racerWithout();
        fields.recordFound = true;
        return fields;
    }

    struct DecodeCase {
        const char* name;
        std::string workingCopy;
        std::string key;
        std::string description;
        DecodedCheat expected;
    };

    std::vector<DecodeCase> decodeCases()
    {
        std::vector<DecodeCase> cases;
        // expected is copied into the case, so c can be reset and reused for the next case without
        // touching earlier ones.
        auto add = [&cases](const char* name, std::string copy, std::string key, std::string description,
                       const DecodedCheat& expected) {
            cases.push_back({ name, std::move(copy), std::move(key), std::move(description), expected });
        };

        DecodedCheat c = racerRecord();
        c.description = "Infinite Time";
        // The comment is stored without its leading dot and without CR LF, while each code line
        // keeps its CR LF.
        c.comment = "Works in race mode only";
        c.codes = "80012345 03E7\r\n";
        add("plain cheat with comment", kRacer, kRacerKey, "Infinite Time", c);

        c = racerRecord();
        c.description = "Select Car";
        c.codes = "800A1234 00??\r\n";
        // The ? range line and the $ value line after the codes go to extensions, and the record
        // still counts as a plain one.
        c.extensions = "?00-0F\r\n$10 Secret car\r\n";
        add("wild cards with range and value lines", kRacer, kRacerKey, "Select Car", c);

        c = racerRecord();
        // This & record has no code lines; its $ lines become extensions and the kind is
        // ExtensionList.
        c.kind = RecordKind::ExtensionList;
        c.description = "Car Names";
        c.extensions = "$00 First car\r\n$01 Second car\r\n";
        add("list of code extensions", kRacer, kRacerKey, "Car Names", c);

        c = racerRecord();
        // The marker byte followed by N gives JokerNormal; followed by R, as in the next case, it
        // gives JokerReversed.
        c.kind = RecordKind::JokerNormal;
        c.description = "Super Speed";
        c.comment = "Hold the chosen buttons";
        c.codes = "D0054321 ????\r\n80065432 0100\r\n";
        add("normal joker", kRacer, kRacerKey, "Super Speed", c);

        c = racerRecord();
        c.kind = RecordKind::JokerReversed;
        c.description = "Slow Motion";
        c.codes = "D0054321 ????\r\n80065432 0001\r\n";
        add("reversed joker", kRacer, kRacerKey, "Slow Motion", c);

        c = racerRecord();
        c.description = "Max Money";
        c.codes = "80044444 FFFF\r\n";
        // The ; remark and the empty line inside the record are skipped, so codes hold just the
        // one code line.
        add("remark and blank line inside the record are not read", kRacer, kRacerKey, "Max Money", c);

        c = racerRecord();
        c.description = "Star [*?#] Mode";
        c.codes = "80011111 0001\r\n";
        add("pattern characters in the description are plain text", kRacer, kRacerKey, "Star [*?#] Mode", c);

        // The description must match the whole line: "Infinite" finds the game but no record.
        add("a prefix of a description finds nothing", kRacer, kRacerKey, "Infinite", racerWithout());
        add("description not in the block", kRacer, kRacerKey, "Nothing Like It", racerWithout());
        add("game not in the working copy", kRacer, "Another Game#SLES-00000", "Infinite Time", DecodedCheat {});
        // The key lacks the last digit of the id, and a header is found only when it matches the
        // key whole.
        add("a key that is part of a header line finds no game", kRacer, "Example Racer#SLUS-0000", "Infinite Time",
            DecodedCheat {});
        add("empty working copy", "", kRacerKey, "Infinite Time", DecodedCheat {});

        const std::string game = "#Game#SLES-00001\r\n";
        const std::string key = "Game#SLES-00001";
        const DecodedCheat gameOnly = gameFields("Game", "SLES-00001");

        c = gameOnly;
        c.recordFound = true;
        c.description = "Lives";
        c.comment = "second";
        c.codes = "80010000 0001\r\n80010000 0002\r\n";
        // Two records in a row with the same description merge: their codes are joined in order
        // and the second comment replaces the first.
        add("adjacent records with the same description are read together",
            game
                + "\"Lives\r\n.first\r\n80010000 0001\r\n\"Lives\r\n.second\r\n80010000 "
                  "0002\r\n\"Other\r\n80020000 0001\r\n",
            key, "Lives", c);

        c = gameOnly;
        c.recordFound = true;
        c.description = "Lives";
        c.codes = "80010000 0001\r\n";
        // Another record in between ends the merge, so the second Lives is never read.
        add("a record in between: only the first is read",
            game
                + "\"Lives\r\n80010000 0001\r\n\"Other\r\n80020000 0001\r\n\"Lives\r\n.second\r\n80010000 "
                  "0002\r\n",
            key, "Lives", c);

        c = gameOnly;
        c.recordFound = true;
        c.kind = RecordKind::ExtensionList;
        c.description = "Names";
        c.comment = "kept";
        c.extensions = "$01 One\r\n$02 Two\r\n";
        add("an adjacent list of extensions empties the codes read before",
            game + "\"Names\r\n.kept\r\n800A0000 00??\r\n$01 One\r\n&Names\r\n$02 Two\r\n", key, "Names", c);

        c = gameOnly;
        c.recordFound = true;
        c.kind = RecordKind::JokerReversed;
        c.description = "Names";
        c.codes = "800A0000 0001\r\n";
        c.extensions = "$01 One\r\n";
        // The joker that follows the list keeps the list's extension line, takes its own code and
        // sets its own kind, so the result no longer reads as ExtensionList.
        add("an adjacent joker clears the extensions check box",
            game + "&Names\r\n$01 One\r\n\247R Names\r\n800A0000 0001\r\n", key, "Names", c);

        c = gameOnly;
        c.recordFound = true;
        c.description = "Speed";
        c.codes = "D0000000 ????\r\n";
        // The quote record after the joker sets the kind back, while the joker's code stays.
        add("an adjacent plain record clears the joker", game + "\247R Speed\r\nD0000000 ????\r\n\"Speed\r\n", key,
            "Speed", c);

        // Lines are trimmed before comparing, as the next case shows, so a search that keeps the
        // trailing blanks finds the game but no record.
        add("a description line with blanks at its end is not found", game + "\"Trailing  \r\n80010000 0001\r\n", key,
            "Trailing  ", gameOnly);

        c = gameOnly;
        c.recordFound = true;
        c.description = "Indented";
        c.comment = "last comment";
        c.codes = "80010000 0001\r\n";
        c.extensions = "$01 One\r\n";
        // Every line is trimmed, including the blanks after a comment's dot; a $ line standing
        // before the codes still goes to extensions, and the later comment replaces the first.
        add("lines are trimmed, in any order, and a later comment wins",
            game + "  \"Indented  \r\n  $01 One  \r\n. first comment\r\n  80010000 0001 \r\n.  last comment  \r\n", key,
            "Indented", c);

        c = gameOnly;
        c.recordFound = true;
        c.description = "Lives";
        c.codes = "80010000 0001\r\n";
        // ".End" in any case ends the record without being read as a comment, and the code line
        // after it is not added.
        add("the end line ends the record and is no comment",
            game + "\"Lives\r\n80010000 0001\r\n.End\r\n80010000 0002\r\n", key, "Lives", c);
        // An end line before any record ends the block, so the Lives after it is never found.
        add("nothing after the end line is read", game + ".end\r\n\"Lives\r\n80010000 0001\r\n", key, "Lives",
            gameOnly);

        c = gameOnly;
        c.recordFound = true;
        c.description = "Lives";
        c.codes = "80010000 0001\r\n";
        add("a header line ends the record", game + "\"Lives\r\n80010000 0001\r\n#Next#SLES-00002\r\n80010000 0002\r\n",
            key, "Lives", c);
        // The same record with a second code line that no CR LF ends; the decoded codes get CR LF
        // added to that line.
        DecodedCheat lastLine = c;
        lastLine.codes += "80010000 0002\r\n";
        add("a last line without CR LF is read", game + "\"Lives\r\n80010000 0001\r\n80010000 0002", key, "Lives",
            lastLine);
        // A header alone, with no CR LF: the game is found and no record is.
        add("a header without CR LF", "#Only#SLUS-00001", "Only#SLUS-00001", "Lives", gameFields("Only", "SLUS-00001"));

        c = gameFields("Lone Game", "");
        c.recordFound = true;
        c.description = "Lives";
        c.codes = "80010000 0001\r\n";
        // A header without a second # is found by the key "Lone Game#", which gives the whole line
        // as title and an empty id.
        add("a header line without a second #", "#Lone Game\r\n\"Lives\r\n80010000 0001\r\n", "Lone Game#", "Lives", c);

        return cases;
    }

    TEST(CheatDecode, RecordsIntoEditFields)
    {
        for (const DecodeCase& tc : decodeCases()) {
            SCOPED_TRACE(tc.name);
            // Whole DecodedCheat values are compared; the PrintTo above prints every field when
            // they differ.
            EXPECT_EQ(decodeCheat(tc.workingCopy, tc.key, tc.description), tc.expected);
        }
    }

} // namespace
} // namespace zam
