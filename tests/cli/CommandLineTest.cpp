// The option parsing of zam-editor, without Qt and without a display: every way of asking for the
// window, the check, help and version, and the wrong uses that must end in the usage line.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using zam::cli::CommandLine;
using zam::cli::Mode;
using zam::cli::parseCommandLine;
using zam::cli::ReportFormat;

CommandLine parse(std::initializer_list<std::string_view> arguments)
{
    // The list's views point at string literals, so the vector built from them stays valid for the
    // whole parse.
    return parseCommandLine(std::vector<std::string_view>(arguments));
}

// The result the parser is expected to give: json picks ReportFormat::Json and anything else Text,
// so every expectation built here without json also demands the text format, which is what the
// parser must give when no format is asked for.
CommandLine expected(Mode mode, std::string file = {}, bool json = false, std::string error = {}, bool werror = false)
{
    // The members given as {} are value-initialized, so a row that leaves them out expects them
    // empty or false; the order of the braces follows CommandLine's declaration.
    return { mode, std::move(file), json ? ReportFormat::Json : ReportFormat::Text, std::move(error), {}, {}, werror,
        {}, {} };
}

// For the --format rows, whose formats the json flag of expected cannot express; the file stays
// the one checked.
CommandLine checking(std::string file, ReportFormat format)
{
    CommandLine command = expected(Mode::Check, std::move(file));
    command.format = format;
    return command;
}

// A convert result holds its input in the file member and its output and game in members of their
// own; an empty game stands for one not given, as the plain "convert" row expects.
CommandLine converting(std::string in, std::string out, std::string game)
{
    CommandLine command = expected(Mode::Convert, std::move(in));
    command.output = std::move(out);
    command.game = std::move(game);
    return command;
}

// Sets the platform and display as the parser is expected to record them from -platform,
// --platform= and -display; an empty string is one that was not given.
CommandLine withWindowSystem(CommandLine command, std::string platform, std::string display)
{
    command.platform = std::move(platform);
    command.display = std::move(display);
    return command;
}

// One table row: a name streamed on failure, the arguments, and the whole result expected for
// them.
struct Case {
    const char* name;
    std::initializer_list<std::string_view> arguments;
    CommandLine result;
};

// Each mode must come out the same whatever the position of its option among the file name and the
// other options.
TEST(CommandLine, ModesInAnyOrder)
{
    // In "Qt's window options", -style takes fusion as its value and -reverse takes none, so a.inf
    // is the only file and only --platform=offscreen is recorded. In "version, short, with a
    // check", -v outranks --check and the expected result holds no file; likewise help over a
    // wrong use expects no error text.
    const Case cases[] = {
        { "no arguments: the window on codelist.inf", {}, expected(Mode::Window) },
        { "a database", { "other.inf" }, expected(Mode::Window, "other.inf") },
        { "a lone dash is a file name", { "-" }, expected(Mode::Window, "-") },
        { "after -- a dash starts a file name", { "--", "-odd.inf" }, expected(Mode::Window, "-odd.inf") },
        { "Qt's window options are let through", { "-style", "fusion", "--platform=offscreen", "-reverse", "a.inf" },
            withWindowSystem(expected(Mode::Window, "a.inf"), "offscreen", "") },
        { "a display for the window", { "-display", ":1" }, withWindowSystem(expected(Mode::Window), "", ":1") },
        { "check", { "--check", "a.inf" }, expected(Mode::Check, "a.inf") },
        { "check with the file first", { "a.inf", "--check" }, expected(Mode::Check, "a.inf") },
        { "check=FILE", { "--check=a.inf" }, expected(Mode::Check, "a.inf") },
        { "--json is no file name", { "--check", "--json", "a.inf" }, expected(Mode::Check, "a.inf", true) },
        { "json first", { "--json", "--check", "a.inf" }, expected(Mode::Check, "a.inf", true) },
        { "json last", { "--check", "a.inf", "--json" }, expected(Mode::Check, "a.inf", true) },
        { "check a file named like an option", { "--check", "--", "--json" }, expected(Mode::Check, "--json") },
        { "werror", { "--werror", "--check", "a.inf", "--json" }, expected(Mode::Check, "a.inf", true, {}, true) },
        { "format=github", { "--check", "a.inf", "--format=github" }, checking("a.inf", ReportFormat::Github) },
        { "format sarif, its value apart", { "--format", "sarif", "--check=a.inf" },
            checking("a.inf", ReportFormat::Sarif) },
        { "format=text", { "--format=text", "--check", "a.inf" }, checking("a.inf", ReportFormat::Text) },
        { "format=json with --json", { "--json", "--format=json", "--check", "a.inf" },
            checking("a.inf", ReportFormat::Json) },
        { "rules", { "--rules" }, expected(Mode::Rules) },
        { "help", { "--help" }, expected(Mode::Help) },
        { "help, short", { "-h" }, expected(Mode::Help) },
        { "help wins over a wrong use", { "--no-such-option", "-?" }, expected(Mode::Help) },
        { "version", { "--version" }, expected(Mode::Version) },
        { "version, short, with a check", { "--check", "a.inf", "-v" }, expected(Mode::Version) },
        { "convert", { "--convert", "in.txt", "out.inf" }, converting("in.txt", "out.inf", "") },
        { "convert a .cht with its game", { "in.cht", "--game", "Alpha#SLUS-00001", "--convert", "out.txt" },
            converting("in.cht", "out.txt", "Alpha#SLUS-00001") },
        { "game=", { "--convert", "--game=A#B", "in.cht", "out.inf" }, converting("in.cht", "out.inf", "A#B") },
    };
    // EXPECT_EQ rather than ASSERT_EQ, so one failing row does not hide the rows after it; the
    // row's name follows the failure.
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.arguments), c.result) << c.name;
}

// Every misuse must end in BadUse with one error line, the text format and an empty file name,
// even when a file was given, as in "a.inf", "-x".
TEST(CommandLine, WrongUses)
{
    // The texts are matched exactly: the first unknown option is the one named, an empty --format=
    // value is quoted as '', and "--check", "--json" must report the missing file rather than the
    // json rule, while "--check", "--", "--json" in the table above is no misuse at all.
    const Case cases[] = {
        { "an unknown option", { "--no-such-option" },
            expected(Mode::BadUse, {}, false, "unknown option '--no-such-option'") },
        { "an unknown short option with a file", { "a.inf", "-x" },
            expected(Mode::BadUse, {}, false, "unknown option '-x'") },
        { "the first of two unknown options", { "-x", "--y" },
            expected(Mode::BadUse, {}, false, "unknown option '-x'") },
        { "check without a file", { "--check" },
            expected(Mode::BadUse, {}, false, "--check needs the database file to check") },
        { "check= without a file", { "--check=" },
            expected(Mode::BadUse, {}, false, "--check needs the database file to check") },
        { "check and json without a file", { "--check", "--json" },
            expected(Mode::BadUse, {}, false, "--check needs the database file to check") },
        { "json alone", { "--json" }, expected(Mode::BadUse, {}, false, "--json works only with --check") },
        { "json with a database", { "a.inf", "--json" },
            expected(Mode::BadUse, {}, false, "--json works only with --check") },
        { "json with a value", { "--check", "a.inf", "--json=yes" },
            expected(Mode::BadUse, {}, false, "--json takes no value") },
        { "an unknown format", { "--check", "a.inf", "--format=xml" },
            expected(Mode::BadUse, {}, false, "unknown format 'xml'; --format takes text, json, github or sarif") },
        { "an empty format", { "--check", "a.inf", "--format=" },
            expected(Mode::BadUse, {}, false, "unknown format ''; --format takes text, json, github or sarif") },
        { "format without its value", { "--check", "a.inf", "--format" },
            expected(Mode::BadUse, {}, false, "--format needs one of text, json, github, sarif") },
        { "format without check", { "a.inf", "--format=sarif" },
            expected(Mode::BadUse, {}, false, "--format works only with --check") },
        { "json and another format", { "--check", "a.inf", "--json", "--format=github" },
            expected(Mode::BadUse, {}, false, "--json and --format=github do not go together") },
        { "rules with a format", { "--rules", "--format=text" },
            expected(Mode::BadUse, {}, false, "--rules takes no file and no other option") },
        { "two databases", { "a.inf", "b.inf" },
            expected(Mode::BadUse, {}, false, "one database file at most, not 'a.inf' and 'b.inf'") },
        { "two files to check", { "--check=a.inf", "b.inf" },
            expected(Mode::BadUse, {}, false, "one database file at most, not 'a.inf' and 'b.inf'") },
        { "a Qt option without its value", { "-style" }, expected(Mode::BadUse, {}, false, "'-style' needs a value") },
        { "convert with one file", { "--convert", "in.txt" },
            expected(Mode::BadUse, {}, false, "--convert needs the file to read and the file to write") },
        { "convert with three files", { "--convert", "a.txt", "b.inf", "c.cht" },
            expected(Mode::BadUse, {}, false, "--convert needs the file to read and the file to write") },
        { "game without convert", { "--game", "A#B", "a.inf" },
            expected(Mode::BadUse, {}, false, "--game works only with --convert") },
        { "game without its value", { "--convert", "a.cht", "b.inf", "--game" },
            expected(Mode::BadUse, {}, false, "--game needs the game, as \"TITLE#ID\"") },
        { "check and convert", { "--check", "--convert", "a.txt", "b.inf" },
            expected(Mode::BadUse, {}, false, "--check and --convert do not go together") },
        { "werror without check", { "a.inf", "--werror" },
            expected(Mode::BadUse, {}, false, "--werror works only with --check") },
        { "rules with a check", { "--rules", "--check", "a.inf" },
            expected(Mode::BadUse, {}, false, "--rules takes no file and no other option") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.arguments), c.result) << c.name;
}

// The help must open with the usage line and its line break, end with a line break, and mention
// each option under the spelling listed, so renaming an option fails here until the help names it.
TEST(CommandLine, HelpStartsWithTheUsageLine)
{
    const std::string help = zam::cli::helpText();
    EXPECT_TRUE(help.starts_with(zam::cli::usageLine() + "\n"));
    EXPECT_TRUE(help.ends_with("\n"));
    for (const char* option : { "--check FILE", "--json", "--format=FORMAT", "--werror", "--rules", "--convert IN OUT",
             "--game", "--help", "--version" })
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// Qt aborts when xcb or wayland has no server; every other platform is Qt's to judge.
TEST(CommandLine, WindowLacksDisplayOnlyWhenNoPlatformCanStart)
{
    using zam::cli::DisplayEnvironment;
    // One row: the arguments, the environment the parsed result is judged against, and whether
    // windowLacksDisplay must report that no display is available.
    struct DisplayCase {
        const char* name;
        std::initializer_list<std::string_view> arguments;
        DisplayEnvironment environment;
        bool lacks;
    };
    // Each environment is given as the platform list, then whether an X display and whether a
    // Wayland display is available, as the rows' names read them. "wayland; xcb" must lack a
    // display, so the blank after ';' is dropped: " xcb" kept as it is would count as an unknown
    // platform, which Qt is left to judge. "xcb with -display" passes without an X display in the
    // environment, and "offscreen:fontengine=freetype" is judged by the part before ':'.
    const DisplayCase cases[] = {
        { "nothing set", {}, {}, true },
        { "an X display", {}, { "", true, false }, false },
        { "a Wayland display", {}, { "", false, true }, false },
        { "xcb without an X display", {}, { "xcb", false, true }, true },
        { "xcb with one", {}, { "xcb", true, false }, false },
        { "xcb with -display", { "-display", ":0" }, { "xcb", false, false }, false },
        { "wayland-egl without Wayland", {}, { "wayland-egl", true, false }, true },
        { "offscreen", {}, { "offscreen", false, false }, false },
        { "a platform with its options", {}, { "offscreen:fontengine=freetype", false, false }, false },
        { "a list whose second can start", {}, { "wayland;xcb", true, false }, false },
        { "a list of which none can", {}, { "wayland; xcb", false, false }, true },
        { "a list ending in offscreen", {}, { "xcb;offscreen", false, false }, false },
        { "an unknown platform is Qt's to name", {}, { "no-such-platform", false, false }, false },
        { "-platform wins over the environment", { "-platform", "xcb" }, { "offscreen", false, true }, true },
        { "--platform= too", { "--platform=offscreen" }, { "xcb", false, false }, false },
    };
    // Each row's arguments are parsed first, so -platform and -display reach windowLacksDisplay
    // through the CommandLine, and a -platform given there outranks the environment's platform
    // list.
    for (const DisplayCase& c : cases)
        EXPECT_EQ(zam::cli::windowLacksDisplay(parse(c.arguments), c.environment), c.lacks) << c.name;
}

} // namespace
