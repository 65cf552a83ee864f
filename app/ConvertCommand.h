// `zam-editor --convert IN OUT`: cheats from one kind of file to another, on a terminal without a
// display.
#pragma once

#include "CommandLine.h"

namespace zam::cli {

// Exit status: 0 when everything was carried, 1 when something was left out (each listed on the
// error output), 2 when IN cannot be read, OUT cannot be written or the files are of no known kind.
int runConvert(const CommandLine& command);

} // namespace zam::cli
