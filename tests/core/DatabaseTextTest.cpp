// The line scan, finding games, block bounds and the end line of the database text.
#include "store/DatabaseText.h"
#include "FlatModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers every line the scanner yields, in order, as owned strings so a whole scan compares with
// == against a case's list; an empty text gives an empty vector because next() reports no line.
std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    zam::LineScanner scanner(text);
    while (scanner.next())
        lines.emplace_back(scanner.line());
    return lines;
}

TEST(LineScan, LinesEndAtCrLfOrAtTheEndOfTheText)
{
    // Only the pair CR LF ends a line: a lone CR or LF stays inside its line, a final CR LF adds
    // no empty line after it, and a bare CR at the very end stays in the last line.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        { "", {} },
        { "no line end", { "no line end" } },
        { "a\r\nb", { "a", "b" } },
        { "a\r\n\r\nb\r\n", { "a", "", "b" } },
        { "lone\rcr\nlf\r\n", { "lone\rcr\nlf" } },
        { "\r\n", { "" } },
        { "a\r\nb\r", { "a", "b\r" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text;
}

TEST(HeaderLine, SplitsTitleAndId)
{
    // The leading # is dropped and the first later # splits title from id; blanks on both sides
    // are kept, later # signs stay in the id, and with no second # the id is empty.
    struct Case {
        const char* line;
        const char* title;
        const char* id;
    } cases[] = {
        { "#Example Racer#SLUS-00000", "Example Racer", "SLUS-00000" },
        { "#Title only", "Title only", "" },
        { "# Blanks kept #SLES-1 ", " Blanks kept ", "SLES-1 " },
        { "#A#B#C", "A", "B#C" },
        { "#", "", "" },
    };
    for (const auto& c : cases) {
        const auto header = zam::splitHeaderLine(c.line);
        EXPECT_EQ(header.title, c.title) << c.line;
        EXPECT_EQ(header.id, c.id) << c.line;
    }
}

TEST(FindGame, OnlyAWholeHeaderLineCounts)
{
    // The quoted note line also holds #Racer#SLUS-00001 followed by CR LF, so the expected offset
    // comes from rfind, which lands on the real header; the remark, the note and the header with
    // extra words must all be passed over.
    const std::string text = ";#Racer#SLUS-00001 in a remark\r\n"
                             "#Other#SLES-00002\r\n"
                             "\"Note #Racer#SLUS-00001\r\n"
                             "#Racer#SLUS-00001 Special\r\n"
                             "#Racer#SLUS-00001\r\n"
                             "#Last#SLPS-00003";
    EXPECT_EQ(zam::findGame(text, "Racer#SLUS-00001"), text.rfind("#Racer#SLUS-00001\r\n"));
    EXPECT_EQ(zam::findGame(text, "Other#SLES-00002"), text.find("#Other"));
    // The last line is a line without its CR LF too.
    EXPECT_EQ(zam::findGame(text, "Last#SLPS-00003"), text.find("#Last"));
    EXPECT_EQ(zam::findGame("#Alone#SLUS-1", "Alone#SLUS-1"), 0u);
    // A header counts only at the start of a line, and offset 0 is one; the next check shows that
    // a key that is a mere prefix of an id matches nothing.
    EXPECT_EQ(zam::findGame("x#Alone#SLUS-1", "Alone#SLUS-1"), zam::npos);
    EXPECT_EQ(zam::findGame(text, "Racer#SLUS-0000"), zam::npos);
    EXPECT_EQ(zam::findGame("#First#SLUS-1\r\n", "First#SLUS-1"), 0u);
}

TEST(FindGame, HeaderWithoutSecondHashIsFoundByItsListedKey)
{
    // A header with no second # is found under its title followed by #, and its block still runs
    // up to the next header.
    const std::string text = "#Loose Title\r\n\"Cheat\r\n80000000 0001\r\n#Next#SLUS-1\r\n";
    EXPECT_EQ(zam::findGame(text, "Loose Title#"), 0u);
    const auto block = zam::findGameBlock(text, "Loose Title#");
    ASSERT_TRUE(block);
    EXPECT_EQ(text.substr(block->begin, block->size()), "#Loose Title\r\n\"Cheat\r\n80000000 0001\r\n");
}

TEST(GameBlock, EndsAtNextHeaderEndLineOrTheEndOfTheText)
{
    // A block runs from its header to the next header or to a line that is .end in any letter
    // case, which stays outside; .ending ends nothing, and with neither the block takes the rest
    // of the text.
    struct Case {
        const char* text;
        const char* key;
        const char* block;
    } cases[] = {
        { "#A#1\r\nx\r\n#B#2\r\ny\r\n", "A#1", "#A#1\r\nx\r\n" },
        { "#A#1\r\nx\r\n#B#2\r\ny\r\n", "B#2", "#B#2\r\ny\r\n" },
        { "#A#1\r\nx\r\n.end\r\n", "A#1", "#A#1\r\nx\r\n" },
        { "#A#1\r\nx\r\n.END\r\n", "A#1", "#A#1\r\nx\r\n" },
        // A last line without its CR LF is a line like any other.
        { "#A#1\r\nx\r\n.end", "A#1", "#A#1\r\nx\r\n" },
        { "#A#1\r\nx\r\ntail", "A#1", "#A#1\r\nx\r\ntail" },
        { "#A#1", "A#1", "#A#1" },
        { "#A#1\r\n#B#2", "A#1", "#A#1\r\n" },
        { "#A#1\r\n#B#2\r\n", "A#1", "#A#1\r\n" },
        { "#A#1\r\n.ending\r\n", "A#1", "#A#1\r\n.ending\r\n" },
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        const auto block = zam::findGameBlock(text, c.key);
        // ASSERT rather than EXPECT, so a missing block stops the case before it is dereferenced.
        ASSERT_TRUE(block) << c.text;
        EXPECT_EQ(text.substr(block->begin, block->size()), c.block) << c.text;
    }
}

TEST(NewGame, HeaderGoesBeforeTheFirstHeaderLine)
{
    // The new header goes in front of the first header, else in front of the end line, else at the
    // end; a last line without CR LF first gets its CR LF.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        { ";remark\r\n#A#1\r\nx\r\n.end\r\n", ";remark\r\n#N#9\r\n#A#1\r\nx\r\n.end\r\n" },
        { ";remark\r\n.end\r\n", ";remark\r\n#N#9\r\n.end\r\n" },
        { "", "#N#9\r\n" },
        { ";remark\r\n", ";remark\r\n#N#9\r\n" },
        { ";unfinished", ";unfinished\r\n#N#9\r\n" },
    };
    for (const auto& c : cases) {
        std::string text = c.before;
        zam::insertNewGame(text, "#N#9\r\n");
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(EndLine, SavedTextAlwaysEndsWithIt)
{
    // An end line counts only after a CR LF: .end as the whole first line, or x.end, gets a second
    // end line, and an empty text becomes CR LF then .end. An end line already last keeps its
    // letter case.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        { "", "\r\n.end\r\n" },
        { "#A#1\r\n", "#A#1\r\n.end\r\n" },
        { "#A#1", "#A#1\r\n.end\r\n" },
        { "#A#1\r\n.end\r\n", "#A#1\r\n.end\r\n" },
        { "#A#1\r\n.END\r\n", "#A#1\r\n.END\r\n" },
        // An end line without its CR LF gets it, and no second end line.
        { "#A#1\r\n.end", "#A#1\r\n.end\r\n" },
        { "#A#1\r\n.End", "#A#1\r\n.End\r\n" },
        { "#A#1\r\nx.end", "#A#1\r\nx.end\r\n.end\r\n" },
        { ".end\r\n", ".end\r\n.end\r\n" },
        { ".end", ".end\r\n.end\r\n" },
    };
    for (const auto& c : cases) {
        std::string text = c.before;
        zam::ensureEndLine(text);
        EXPECT_EQ(text, c.after) << c.before;
    }
}

} // namespace
