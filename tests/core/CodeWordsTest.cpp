// CodeWords over a whole code box: each line keeps its place and carries the rules it breaks.
#include "codes/CodeWords.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeWords, EachLineOfTheBoxKeepsItsPlaceAndItsWarnings)
{
    const auto lines = zam::describeCodes("\r\n801A98E7 0258\r\n\r\nD0012344 0001\r\n  \r\n");
    const std::vector<zam::CodeLineWords> expected = {
        { 0, "blank: left out when the cheat is written", {} },
        { 1, "16-bit write of 0x0258 to 0x801A98E7", { "odd-address" } },
        { 2, "blank: left out when the cheat is written", {} },
        { 3, "if the word at 0x80012344 equals 0x0001, then the next line", { "dangling-conditional" } },
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(zam::describeCodes("\r\n \r\n").empty());
}

} // namespace
