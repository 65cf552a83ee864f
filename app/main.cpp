// Starts the cheat database editor on codelist.inf in its application directory (the executable's
// folder, or the user's data folder for an installed copy), or on the database named on the command line.
#include "CommandLine.h"
#include "ConvertCommand.h"
#include "codes/CodeWarnings.h"
#include "files/DatabaseFile.h"
#include "formZAMEditor.h"
#include "import/ExchangeConvert.h"
#include "validate/DatabaseCheck.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/zam/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

// What an emulator's cheat file is, and how it becomes a database.
std::string exchangeFileText(zam::ExchangeFileForm form, const std::string& path)
{
    switch (form) {
    case zam::ExchangeFileForm::DuckStationList:
        return "a DuckStation cheat list, not a database; zam-editor --convert " + path + " OUT.inf makes one of it";
    case zam::ExchangeFileForm::Libretro:
        return "a libretro cheat file (.cht), not a database; zam-editor --convert " + path
            + " OUT.inf --game \"TITLE#ID\" makes one of it";
    case zam::ExchangeFileForm::DuckStationGameFile:
        break;
    }
    return "a DuckStation cheat file (.cht) of one game, not a database; zam-editor --convert " + path
        + " OUT.inf makes one of it";
}

// Exit status: 0 when no error was found, 1 when errors were found (or, with --werror, warnings), 2
// when the file cannot be read or is an emulator's cheat file. Notes never change it. The report
// goes to the standard output; what keeps it from being made goes to the error output, so that
// every format but text prints nothing but its document.
int checkFile(const QString& path, zam::cli::ReportFormat format, bool werror)
{
    const std::string shownPath = path.toLocal8Bit().toStdString();
    const zam::ui::DatabaseFile::ReadResult read = zam::ui::DatabaseFile::read(path);
    if (!read.bytes) {
        std::fprintf(stderr, "%s: %s\n", shownPath.c_str(), read.reason.toLocal8Bit().constData());
        return 2;
    }
    // Read as a database, such a file is a heap of nonsense problems.
    if (const std::optional<zam::ExchangeFileForm> form = zam::exchangeFileFormOf(*read.bytes)) {
        std::fprintf(stderr, "%s: %s\n", shownPath.c_str(), exchangeFileText(*form, shownPath).c_str());
        return 2;
    }
    const std::vector<zam::CheckProblem> problems = zam::checkDatabase(*read.bytes);
    const QByteArray name = path.toUtf8();
    const std::string_view fileName(name.constData(), std::size_t(name.size()));
    std::string out;
    switch (format) {
    case zam::cli::ReportFormat::Json:
        out = zam::problemsJson(fileName, problems);
        break;
    case zam::cli::ReportFormat::Github:
        out = zam::problemsGithub(fileName, problems);
        break;
    case zam::cli::ReportFormat::Sarif:
        out = zam::problemsSarif(fileName, problems);
        break;
    case zam::cli::ReportFormat::Text:
        for (const zam::CheckProblem& problem : problems)
            out.append(zam::problemLine(fileName, problem)).push_back('\n');
        break;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (format == zam::cli::ReportFormat::Text) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", zam::problemSummary(fileName, problems).c_str());
    }
    const auto fails = [werror](const zam::CheckProblem& problem) {
        return problem.severity == zam::Severity::Error || (werror && problem.severity == zam::Severity::Warning);
    };
    return std::any_of(problems.begin(), problems.end(), fails) ? 1 : 0;
}

// One line a rule: its name in a column, then what it finds; a note says so.
std::string rulesText()
{
    std::size_t width = 0;
    for (const zam::CodeRule& rule : zam::codeRules())
        width = std::max(width, rule.name.size());
    std::string out;
    for (const zam::CodeRule& rule : zam::codeRules()) {
        out.append(rule.name).append(width + 2 - rule.name.size(), ' ');
        if (rule.level == zam::RuleLevel::Note)
            out.append("(note) ");
        out.append(rule.description).push_back('\n');
    }
    return out;
}

// Qt ends the program with its own words (and exit status 134) when the window's platform finds
// no display; this says what is missing first, after a named file that is not there.
bool windowCanStart(const zam::cli::CommandLine& command)
{
#if defined(_WIN32) || defined(__APPLE__)
    (void)command;
    return true;
#else
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const zam::cli::DisplayEnvironment environment { platform ? std::string_view(platform) : std::string_view(),
        set("DISPLAY"), set("WAYLAND_DISPLAY") };
    if (!zam::cli::windowLacksDisplay(command, environment))
        return true;
    if (!command.file.empty()) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(command.file), error) && !error)
            std::fprintf(stderr, "zam-editor: %s: No such file or directory\n", command.file.c_str());
    }
    std::fputs("zam-editor: the window needs a display and finds none (DISPLAY for X11, WAYLAND_DISPLAY for "
               "Wayland); --check and --convert need none\n",
        stderr);
    return false;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    // The command line is read before any window system is asked for, so that everything but the
    // window itself answers on a terminal without a display.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const zam::cli::CommandLine command = zam::cli::parseCommandLine(arguments);
    switch (command.mode) {
    case zam::cli::Mode::Help:
        std::fputs(zam::cli::helpText().c_str(), stdout);
        return 0;
    case zam::cli::Mode::Version:
        std::fputs("zam-editor " ZAM_VERSION "\n", stdout);
        return 0;
    case zam::cli::Mode::BadUse:
        std::fprintf(stderr, "zam-editor: %s\n%s\n", command.error.c_str(), zam::cli::usageLine().c_str());
        return 2;
    case zam::cli::Mode::Check:
        return checkFile(QFile::decodeName(command.file.c_str()), command.format, command.werror);
    case zam::cli::Mode::Rules:
        std::fputs(rulesText().c_str(), stdout);
        return 0;
    case zam::cli::Mode::Convert:
        return zam::cli::runConvert(command);
    case zam::cli::Mode::Window:
        if (!windowCanStart(command))
            return 2;
        break;
    }

    QApplication app(argc, argv);
    // Organization and application name make the settings file "zam/zam-editor.conf".
    QApplication::setOrganizationName(QStringLiteral("zam"));
    QApplication::setApplicationName(QStringLiteral("zam-editor"));
    QApplication::setApplicationVersion(QStringLiteral(ZAM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zam-editor"));
    QApplication::setWindowIcon(applicationIcon());

    formZAMEditor window(zam::ui::chooseApplicationDirectory());
    if (!command.file.empty())
        window.setDatabasePath(QFile::decodeName(command.file.c_str()));
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
