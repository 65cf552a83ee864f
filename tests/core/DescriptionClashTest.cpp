// Refusing an update that would give a game two records of one description.
#include "browse/DescriptionClash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kBlock = "#Racer#SLUS-00001\r\n"
                           "\"Fast\r\n80000000 0001\r\n"
                           "&Names\r\n$01 One\r\n"
                           "\xA7N  Joker  \r\nD0000000 ????\r\n"
                           "\xA7R Back\r\nD0000000 ????\r\n"
                           "\" Blanks kept \r\n80000002 0002\r\n"
                           "\"Twice\r\n80000003 0003\r\n"
                           "\"Twice\r\n80000004 0004\r\n"
                           ".end\r\n"
                           "\"After End\r\n80000005 0005\r\n";

TEST(DescriptionClash, ComparesAsTheCheatListShowsNames)
{
    struct Case {
        const char* oldDescription;
        const char* newDescription;
        bool clash;
    } cases[] = {
        { "Fast", "Fast", false }, // unchanged name
        { "Fast", "Faster", false }, { "Fast", "Names", true }, // a list of code extensions
        { "Fast", "Joker", true }, // a joker command, listed without its blanks
        { "Fast", "Back", true }, // a reversed joker command
        { "Fast", " Blanks kept ", true }, // a plain cheat keeps its blanks in the list
        { "Fast", "Blanks kept", false }, { "Fast", "fast", false }, // letter case counts
        { "Names", "Fast", true }, // from any kind of record
        { "Joker", "Fast", true }, { "Twice", "Twice", false }, // a repeat already in the file does not block an update
        { "Twice", "Fast", true }, { "Fast", "Twice", true },
        { "Fast", "After End", false }, // nothing after the end line belongs to the game
        { "Fast", "Racer#SLUS-00001", false }, // the header line names no cheat
    };
    for (const auto& c : cases)
        EXPECT_EQ(zam::anotherCheatHasDescription(kBlock, c.oldDescription, c.newDescription), c.clash)
            << "'" << c.oldDescription << "' -> '" << c.newDescription << "'";
}

TEST(DescriptionClash, EmptyAndHeaderOnlyBlocksHoldNoNames)
{
    EXPECT_FALSE(zam::anotherCheatHasDescription("", "A", "B"));
    EXPECT_FALSE(zam::anotherCheatHasDescription("#Racer#SLUS-00001\r\n", "A", "B"));
    // The block of the next game is not this game's.
    EXPECT_FALSE(zam::anotherCheatHasDescription("#A#SLUS-00001\r\n\"X\r\n#B#SLUS-00002\r\n\"Y\r\n", "X", "Y"));
}

} // namespace
