/*
 * Checks what CheatSearch reports when a text is searched within one game block. The helper runs a
 * search over a block and turns each match into "description | line", so a test can compare whole
 * results in order. The tests cover which kinds of line are searched, letter case, lines with
 * leading blanks, and the stop at the end line.
 */
#include "browse/CheatSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zam;

namespace {

// One game whose records hold every kind of line: title, comment, code, remark, value, range, list
// and value names. The last record's code line starts with blanks.
const std::string kBlock = "#Racer#SLUS-00001\r\n"
                           "\"Infinite Time\r\n"
                           ".Works in RACE mode\r\n"
                           "80012345 03E7\r\n"
                           "\"Select Car\r\n"
                           ";race remark\r\n"
                           "800A1234 00??\r\n"
                           "?00-0F\r\n"
                           "&Car Names\r\n"
                           "$00 Race car\r\n"
                           "\xA7N  Super Speed \r\n"
                           "  D0054321 ????\r\n";

// The block defaults to kBlock. Matches come out in block order, each pairing the record's
// description with the raw line that matched.
std::vector<std::string> found(std::string_view text, std::string_view block = kBlock)
{
    std::vector<CheatMatch> matches;
    CheatSearch(text).searchBlock(block, matches);
    std::vector<std::string> out;
    for (const CheatMatch& m : matches)
        out.push_back(m.description + " | " + m.line);
    return out;
}

TEST(CheatSearch, FindsDescriptionsCommentsAndCodesInAnyCase)
{
    using V = std::vector<std::string>;
    // Only the comment line holds "race" in any case; "Racer" in the header does not count, see
    // below.
    EXPECT_EQ(found("race"), V { "Infinite Time | .Works in RACE mode" }); // not the remark, not the value line
    EXPECT_EQ(found("CAR"), (V { "Select Car | \"Select Car", "Car Names | &Car Names" }));
    EXPECT_EQ(found("8001"), V { "Infinite Time | 80012345 03E7" }); // an address that starts with it
    // The indented code line is still found and belongs to the record above it.
    EXPECT_EQ(found("d005"), V { "Super Speed |   D0054321 ????" });
    // The description is reported without its padding blanks, while the line keeps them.
    EXPECT_EQ(found("speed"), V { "Super Speed | \xA7N  Super Speed " });
    EXPECT_EQ(found("00-0F"), V {}); // range lines are not searched
    EXPECT_EQ(found("Racer"), V {}); // nor the header
    EXPECT_EQ(found(""), V {});
    EXPECT_EQ(found("time\r\n."), V {}); // a text never runs over a line end
}

TEST(CheatSearch, StopsAtTheEndLineAndReportsEachRecordOnce)
{
    const std::string block = "#G#SLUS-00001\r\n\"Aa\r\n.aa\r\n80012345 00AA\r\n.end\r\n\"Aa later\r\n";
    // The title and the ".aa" comment both match, but the record is reported once, with its first
    // matching line. The record after ".end" is never reached.
    EXPECT_EQ(found("aa", block), std::vector<std::string> { "Aa | \"Aa" });
}

} // namespace
