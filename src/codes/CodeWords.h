// CodeWords: a code line of a cheat in plain words, as the window's explanation shows it beside the
// line, for example "16-bit write of 0x03E7 to 0x80012345".
#pragma once

#include "codes/CodeReader.h"
#include "codes/CodeWarnings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

// The words for steps[index]; a line of a two-line code names what its partner adds.
std::string describeStep(const std::vector<CodeStep>& steps, std::size_t index);

// One line of a code box in plain words, with the names of the warning rules it breaks.
struct CodeLineWords {
    std::size_t line = 0; // 0-based, blank lines counted
    std::string words;
    std::vector<std::string_view> rules; // names from codeRules(), in their order

    bool operator==(const CodeLineWords&) const = default;
};

// Every line of a code box (cut at CR LF) up to its last one that is not blank; a blank line
// between code lines is named too, since the editor leaves it out when it writes the cheat.
// `place` gives the ids that the rules compare code lines with, where they are known.
std::vector<CodeLineWords> describeCodes(std::string_view codes, const CheatPlace& place = {});

} // namespace zam
