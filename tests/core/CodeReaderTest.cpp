// CodeReader and CodeWords: every code type read from its line and put in words, the malformed lines,
// and the structure between the lines of a cheat. Expected addresses and words are written out here.
#include "codes/CodeReader.h"
#include "codes/CodeWords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using zam::CodeKind;
using zam::CodeStep;
using zam::Comparison;
using zam::PairRole;

// The expected reading of one line. Width is in bits, or 0 where the code touches no memory word.
// Known memory types put the six address digits after 0x80, as in 300A1234 giving 0x800A1234.
// Other types keep the digits as they are, or 0.
struct LineCase {
    const char* line;
    CodeKind kind;
    int width;
    std::uint32_t address;
    std::uint16_t value;
    const char* words;
};

// One row per type of the classic devices, then lines that are no code. Each line is read as the
// only line of a cheat, so a two-line head is described without its partner here.
const LineCase kLines[] = {
    { "300A1234 0005", CodeKind::Write8, 8, 0x800A1234, 0x0005, "8-bit write of 0x05 to 0x800A1234" },
    { "80012345 03E7", CodeKind::Write16, 16, 0x80012345, 0x03E7, "16-bit write of 0x03E7 to 0x80012345" },
    { "10012344 0010", CodeKind::Increment16, 16, 0x80012344, 0x0010, "add 0x0010 to the word at 0x80012344" },
    { "11012344 0010", CodeKind::Decrement16, 16, 0x80012344, 0x0010, "subtract 0x0010 from the word at 0x80012344" },
    { "200A1234 0002", CodeKind::Increment8, 8, 0x800A1234, 0x0002, "add 0x02 to the byte at 0x800A1234" },
    { "210A1234 0002", CodeKind::Decrement8, 8, 0x800A1234, 0x0002, "subtract 0x02 from the byte at 0x800A1234" },
    { "D00A1234 0005", CodeKind::If16, 16, 0x800A1234, 0x0005,
        "if the word at 0x800A1234 equals 0x0005, then the next line" },
    { "D10A1234 0005", CodeKind::If16, 16, 0x800A1234, 0x0005,
        "if the word at 0x800A1234 does not equal 0x0005, then the next line" },
    { "D20A1234 0005", CodeKind::If16, 16, 0x800A1234, 0x0005,
        "if the word at 0x800A1234 is less than 0x0005, then the next line" },
    { "D30A1234 0005", CodeKind::If16, 16, 0x800A1234, 0x0005,
        "if the word at 0x800A1234 is greater than 0x0005, then the next line" },
    { "E00A1234 0005", CodeKind::If8, 8, 0x800A1234, 0x0005,
        "if the byte at 0x800A1234 equals 0x05, then the next line" },
    { "E10A1234 0005", CodeKind::If8, 8, 0x800A1234, 0x0005,
        "if the byte at 0x800A1234 does not equal 0x05, then the next line" },
    { "E20A1234 0005", CodeKind::If8, 8, 0x800A1234, 0x0005,
        "if the byte at 0x800A1234 is less than 0x05, then the next line" },
    { "E30A1234 0005", CodeKind::If8, 8, 0x800A1234, 0x0005,
        "if the byte at 0x800A1234 is greater than 0x05, then the next line" },
    { "D4000000 FFFE", CodeKind::IfButtons, 0, 0, 0xFFFE, "while the buttons 0xFFFE are held, the next line" },
    { "D5000000 0300", CodeKind::ButtonsOn, 0, 0, 0x0300, "the buttons 0x0300 turn all codes on" },
    { "D6000000 0C00", CodeKind::ButtonsOff, 0, 0, 0x0C00, "the buttons 0x0C00 turn all codes off" },
    { "C003C1FA F7FF", CodeKind::EnableWhen, 16, 0x8003C1FA, 0xF7FF,
        "all codes start once the word at 0x8003C1FA equals 0xF7FF" },
    { "C1000000 1388", CodeKind::Delay, 0, 0, 0x1388, "wait 0x1388 before the codes start" },
    { "C207AF9C 0010", CodeKind::CopyFrom, 8, 0x8007AF9C, 0x0010,
        "copy 0x0010 bytes from 0x8007AF9C to the address of an 80 line" },
    { "50000A02 0001", CodeKind::SerialRepeater, 0, 0x000A02, 0x0001,
        "repeat the next write 10 times, stepping the address by 0x02 and the value by 0x0001" },
    { "1F800130 0007", CodeKind::ScratchpadWrite16, 16, 0x1F800130, 0x0007,
        "16-bit write of 0x0007 to 0x1F800130 in the scratchpad" },
    { "00000000 0000", CodeKind::Separator, 0, 0, 0, "nothing: the pause between two serial repeaters" },
    // Read as the entry checks read them: either letter case, blanks anywhere.
    { "d00a12ab 00ff", CodeKind::If16, 16, 0x800A12AB, 0x00FF,
        "if the word at 0x800A12AB equals 0x00FF, then the next line" },
    { " 80 012345 03E7 ", CodeKind::Write16, 16, 0x80012345, 0x03E7, "16-bit write of 0x03E7 to 0x80012345" },
    // A byte code keeps all four value digits for the checks; the words show the byte the device writes.
    { "300A1234 0105", CodeKind::Write8, 8, 0x800A1234, 0x0105, "8-bit write of 0x05 to 0x800A1234" },
    { "00000000 FFFF", CodeKind::GroupEnd, 0, 0, 0xFFFF,
        "nothing: ends the lines that a C0 line before it runs under its test" },
    // Well formed but no classic type.
    { "90012345 0001", CodeKind::Unknown, 0, 0x012345, 0x0001, "type 90, which the classic devices do not have" },
    { "00000000 FFFE", CodeKind::Unknown, 0, 0, 0xFFFE, "type 00, which the classic devices do not have" },
    { "C3012345 0001", CodeKind::Unknown, 0, 0x012345, 0x0001, "type C3, which the classic devices do not have" },
    // Malformed: too short, too long, a foreign character, a disc id.
    { "8001234 03E7", CodeKind::Malformed, 0, 0, 0,
        "not a code line: a code is 8 hex digits, a blank and 4 hex digits" },
    { "80012345 03E70", CodeKind::Malformed, 0, 0, 0,
        "not a code line: a code is 8 hex digits, a blank and 4 hex digits" },
    { "8001234G 03E7", CodeKind::Malformed, 0, 0, 0,
        "not a code line: a code is 8 hex digits, a blank and 4 hex digits" },
    { "SLUS0123 4567", CodeKind::Malformed, 0, 0, 0,
        "not a code line: a code is 8 hex digits, a blank and 4 hex digits" },
};

// Every row, the malformed ones too, must give an instruction. A malformed line only gets the
// Malformed kind with zero fields.
TEST(CodeReader, ReadsEveryTypeAndPutsItInWords)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        const std::optional<zam::CodeInstruction> code = zam::readCodeLine(c.line);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->kind, c.kind);
        EXPECT_EQ(code->width, c.width);
        EXPECT_EQ(code->address, c.address);
        EXPECT_EQ(code->value, c.value);
        // The words are taken from step 0 of the line read as a whole cheat, because describeStep
        // needs the neighbouring steps to describe pairs.
        EXPECT_EQ(zam::describeStep(zam::readCheatCodes(c.line), 0), c.words);
    }
}

// The second digit picks the test for both the 16-bit D type and the 8-bit E type: 0 equal, 1 not
// equal, 2 less, 3 greater.
TEST(CodeReader, ConditionalsCarryTheirTest)
{
    const Comparison expected[] = { Comparison::Equal, Comparison::NotEqual, Comparison::Less, Comparison::Greater };
    const char* const words[] = { "D00A1234 0005", "D10A1234 0005", "D20A1234 0005", "D30A1234 0005" };
    const char* const bytes[] = { "E00A1234 0005", "E10A1234 0005", "E20A1234 0005", "E30A1234 0005" };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(zam::readCodeLine(words[i])->comparison, expected[i]) << words[i];
        EXPECT_EQ(zam::readCodeLine(bytes[i])->comparison, expected[i]) << bytes[i];
    }
}

// A line of only blanks is no instruction at all, not a malformed one, and readCheatCodes keeps no
// step for it.
TEST(CodeReader, BlankLinesAreNoInstruction)
{
    EXPECT_FALSE(zam::readCodeLine("").has_value());
    EXPECT_FALSE(zam::readCodeLine("   ").has_value());
    EXPECT_TRUE(zam::readCheatCodes("\r\n  \r\n").empty());
}

// A "?" digit counts as zero and sets a flag, while the words keep the "?". So 3009C6E? reads as
// address 0x8009C6E0. A "?" in the type digit gives Unknown, not Malformed.
TEST(CodeReader, WildCardsShowInTheWordsAndCountAsZero)
{
    const auto code = zam::readCodeLine("8009C6E4 00??");
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->kind, CodeKind::Write16);
    EXPECT_TRUE(code->wildValue);
    EXPECT_FALSE(code->wildAddress);
    EXPECT_EQ(code->value, 0);
    EXPECT_EQ(zam::describeStep(zam::readCheatCodes("8009C6E4 00??"), 0), "16-bit write of 0x00?? to 0x8009C6E4");

    const auto wildAddress = zam::readCodeLine("3009C6E? 0001");
    EXPECT_TRUE(wildAddress->wildAddress);
    EXPECT_EQ(wildAddress->address, 0x8009C6E0u);
    EXPECT_EQ(zam::readCodeLine("?009C6E4 0001")->kind, CodeKind::Unknown);
}

// In 50001A04, the digits after 5000 give a count of 0x1A and an address step of 04. The value
// step is the whole value field, 0x0102. In the 50000A02 row above, the count 0x0A becomes "10
// times".
TEST(CodeReader, RepeaterFieldsComeFromTheDigits)
{
    const zam::RepeaterFields fields = zam::repeaterFields(*zam::readCodeLine("50001A04 0102"));
    EXPECT_EQ(fields.count, 0x1A);
    EXPECT_EQ(fields.addressStep, 4);
    EXPECT_EQ(fields.valueStep, 0x0102);
}

// What a cheat's structure should hold for one step.
struct StepShape {
    // Box line of the step, not its index. Blank lines count, as in the nesting test.
    CodeKind kind;
    std::size_t line;
    // The pairing role, with `partner` the index of the other step of the pair.
    PairRole role;
    // `guardedBy` and `guards` are step indices linking a conditional to the single step right
    // after it.
    std::optional<std::size_t> partner, guardedBy, guards;
};

// The size is asserted first so the loop cannot index past either vector.
void expectShape(const std::vector<CodeStep>& steps, const std::vector<StepShape>& shape)
{
    ASSERT_EQ(steps.size(), shape.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].code.kind, shape[i].kind);
        EXPECT_EQ(steps[i].line, shape[i].line);
        EXPECT_EQ(steps[i].role, shape[i].role);
        EXPECT_EQ(steps[i].partner, shape[i].partner);
        EXPECT_EQ(steps[i].guardedBy, shape[i].guardedBy);
        EXPECT_EQ(steps[i].guards, shape[i].guards);
    }
}

constexpr auto none = std::nullopt;

TEST(CheatCodes, AConditionalGuardsTheNextLineAndChainsNest)
{
    // A blank line in the box counts for the line number but is no step.
    expectShape(zam::readCheatCodes("D00A1234 0005\r\nE00A1236 0001\r\n\r\n80012345 03E7\r\n80012346 0001"),
        {
            { CodeKind::If16, 0, PairRole::None, none, none, 1 },
            { CodeKind::If8, 1, PairRole::None, none, 0, 2 },
            { CodeKind::Write16, 3, PairRole::None, none, 1, none },
            { CodeKind::Write16, 4, PairRole::None, none, none, none },
        });
}

// With no step after it, the button test gets no `guards`, and the write before it is not
// affected.
TEST(CheatCodes, AConditionalAtTheEndGuardsNothing)
{
    expectShape(zam::readCheatCodes("80012345 03E7\r\nD4000000 FFFE\r\n"),
        {
            { CodeKind::Write16, 0, PairRole::None, none, none, none },
            { CodeKind::IfButtons, 1, PairRole::None, none, none, none },
        });
}

// A head pairs only with the write right after it, 16-bit or 8-bit. The second write after the
// first head stays alone. The count 06 and step 02 of the first head do not spread the pairing to
// more lines.
TEST(CheatCodes, SerialRepeaterPairsWithTheNextWriteOnly)
{
    const auto steps = zam::readCheatCodes("50000602 0000\r\n8003DA7E 0101\r\n8003DA80 0001\r\n"
                                           "50000A01 0000\r\n3001E240 0001\r\n"
                                           "50000A01 0000\r\n10012344 0001");
    expectShape(steps,
        {
            { CodeKind::SerialRepeater, 0, PairRole::RepeaterHead, 1, none, none },
            { CodeKind::Write16, 1, PairRole::RepeatedWrite, 0, none, none },
            { CodeKind::Write16, 2, PairRole::None, none, none, none },
            { CodeKind::SerialRepeater, 3, PairRole::RepeaterHead, 4, none, none },
            { CodeKind::Write8, 4, PairRole::RepeatedWrite, 3, none, none },
            // An increment is nothing a repeater can repeat: the head stays alone.
            { CodeKind::SerialRepeater, 5, PairRole::RepeaterHead, none, none, none },
            { CodeKind::Increment16, 6, PairRole::None, none, none, none },
        });
    // A paired write's words point back to its head; the unpaired write gets the plain words.
    EXPECT_EQ(zam::describeStep(steps, 1), "16-bit write of 0x0101 to 0x8003DA7E, repeated as the line above says");
    EXPECT_EQ(zam::describeStep(steps, 2), "16-bit write of 0x0001 to 0x8003DA80");
}

// A copy pairs only with an 80 line. The second copy is followed by a 30 line, so it gets no
// partner and the 30 line keeps no role.
TEST(CheatCodes, CopyPairsWithANext80LineAndNamesItsTarget)
{
    const auto steps = zam::readCheatCodes("C207AF9C 0010\r\n8009A29C 0000\r\nC207AFEC 0001\r\n3009A29C 0000");
    expectShape(steps,
        {
            { CodeKind::CopyFrom, 0, PairRole::CopySource, 1, none, none },
            { CodeKind::Write16, 1, PairRole::CopyTarget, 0, none, none },
            { CodeKind::CopyFrom, 2, PairRole::CopySource, none, none, none },
            { CodeKind::Write8, 3, PairRole::None, none, none, none },
        });
    // Once paired, the copy names its target address; unpaired, as in step 2, it falls back to the
    // generic words.
    EXPECT_EQ(zam::describeStep(steps, 0), "copy 0x0010 bytes from 0x8007AF9C to 0x8009A29C");
    EXPECT_EQ(zam::describeStep(steps, 1), "the target 0x8009A29C of the copy above");
    EXPECT_EQ(zam::describeStep(steps, 2), "copy 0x0001 bytes from 0x8007AFEC to the address of an 80 line");
}

// The guard covers the head alone, yet the head still pairs with the write after it. The write
// itself is not guarded.
TEST(CheatCodes, AGuardedHeadKeepsItsPair)
{
    expectShape(zam::readCheatCodes("D00A1234 0005\r\n50000602 0000\r\n8003DA7E 0101"),
        {
            { CodeKind::If16, 0, PairRole::None, none, none, 1 },
            { CodeKind::SerialRepeater, 1, PairRole::RepeaterHead, 2, 0, none },
            { CodeKind::Write16, 2, PairRole::RepeatedWrite, 1, none, none },
        });
}

// A malformed line is still a step. It takes the guard of the line above, so the write after it
// runs unguarded.
TEST(CheatCodes, AMalformedLineStaysInItsPlace)
{
    expectShape(zam::readCheatCodes("D00A1234 0005\r\nSLUS0123 4567\r\n80012345 03E7"),
        {
            { CodeKind::If16, 0, PairRole::None, none, none, 1 },
            { CodeKind::Malformed, 1, PairRole::None, none, 0, none },
            { CodeKind::Write16, 2, PairRole::None, none, none, none },
        });
}

} // namespace
