// The HTML import: entity decoding, the title markers, the row scan of both page layouts and the
// records that the import writes into a game's working copy.
#include "edit/CheatRecord.h"
#include "import/ClassPattern.h"
#include "import/EntityDecode.h"
#include "import/PageScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zam {

// Readable failures: the bytes of what was found instead of the objects' memory.
void PrintTo(const PageCheat& cheat, std::ostream* os)
{
    *os << testing::PrintToString(cheat.description) << " " << testing::PrintToString(cheat.codes);
}
void PrintTo(const CheatWrite& write, std::ostream* os)
{
    *os << testing::PrintToString(write.record);
}

namespace {

    // Fixtures are written with "\n"; saved pages and the database use CR LF.
    std::string crlf(std::string_view text)
    {
        std::string out;
        for (const char c : text) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    }

    struct TextCase {
        const char* name;
        std::string input;
        std::string expected;
    };

    // The site that puts the game's title after its logo image: a row-number cell before the name,
    // "12J" joker rows, codes split by a line-break tag, tags in both letter cases.
    const std::string kImagePage = crlf(R"(<HTML><HEAD><TITLE>GameBuster</TITLE></HEAD>
<BODY BGCOLOR="#000000">
<IMG SRC="images/logo.gif"><BR>  Example&nbsp;Racer <BR>
<TABLE BORDER=1>
<TR><TD>1</TD><TD>Infinite Health</TD><TD>80012345 03E7</TD></TR>
  <tr><td>12J</td><td>Joker &amp; Speed</td><td>D0054321 0100<br>80065432 0100</td></tr>
<TR><TD>3</TD><TD>Pick a Car</TD><TD>800A1234 00??</TD></TR>
<TR><TD>4</TD><TD>Lower Case</TD><TD>800a1234 0001</TD></TR>
<TR><TD>5</TD><TD> </TD><TD>80012345 0002</TD></TR>
<TR><TD>6</TD><TD>Max Gears</TD><TD>8001 2345 FFFF</TD></TR>
</TABLE>
</BODY></HTML>
)");

    // The site that puts the title in a large font: no number cells, a name cell on the line before
    // its code cell, three-group codes, lower-case tags.
    const std::string kFontPage = crlf(R"(<html><body>
<font size=+1><b>Another Game</b></font>
<table>
<tr>
<td>Max Money</td>
<td>80044444 FFFF</td>
</tr>
<tr><td>Infinite Lives</td><td>8001 0000 0009</td></tr>
<tr><td>Pok&eacute;mon</td><td>80010000 0001</td></tr>
</table>
<tr><td>Last Line</td><td>80099999 0001</td></tr>)");

    TEST(EntityDecode, TableCases)
    {
        const TextCase cases[] = {
            { "ampersand between words", "Rock &amp; Roll", "Rock & Roll" },
            { "escaped ampersand is replaced once", "&amp;amp;", "&amp;" },
            { "escaped ampersand completes a later entity", "Caf&amp;eacute;", "Caf\xE9" },
            { "lower and capital names are two characters", "&eacute;&Eacute;&auml;&Auml;", "\xE9\xC9\xE4\xC4" },
            { "a name in capitals stays", "&EACUTE; &AUML;", "&EACUTE; &AUML;" },
            { "the ligature only as the table spells it", "&Aelig; &aelig; &AElig;", "\xC6 \xE6 &AElig;" },
            { "no-break space becomes a plain blank", "a&nbsp;b", "a b" },
            { "symbols and fractions", "&reg;&copy;&frac12;&sup2;&iquest;&szlig;", "\xAE\xA9\xBD\xB2\xBF\xDF" },
            { "numeric references and unknown names stay", "&#233; &lt;b&gt; &quot;", "&#233; &lt;b&gt; &quot;" },
            { "bold and italic tags in any case go", "<B>Bold</b> <I>it</I> <i>x</i>", "Bold it x" },
            { "cell tags in any case go", "<Td>cell</tD>", "cell" },
            { "a line break in any case becomes a blank", "Title<Br>", "Title " },
            { "a removed tag does not join a new one", "<b<b>>", "<b>" },
            { "other bytes pass unchanged", "Pok\xC3\xA9mon &eacute;", "Pok\xC3\xA9mon \xE9" },
            { "empty", "", "" },
        };
        for (const TextCase& tc : cases) {
            SCOPED_TRACE(tc.name);
            std::string text = tc.input;
            decodeEntities(text);
            EXPECT_EQ(text, tc.expected);
        }
    }

    TEST(EntityDecode, ReplaceTextIgnoresCaseAndNeverSearchesItsReplacement)
    {
        EXPECT_EQ(replaceText("a<BR>b<br>c<bR>", "<br>", " "), "a b c ");
        EXPECT_EQ(replaceText("aAa", "a", "aa"), "aaaaaa");
        EXPECT_EQ(replaceText("xyz", "q", "r"), "xyz");
    }

    TEST(ClassPattern, FixedClassesWithStarsAtTheEnds)
    {
        struct Case {
            const char* pattern;
            const char* text;
            bool matches;
        };
        const Case cases[] = {
            { "[0-9A-F][0-9A-F] [0-9A-F]", "0F A", true },
            { "[0-9A-F][0-9A-F] [0-9A-F]", "0f A", false }, // hex letters in upper case only
            { "[0-9A-F][0-9A-F] [0-9A-F]", "0F A ", false }, // the whole text must match
            { "*[0-9A-F][0-9A-F] [0-9A-F]*", "<td>0F A</td>", true },
            { "*[0-9A-F][0-9A-F] [0-9A-F]*", "0F", false },
            { "*[0-9A-F][0-9A-F] [0-9A-F]", "xx0F A", true },
            { "*[0-9A-F][0-9A-F] [0-9A-F]", "0F Ax", false },
            { "[0-9A-F][0-9A-F] [0-9A-F]*", "0F Ax", true },
            { "S[LC][PEU]S-[0-9]", "SCES-1", true },
            { "S[LC][PEU]S-[0-9]", "SLMS-1", false },
            { "S[LC][PEU]S-[0-9]", "slus-1", false },
        };
        for (const Case& tc : cases)
            EXPECT_EQ(ClassPattern(tc.pattern).matches(tc.text), tc.matches) << tc.pattern << " / " << tc.text;
    }

    TEST(PageScan, CollapseWhitespace)
    {
        const TextCase cases[] = {
            { "runs with a blank become one blank", "  Example \t\r\n Racer  ", "Example Racer" },
            { "control characters alone vanish", "Ex\tam\r\nple", "Example" },
            { "a blank before a trailing tab stays", "abc \t", "abc " },
            { "a blank after a leading tab stays", "\t abc", " abc" },
            { "bytes above 127 are kept", "Pok\xE9mon\xA0 X", "Pok\xE9mon\xA0 X" },
            { "empty", "", "" },
        };
        for (const TextCase& tc : cases) {
            SCOPED_TRACE(tc.name);
            EXPECT_EQ(collapseWhitespace(tc.input), tc.expected);
        }
    }

    TEST(PageScan, PageTitle)
    {
        const TextCase cases[] = {
            { "after the image marker, blanks collapsed and entities decoded", kImagePage, "Example Racer" },
            { "in the large font", kFontPage, "Another Game" },
            { "markers in any case", "<img src=a.GIF\"><br>Lower<Br>\r\n", "Lower" },
            { "collapsed before decoding: escaped blanks stay", "<FONT SIZE=+1>A&nbsp;&nbsp;B</FONT>", "A  B" },
            { "an empty image title falls back to the font", "x.gif\"><BR> <BR><FONT SIZE=+1>Font</FONT>", "Font" },
            { "a marker without its end gives nothing", "x.gif\"><BR>Title", "" },
            { "neither marker", "<html><body>Codes</body></html>", "" },
        };
        for (const TextCase& tc : cases) {
            SCOPED_TRACE(tc.name);
            EXPECT_EQ(pageTitle(tc.input), tc.expected);
        }
    }

    TEST(PageScan, ImagePageRows)
    {
        const std::vector<PageCheat> expected = {
            { "Infinite Health", "80012345 03E7\r\n" },
            { "Joker & Speed", "D0054321 0100\r\n80065432 0100\r\n" },
            { "", "80012345 0002\r\n" },
            { "Max Gears", "80012345 FFFF\r\n" },
        };
        EXPECT_EQ(scanPage(kImagePage, { "Example Racer", "", "SLUS-00000" }), expected);
    }

    TEST(PageScan, FontPageRowsWithACategory)
    {
        // The last row has no line end after it and is never read.
        const std::vector<PageCheat> expected = {
            { "Codes\\Max Money", "80044444 FFFF\r\n" },
            { "Codes\\Infinite Lives", "80010000 0009\r\n" },
            { "Codes\\Pok\xE9mon", "80010000 0001\r\n" },
        };
        EXPECT_EQ(scanPage(kFontPage, { "Selected Game", "Codes\\", "SLES-12345" }), expected);
    }

    TEST(PageScan, RowsOfAnyLengthAndEncoding)
    {
        const ImportTarget target { "Game", "", "SLUS-00000" };
        // Cell positions far beyond 16 bits.
        const std::string padding(70000, 'x');
        const std::string longRow = "<TR><TD>" + padding + "</TD><TD>Long</TD><TD>80000001 0001</TD></TR>\r\n";
        EXPECT_EQ(scanPage(longRow, target), (std::vector<PageCheat> { { padding, "80000001 0001\r\n" } }));

        // A UTF-8 page keeps its bytes; an entity still becomes one Windows-1252 byte.
        const std::string utf8 = "<tr><td>Pok\xC3\xA9mon &eacute;</td><td>80000002 0002</td></tr>\r\n";
        EXPECT_EQ(scanPage(utf8, target), (std::vector<PageCheat> { { "Pok\xC3\xA9mon \xE9", "80000002 0002\r\n" } }));

        EXPECT_TRUE(scanPage("<tr><td>No line end</td><td>80000003 0003</td></tr>", target).empty());
        EXPECT_TRUE(scanPage("", target).empty());
    }

    // A page saved with LF line ends, or with both kinds, reads as the same page with CR LF; a lone
    // CR stays inside its line.
    TEST(PageScan, AnyLineEndsReadAsCrLf)
    {
        const ImportTarget target { "Game", "Codes\\", "SLUS-00000" };
        for (const std::string& page : { kImagePage, kFontPage }) {
            const std::vector<PageCheat> expected = scanPage(page, target);
            ASSERT_FALSE(expected.empty());
            std::string lf, mixed;
            bool crlf = false;
            for (const char c : page) {
                if (c == '\r')
                    continue;
                if (c == '\n') {
                    mixed += crlf ? "\r\n" : "\n";
                    crlf = !crlf;
                }
                lf += c;
                if (c != '\n')
                    mixed += c;
            }
            EXPECT_EQ(scanPage(lf, target), expected);
            EXPECT_EQ(scanPage(mixed, target), expected);
        }
        const std::string row = "<TR><TD>1</TD><TD>A\rB</TD><TD>80000001 0001</TD></TR>";
        EXPECT_EQ(scanPage(row + "\n", target), scanPage(row + "\r\n", target));
        EXPECT_EQ(scanPage(row + "\n", target).at(0).description, "Codes\\A\rB");
    }

    // Writes the plan as the window does through the document: cut the old record, put the new one
    // where it stood or first under the header.
    std::string applyPlan(std::string workingCopy, const PageImportPlan& plan)
    {
        for (const CheatWrite& write : plan.writes) {
            const Removal removal = removeCheatText(workingCopy, plan.key, write.description);
            placeRecord(workingCopy, plan.key, removal.position, write.record);
        }
        return workingCopy;
    }

    TEST(ImportPlan, WritesInPageOrderSoTheBlockHoldsThemReversed)
    {
        const ImportTarget target { "Example Racer", "", "SLUS-00000" };
        const PageImportPlan plan = planImport(target, scanPage(kImagePage, target));
        EXPECT_EQ(plan.key, "Example Racer#SLUS-00000");
        const std::vector<CheatWrite> expected = {
            { "Infinite Health", "\"Infinite Health\r\n80012345 03E7\r\n" },
            { "Joker & Speed", "\"Joker & Speed\r\nD0054321 0100\r\n80065432 0100\r\n" },
            { "Max Gears", "\"Max Gears\r\n80012345 FFFF\r\n" },
        };
        EXPECT_EQ(plan.writes, expected);

        // An existing description is replaced where it stands; whatever kind it was, the import
        // writes a plain cheat.
        const std::string before = crlf("#Example Racer#SLUS-00000\n"
                                        "\"Max Money\n80044444 FFFF\n"
                                        "&Joker & Speed\n$00 Slow\n"
                                        "\"Other\n80000001 0001\n");
        const std::string after = crlf("#Example Racer#SLUS-00000\n"
                                       "\"Max Gears\n80012345 FFFF\n"
                                       "\"Infinite Health\n80012345 03E7\n"
                                       "\"Max Money\n80044444 FFFF\n"
                                       "\"Joker & Speed\nD0054321 0100\n80065432 0100\n"
                                       "\"Other\n80000001 0001\n");
        EXPECT_EQ(applyPlan(before, plan), after);
    }

    TEST(ImportPlan, NewGameWithACategory)
    {
        const ImportTarget target { "Selected Game", "Codes\\", "SLES-12345" };
        const PageImportPlan plan = planImport(target, scanPage(kFontPage, target));
        const std::string after = crlf("#Selected Game#SLES-12345\n"
                                       "\"Codes\\Pok\xE9mon\n80010000 0001\n"
                                       "\"Codes\\Infinite Lives\n80010000 0009\n"
                                       "\"Codes\\Max Money\n80044444 FFFF\n");
        EXPECT_EQ(applyPlan("", plan), after);
    }

    TEST(ImportPlan, RepeatedDescriptionsAndCancel)
    {
        const ImportTarget target { "Game", "", "SLUS-00000" };
        const std::vector<PageCheat> cheats
            = { { "Same", "80000001 0001\r\n" }, { "Next", "80000002 0002\r\n" }, { "Same", "80000003 0003\r\n" } };
        // The second "Same" replaces the first where it stood.
        EXPECT_EQ(applyPlan("#Game#SLUS-00000\r\n", planImport(target, cheats)),
            crlf("#Game#SLUS-00000\n\"Next\n80000002 0002\n\"Same\n80000003 0003\n"));
        EXPECT_TRUE(planImport({ "", "", "" }, cheats).writes.empty());
    }

    TEST(ImportPlan, ADescriptionOverALineEndIsNamedByItsOneLineForm)
    {
        // A category typed with a line break holds a CR LF, which the record writes as a blank. (The
        // page's own line ends never reach a cell: every LF ends a line.)
        const std::string page = "<TD>Foo Bar</TD><TD>80000000 0000</TD>\r\n";
        const ImportTarget target { "Game", "Top\r\n\\", "SLUS-00000" };
        const PageImportPlan plan = planImport(target, scanPage(page, target));
        const std::vector<CheatWrite> expected = { { "Top \\Foo Bar", "\"Top \\Foo Bar\r\n80000000 0000\r\n" } };
        EXPECT_EQ(plan.writes, expected);
        // Imported again, the cheat is replaced, not added a second time.
        const std::string once = applyPlan("#Game#SLUS-00000\r\n", plan);
        EXPECT_EQ(applyPlan(once, plan), once);
    }

    TEST(ImportPlan, DialogIdChecks)
    {
        struct Case {
            const char* id;
            ImportIdCheck expected;
        };
        const Case cases[] = {
            { "SLUS-01234", ImportIdCheck::Valid },
            { "SCES-12345", ImportIdCheck::Valid },
            { "SLPS-00001", ImportIdCheck::Valid },
            { "", ImportIdCheck::Empty },
            { "SLXX-12345", ImportIdCheck::NoRegion },
            { "SLUM-12345", ImportIdCheck::NoRegion },
            { "SLES-1234", ImportIdCheck::BadFormat },
            { "slus-01234", ImportIdCheck::BadFormat },
            { "XUS-SLUS12", ImportIdCheck::BadFormat },
            { "SLUS-01234 ", ImportIdCheck::BadFormat },
        };
        for (const Case& tc : cases)
            EXPECT_EQ(checkImportId(tc.id), tc.expected) << tc.id;
    }

} // namespace
} // namespace zam
