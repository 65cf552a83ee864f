// CodeReader: what each Game Shark code line of a cheat does, as typed instructions, and how the
// lines of a cheat hang together (a conditional and the line it guards, the two lines of a serial
// repeater or of a copy). The reader knows more types than the entry checks accept, so that it can
// say what a refused line would have done.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zam {

enum class CodeKind {
    Write8, // 30
    Write16, // 80
    Increment16, // 10
    Decrement16, // 11
    Increment8, // 20
    Decrement8, // 21
    If16, // D0-D3: the next line runs only if the test holds
    If8, // E0-E3
    IfButtons, // D4: the next line runs while the buttons are held
    ButtonsOn, // D5: buttons that turn all codes on
    ButtonsOff, // D6: buttons that turn all codes off
    EnableWhen, // C0: all codes start once the word equals the value
    Delay, // C1: a wait before the codes start
    CopyFrom, // C2: copies bytes to the address of the next (80) line
    SerialRepeater, // 50: repeats the next (30 or 80) write
    ScratchpadWrite16, // 1F: a word into the 1 KB scratchpad
    Separator, // 00000000 0000: the empty line that devices on CD need between two serial repeaters
    // 00000000 FFFF: lists that run every line after a C0 line under its test (rather than only the
    // start of all codes) close that run with this line.
    GroupEnd,
    Unknown, // well formed, but no type of the classic devices
    Malformed, // not 8 + 4 hex digits
};

// The test of a conditional (D0-D3, E0-E3), in the order of the type's second digit.
enum class Comparison { Equal, NotEqual, Less, Greater };

// A line's part in a two-line code.
enum class PairRole { None, RepeaterHead, RepeatedWrite, CopySource, CopyTarget };

struct CodeInstruction {
    CodeKind kind = CodeKind::Malformed;
    int width = 0; // 8 or 16 for what reads or writes memory, 0 otherwise
    // The address in the console's memory map: 0x80000000 plus the six address digits for main RAM,
    // 0x1F000000 plus them for the scratchpad; for a serial repeater, D4-D6 and C1 the digits as
    // they stand (the repeater's count and step are in them).
    std::uint32_t address = 0;
    std::uint16_t value = 0; // all four value digits, so that a byte code's high byte can be seen
    Comparison comparison = Comparison::Equal; // for If8 and If16
    // The line as read: capitals, blanks removed; "?" wild cards kept. Empty when malformed.
    std::array<char, 12> digits {};
    bool wildAddress = false; // a "?" among the address digits (taken as 0 in `address`)
    bool wildValue = false; // a "?" among the value digits (taken as 0 in `value`)

    bool operator==(const CodeInstruction&) const = default;
};

// One code line as the entry checks read it: either letter case, blanks anywhere left out,
// twelve hex digits or "?" in all. A blank line is no instruction (nullopt).
std::optional<CodeInstruction> readCodeLine(std::string_view line);

// One line of a cheat with its place among the others.
struct CodeStep {
    CodeInstruction code;
    // The line of the code box it was read from, 0-based, blank lines counted; the whole-file check
    // puts the line of the file here.
    std::size_t line = 0;
    PairRole role = PairRole::None;
    std::optional<std::size_t> partner; // the step of the other line of its two-line code
    std::optional<std::size_t> guardedBy; // the conditional step just before it, if any
    std::optional<std::size_t> guards; // for a conditional: the step it guards; none at the end
};

// A serial repeater's fields, from the digits of its line (5000NNSS DDDD).
struct RepeaterFields {
    int count = 0; // NN
    int addressStep = 0; // SS
    std::uint16_t valueStep = 0; // DDDD
};
RepeaterFields repeaterFields(const CodeInstruction& code);

// A conditional: D0-D3, E0-E3 or D4, each of which decides whether the next line runs.
bool isConditional(CodeKind kind);

// A cheat's code box (lines ending in CR LF, as the entry checks cut them; the last may lack it),
// one step per line that is not blank. A conditional guards the next step; a serial repeater pairs
// with a next 30 or 80 line, a copy with a next 80 line; a head without such a line is left with
// no partner.
std::vector<CodeStep> readCheatCodes(std::string_view codes);

// The same structure for steps read one line at a time (their code and line set, the rest as
// readCodeLine leaves it), for a reader that cuts the lines itself.
void linkCheatSteps(std::span<CodeStep> steps);

// A step with no structure yet, as linkCheatSteps takes it.
CodeStep unlinkedStep(const CodeInstruction& code, std::size_t line);

} // namespace zam
