// CodeFixes: rewrites of code lines that do what the line did in a way a console runs safely, offered
// beside a warning only where the rewrite cannot change what the cheat does.
#pragma once

#include "codes/CodeReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

struct CodeFix {
    std::size_t line = 0; // the line of the code box it replaces, 0-based, blank lines counted
    std::vector<std::string> lines; // what stands there instead, each as "TTAAAAAA VVVV"

    bool operator==(const CodeFix&) const = default;
};

// The two byte writes (low byte first, as the console stores a word) that do what the 16-bit write
// of steps[index] at an odd address does. None for any other line, and none where the two lines
// would not run as one: the line a conditional guards, the second line of a serial repeater or of a
// copy, a wild card (the extensions fill the "?" digits in the order they stand) and the last address
// that six digits can give.
std::optional<CodeFix> splitOddWrite(const std::vector<CodeStep>& steps, std::size_t index);

// Every fix that applies to the cheat, in the order of its lines.
std::vector<CodeFix> codeFixes(const std::vector<CodeStep>& steps);

// The code box with each fix in place of its line; every other line and line end stays as it stands.
std::string applyCodeFixes(std::string_view codes, const std::vector<CodeFix>& fixes);

} // namespace zam
