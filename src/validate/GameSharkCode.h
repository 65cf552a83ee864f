// The Game Shark opcode table, in one place: the opcodes that a code
// line may start with and the lines that the opcode message lists for them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zam {

struct Opcode {
    std::string_view code; // the first two characters of a code line, capital letters
    std::string_view line; // its line in the opcode message
};

// Table order is the order of the message.
inline constexpr std::array<Opcode, 15> kOpcodes = { {
    { "80", "80 - 16-Bit Constant Write" },
    { "30", "30 - 8-Bit Constant Write" },
    { "10", "10 - 16-Bit Increment Once" },
    { "11", "11 - 16-Bit Decrement Once" },
    { "20", "20 - 8-Bit Increment Once" },
    { "21", "21 - 8-Bit Decrement Once" },
    { "50", "50 - Serial Repeater" },
    { "D0", "D0 - 16-Bit If Equal To" },
    { "D1", "D1 - 16-Bit If Not Equal To" },
    { "D2", "D2 - 16-Bit If Less Than" },
    { "D3", "D3 - 16-Bit If Greater Than" },
    { "E0", "E0 - 8-Bit If Equal To" },
    { "E1", "E1 - 8-Bit If Not Equal To" },
    { "E2", "E2 - 8-Bit If Less Than" },
    { "E3", "E3 - 8-Bit If Greater Than" },
} };

// Whether the two characters are an opcode of the table; compared exactly (capital D and E). Here
// rather than in the source file so that the code rule, which asks it of every code line, can
// inline it.
constexpr bool isValidOpcode(std::string_view twoChars)
{
    for (const Opcode& op : kOpcodes)
        if (twoChars.size() == 2 && op.code[0] == twoChars[0] && op.code[1] == twoChars[1])
            return true;
    return false;
}

// The 17-line opcode message for a refused code line (as checked: capitals, blanks removed),
// lines joined by CR LF, no line break at the end.
std::string opcodeMessage(std::string_view codeLine);

} // namespace zam
