// What the command line of zam-editor asks for, decided before any window system is touched, so
// that a bad use, --help, --version and --check all answer on a terminal without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zam::cli {

enum class Mode {
    Window, // open the editor on `file`, or on codelist.inf next to the program when it is empty
    Check, // check `file` as a whole and print the problems
    Convert, // convert the cheats of `file` into `output`
    Rules, // list the rules of the warnings
    Help,
    Version,
    BadUse, // print `error` and the usage line, exit 2
};

struct CommandLine {
    Mode mode = Mode::Window;
    std::string file;
    bool json = false; // --check prints JSON
    std::string error; // one line, for BadUse
    std::string output; // --convert writes this file
    std::string game; // --convert: "TITLE#ID", the game of a .cht file
    bool werror = false; // --check: warnings count as errors in the exit status

    bool operator==(const CommandLine&) const = default;
};

// The arguments after the program name, in any order. "--" ends the options: what follows is a
// file name even when it starts with "-". Qt's own window options (-style fusion, -platform
// offscreen) are let through for the window's application, which takes them out itself.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// "Usage: zam-editor ..." without a line end.
std::string usageLine();

// What --help prints, ending with a line end.
std::string helpText();

} // namespace zam::cli
