// CodeFixes: an odd 16-bit write split into two byte writes, and every place where it must not be.
#include "codes/CodeFixes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One case: `why` labels the trace, `codes` is the box text, and `fixed` is the box text expected
// afterwards.
struct FixCase {
    const char* why;
    const char* codes;
    const char* fixed; // the codes after every fix; the same text where none applies
};

// The first six cases split the write. For "801A98E7 0258", the low byte 58 goes to 801A98E7 and
// the high byte 02 to 801A98E8, both as type 30. In the carry case, 8001FFFF + 1 gives 30020000.
// The remaining cases leave the text untouched.
const FixCase kFixes[] = {
    { "a lone odd write", "801A98E7 0258", "301A98E7 0058\r\n301A98E8 0002" },
    { "lines around it and blank lines stay, in their place", "80012344 0001\r\n\r\n801A98E7 0258\r\n30012345 0001\r\n",
        "80012344 0001\r\n\r\n301A98E7 0058\r\n301A98E8 0002\r\n30012345 0001\r\n" },
    { "the byte carry crosses into the next digit", "8001FFFF ABCD", "3001FFFF 00CD\r\n30020000 00AB" },
    { "after a conditional's guarded line, a line runs on its own", "D0012344 0001\r\n80012344 0001\r\n80012345 0203",
        "D0012344 0001\r\n80012344 0001\r\n30012345 0003\r\n30012346 0002" },
    { "two odd writes", "80000001 1122\r\n80000003 3344",
        "30000001 0022\r\n30000002 0011\r\n30000003 0044\r\n30000004 0033" },
    { "lower-case digits and inner blanks are read as the entry checks read them", "801a 98e7 02 58",
        "301A98E7 0058\r\n301A98E8 0002" },

    { "an even write", "801A98E6 0258", "801A98E6 0258" },
    { "an odd 16-bit increment is not a write", "101A98E7 0001", "101A98E7 0001" },
    { "an odd byte write", "301A98E7 0001", "301A98E7 0001" },
    { "a 16-bit conditional guards it", "D0012344 0001\r\n801A98E7 0258", "D0012344 0001\r\n801A98E7 0258" },
    { "a byte conditional guards it", "E0012344 0001\r\n801A98E7 0258", "E0012344 0001\r\n801A98E7 0258" },
    { "buttons guard it", "D4000000 FFFE\r\n801A98E7 0258", "D4000000 FFFE\r\n801A98E7 0258" },
    { "a serial repeater repeats it", "50000202 0000\r\n801A98E7 0258", "50000202 0000\r\n801A98E7 0258" },
    { "a copy's target", "C2012344 0010\r\n801A98E7 0000", "C2012344 0010\r\n801A98E7 0000" },
    { "a wild card in the value", "801A98E7 02??", "801A98E7 02??" },
    { "a wild card in the address", "801A98E? 0258", "801A98E? 0258" },
    { "the next byte has no six-digit address", "80FFFFFF 0258", "80FFFFFF 0258" },
    { "not a code line", "801A98E7 025", "801A98E7 025" },
};

TEST(CodeFixes, AnOddWriteBecomesTwoByteWritesWhereThatIsSafe)
{
    for (const FixCase& c : kFixes) {
        SCOPED_TRACE(c.why);
        const auto steps = zam::readCheatCodes(c.codes);
        // The fixes are derived from the parsed steps but applied to the raw text, so blank lines
        // and unchanged lines stay where they were.
        EXPECT_EQ(zam::applyCodeFixes(c.codes, zam::codeFixes(steps)), c.fixed);
    }
}

TEST(CodeFixes, TheFixNamesTheLineOfTheCodeBox)
{
    // The box lines are blank, even write, blank, odd write. Step 0 is the even write, so no fix
    // comes from it.
    const auto steps = zam::readCheatCodes("\r\n80012344 0001\r\n\r\n801A98E7 0258");
    EXPECT_FALSE(zam::splitOddWrite(steps, 0));
    const auto fix = zam::splitOddWrite(steps, 1);
    ASSERT_TRUE(fix);
    EXPECT_EQ(*fix, (zam::CodeFix { 3, { "301A98E7 0058", "301A98E8 0002" } }));
}

} // namespace
