/*
 * Turns the arguments after the program name into one CommandLine before any window system is
 * asked for. A single pass sorts each argument into one of our flags, an option with its value, a
 * Qt option or a file name, and keeps only the first wrong one. A fixed order of checks then picks
 * the mode and rejects combinations that do not fit. windowLacksDisplay reads the platform list
 * from -platform or the environment and asks whether any named platform has its server at hand.
 * usageLine and helpText give the texts for a bad use and for --help.
 */
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace zam::cli {

namespace {

    // Where an installed copy keeps its database: Qt's data location of the application.
#if defined(_WIN32)
    constexpr const char* kDataFolder = "%APPDATA%\\zam\\zam-editor";
#elif defined(__APPLE__)
    // Shown in the help text exactly as written: the ~ and %APPDATA% are not expanded here.
    constexpr const char* kDataFolder = "~/Library/Application Support/zam/zam-editor";
#else
    constexpr const char* kDataFolder = "~/.local/share/zam/zam-editor";
#endif

    // Qt's own options, which QApplication understands and removes from the arguments; those in
    // the first list take a value.
    constexpr std::array<std::string_view, 13> kQtOptionsWithValue
        = { "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
              "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet" };
    // These take no value, so they are let through only without "=": "-sync=1" falls through both
    // lists and is reported as an unknown option.
    constexpr std::array<std::string_view, 5> kQtFlags = { "reverse", "widgetcount", "nograb", "dograb", "sync" };

    // N comes from the array, so one template serves both lists of different sizes.
    template <std::size_t N> bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // The text is put between single quotes for error messages; quotes inside it are not escaped.
    std::string quoted(std::string_view text)
    {
        return std::string("'").append(text).append("'");
    }

    // Every other field keeps its default, so two bad uses with the same message compare equal.
    CommandLine badUse(std::string error)
    {
        CommandLine command;
        command.mode = Mode::BadUse;
        command.error = std::move(error);
        return command;
    }

} // namespace

// Works in two phases: the loop only records what each argument asks for, and the checks after it
// decide. Because help and version are tested before the error, "--bogus --help" prints the help,
// and so does "--help --bogus".
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments)
{
    bool help = false, version = false, check = false, json = false, werror = false, rules = false, convert = false;
    std::optional<std::string_view> game, format;
    std::string_view platform, display;
    std::vector<std::string_view> files;
    std::string error; // the first wrong argument
    // Only the first message is kept: with "--x --y" the error is "unknown option '--x'".
    const auto wrong = [&error](std::string text) {
        if (error.empty())
            error = std::move(text);
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Everything after "--" is a file, even "--help"; file names seen before it stay ahead of
        // these.
        if (argument == "--") {
            files.insert(files.end(), arguments.begin() + std::ptrdiff_t(i) + 1, arguments.end());
            break;
        }
        // A lone "-" or any argument not starting with a dash is a file name.
        if (argument.size() < 2 || argument.front() != '-') {
            files.push_back(argument);
            continue;
        }
        // Qt takes its options with one dash or two; ours are spelled as listed.
        const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        // For "--style=fusion", name is "style=fusion", equals is 5 and bare is "style"; without
        // '=' bare is the whole name.
        const std::size_t equals = name.find('=');
        const std::string_view bare = name.substr(0, equals);
        // Our options are matched on the whole argument, so a one-dash "-check" is not --check: it
        // goes on to the Qt lists and ends as an unknown option.
        if (argument == "-h" || argument == "-?" || argument == "--help" || argument == "--help-all") {
            help = true;
        } else if (argument == "-v" || argument == "--version") {
            version = true;
        } else if (argument == "--check") {
            check = true;
        } else if (argument.starts_with("--check=")) {
            check = true;
            // A size of 8 is "--check=" with nothing after it; otherwise the value joins the file
            // names and counts against the one-file rule below.
            if (argument.size() == 8)
                wrong("--check needs the database file to check");
            else
                files.push_back(argument.substr(8));
        } else if (argument == "--convert") {
            convert = true;
        } else if (argument == "--game" || argument.starts_with("--game=")) {
            // This branch sees only "--game" (6 characters) or "--game=…", so anything longer has
            // a value after the '='. Without '=' the next argument is taken whatever it is:
            // "--game --convert" makes "--convert" the game.
            if (argument.size() > 6)
                game = argument.substr(7);
            else if (++i < arguments.size())
                game = arguments[i];
            else
                wrong("--game needs the game, as \"TITLE#ID\"");
        } else if (argument == "--json") {
            json = true;
        } else if (argument.starts_with("--json=")) {
            // Any "--json=…" is wrong, even "--json=true".
            wrong("--json takes no value");
        } else if (argument == "--format" || argument.starts_with("--format=")) {
            // Same pattern as --game: "--format" is 8 characters, and its value starts at 9.
            if (argument.size() > 8)
                format = argument.substr(9);
            else if (++i < arguments.size())
                format = arguments[i];
            else
                wrong("--format needs one of text, json, github, sarif");
        } else if (argument == "--werror") {
            werror = true;
        } else if (argument == "--rules") {
            rules = true;
        } else if (isOneOf(bare, kQtFlags) && equals == std::string_view::npos) {
            // For the window's application.
        } else if (isOneOf(bare, kQtOptionsWithValue)) {
            // "-style fusion" consumes "fusion" as the value. Of all Qt options only platform and
            // display are kept, because windowLacksDisplay needs them; main hands the untouched
            // argc and argv to QApplication, which reads the rest itself.
            std::string_view value;
            if (equals != std::string_view::npos)
                value = name.substr(equals + 1);
            else if (++i < arguments.size())
                value = arguments[i];
            else
                wrong(quoted(argument) + " needs a value");
            if (bare == "platform")
                platform = value;
            else if (bare == "display")
                display = value;
        } else {
            // This also catches any single-dash argument that is neither ours nor Qt's, such as
            // "-x".
            wrong("unknown option " + quoted(argument));
        }
    }

    // Help beats version when both are given.
    if (help || version) {
        CommandLine command;
        command.mode = help ? Mode::Help : Mode::Version;
        return command;
    }
    if (!error.empty())
        return badUse(std::move(error));
    // --rules must stand alone among our options; Qt options such as -style are not tracked here
    // and so pass.
    if (rules) {
        if (check || json || format || werror || convert || game || !files.empty())
            return badUse("--rules takes no file and no other option");
        CommandLine command;
        command.mode = Mode::Rules;
        return command;
    }
    // These come before the --convert checks, so "--convert a b --json" is refused as "--json
    // works only with --check".
    if (json && !check)
        return badUse("--json works only with --check");
    if (format && !check)
        return badUse("--format works only with --check");
    // --json alone gives Json; a --format then overrides it, but only after the test below that
    // the two agree.
    ReportFormat reportFormat = json ? ReportFormat::Json : ReportFormat::Text;
    if (format) {
        // The names are matched exactly and case-sensitively, so "JSON" is an unknown format.
        constexpr std::array<std::pair<std::string_view, ReportFormat>, 4> kFormats { {
            { "text", ReportFormat::Text },
            { "json", ReportFormat::Json },
            { "github", ReportFormat::Github },
            { "sarif", ReportFormat::Sarif },
        } };
        const auto known
            = std::find_if(kFormats.begin(), kFormats.end(), [&](const auto& entry) { return entry.first == *format; });
        if (known == kFormats.end())
            return badUse("unknown format " + quoted(*format) + "; --format takes text, json, github or sarif");
        if (json && known->second != ReportFormat::Json)
            return badUse("--json and --format=" + std::string(*format) + " do not go together");
        reportFormat = known->second;
    }
    if (game && !convert)
        return badUse("--game works only with --convert");
    if (convert) {
        if (check)
            return badUse("--check and --convert do not go together");
        // The first file name is read and the second written: "--convert a.cht b.inf" reads a.cht.
        if (files.size() != 2)
            return badUse("--convert needs the file to read and the file to write");
        CommandLine command;
        command.mode = Mode::Convert;
        command.file = files[0];
        command.output = files[1];
        // An absent --game becomes an empty string, which runConvert treats as none given.
        command.game = game.value_or(std::string_view());
        return command;
    }
    if (werror && !check)
        return badUse("--werror works only with --check");
    // With three or more files, the message names only the first two.
    if (files.size() > 1)
        return badUse("one database file at most, not " + quoted(files[0]) + " and " + quoted(files[1]));
    if (check && files.empty())
        return badUse("--check needs the database file to check");
    CommandLine command;
    // Without --check the window opens; an empty file then means the default database.
    command.mode = check ? Mode::Check : Mode::Window;
    command.format = reportFormat;
    command.werror = werror;
    command.platform = platform;
    command.display = display;
    if (!files.empty())
        command.file = files.front();
    return command;
}

// -platform on the command line wins over QT_QPA_PLATFORM. The result is true only when no named
// platform could start.
bool windowLacksDisplay(const CommandLine& command, const DisplayEnvironment& environment)
{
    // Qt takes the first platform of a list such as "wayland;xcb" that starts; a platform's own
    // options follow its name after a colon.
    const std::string_view named = command.platform.empty() ? environment.qpaPlatform : command.platform;
    std::vector<std::string_view> platforms;
    // The condition is "<=" so that the last piece after the final ';' is visited. For an empty
    // list the loop runs once, yields nothing, and stops with at at 1.
    for (std::size_t at = 0; at <= named.size();) {
        std::size_t end = named.find(';', at);
        if (end == std::string_view::npos)
            end = named.size();
        std::string_view platform = named.substr(at, end - at);
        // "wayland:foo; xcb" gives "wayland" and then "xcb" once options are cut and spaces
        // trimmed.
        platform = platform.substr(0, platform.find(':'));
        while (!platform.empty() && platform.front() == ' ')
            platform.remove_prefix(1);
        while (!platform.empty() && platform.back() == ' ')
            platform.remove_suffix(1);
        if (!platform.empty())
            platforms.push_back(platform);
        at = end + 1;
    }
    // Also reached for a list made only of separators, such as ";;".
    if (platforms.empty())
        platforms = { "xcb", "wayland" };
    // xcb counts as reachable with DISPLAY set or a -display given; any name starting with
    // "wayland" (such as "wayland-egl") needs WAYLAND_DISPLAY; any other platform counts as able
    // to start. For example, with no platform named, DISPLAY unset and WAYLAND_DISPLAY set,
    // wayland can start and the result is false.
    return std::none_of(platforms.begin(), platforms.end(), [&](std::string_view platform) {
        if (platform == "xcb")
            return environment.x11 || !command.display.empty();
        if (platform.starts_with("wayland"))
            return environment.wayland;
        return true;
    });
}

std::string usageLine()
{
    // The literal pieces join into one line; main prints it after the message of a bad use.
    return "Usage: zam-editor [DATABASE] | --check FILE [--json | --format=FORMAT] [--werror] | --rules | --convert IN "
           "OUT [--game "
           "TITLE#ID] | --help | --version";
}

std::string helpText()
{
    // Starts with usageLine, so its first line matches the bad-use output; kDataFolder is the only
    // part that differs by platform.
    return usageLine()
        + "\n"
          "[zam] Cheat Database Editor: edits codelist.inf, the cheat database of the [zam] PlayStation cheat\n"
          "program.\n"
          "\n"
          "  DATABASE       the database file to open instead of codelist.inf in the application\n"
          "                 directory: the program's own folder for a portable copy (one whose folder\n"
          "                 holds codelist.inf or can be written), the user's data folder for an\n"
          "                 installed copy ("
        + kDataFolder
        + "), where the first start\n"
          "                 puts a copy of the sample database. The window needs a display.\n"
          "  --check FILE   checks every cheat of FILE with the entry checks of the window, and the file\n"
          "                 as a whole; prints one line per problem as compilers do (FILE:LINE: error:\n"
          "                 Title (ID) \"Description\": message), and what the code rules warn of\n"
          "                 (FILE:LINE: warning: ... [-Wrule]; a note for what is often meant). Exits\n"
          "                 with 0 when no error was found, 1 when errors were found, 2 when the file\n"
          "                 cannot be read or is a cheat file of an emulator (use --convert for it).\n"
          "                 The text ends with the count of errors, warnings and notes on the error\n"
          "                 output.\n"
          "                 No window is opened, no display is needed.\n"
          "  --json         with --check: prints the problems as a JSON array instead, and no count\n"
          "  --format=FORMAT\n"
          "                 with --check: text (the report above), json (as --json), github (one GitHub\n"
          "                 Actions annotation a problem, ::error file=FILE,line=LINE,title=RULE::message;\n"
          "                 ::warning, ::notice for a note) or sarif (a SARIF 2.1.0 log with a rule for\n"
          "                 each rule of the warnings and entry-check for the errors); only text prints the\n"
          "                 count\n"
          "  --werror       with --check: warnings count as errors for the exit status (notes do not)\n"
          "  --rules        lists the rules of the warnings, one line each\n"
          "  --convert IN OUT\n"
          "                 converts the cheats of IN into OUT, each a database (.inf), a DuckStation cheat\n"
          "                 list (.txt) or a libretro cheat file (.cht) by its name's ending; lists what\n"
          "                 could not be carried on the error output, one line each with the reason, and\n"
          "                 exits with 0 when everything was carried, 1 when something was left out or\n"
          "                 IN holds no cheat that can be carried (then nothing is written), 2 when IN\n"
          "                 cannot be read, OUT is IN or cannot be written (a read-only file is not\n"
          "                 replaced). No window, no display.\n"
          "  --game TITLE#ID\n"
          "                 with --convert: the game of the cheats of a .cht file read (required for\n"
          "                 libretro's), or the one game to write\n"
          "  -h, --help     prints this help\n"
          "  -v, --version  prints the version\n"
          "\n"
          "Options may come in any order; after \"--\" every argument is a file name. A wrong use prints\n"
          "what is wrong and the usage line, and exits with 2.\n";
}

} // namespace zam::cli
