// CodeWords: a code line of a cheat in plain words, as the window's explanation shows it beside the
// line, for example "16-bit write of 0x03E7 to 0x80012345".
#pragma once

#include "codes/CodeReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zam {

// The words for steps[index]; a line of a two-line code names what its partner adds.
std::string describeStep(const std::vector<CodeStep>& steps, std::size_t index);

} // namespace zam
