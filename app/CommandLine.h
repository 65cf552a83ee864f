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

// How --check prints its problems.
enum class ReportFormat {
    Text, // one line a problem as compilers write, and a count on the error output
    Json,
    Github, // GitHub Actions workflow commands
    Sarif,
};

struct CommandLine {
    Mode mode = Mode::Window;
    std::string file;
    ReportFormat format = ReportFormat::Text; // of --check
    std::string error; // one line, for BadUse
    std::string output; // --convert writes this file
    std::string game; // --convert: "TITLE#ID", the game of a .cht file
    bool werror = false; // --check: warnings count as errors in the exit status
    std::string platform; // Qt's -platform for the window, when given
    std::string display; // Qt's -display (an X server) for the window, when given

    bool operator==(const CommandLine&) const = default;
};

// What the environment says of the window systems at hand.
struct DisplayEnvironment {
    std::string_view qpaPlatform; // QT_QPA_PLATFORM
    bool x11 = false; // DISPLAY is set
    bool wayland = false; // WAYLAND_DISPLAY is set
};

// Whether the window would find no display for its platform. Qt ends the program from inside
// QApplication (abort, exit status 134) when its platform has no server to talk to, so this is
// asked first. Only xcb and wayland need one; any other platform (offscreen, eglfs, one that does
// not exist) is left for Qt to judge. Without a platform named, Qt takes one of those two.
bool windowLacksDisplay(const CommandLine& command, const DisplayEnvironment& environment);

// The arguments after the program name, in any order. "--" ends the options: what follows is a
// file name even when it starts with "-". Qt's own window options (-style fusion, -platform
// offscreen) are let through for the window's application, which takes them out itself.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// "Usage: zam-editor ..." without a line end.
std::string usageLine();

// What --help prints, ending with a line end.
std::string helpText();

} // namespace zam::cli
