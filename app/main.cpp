// Starts the cheat database editor on codelist.inf in its application directory (the executable's
// folder, or the user's data folder for an installed copy), or on the database named on the command line.
#include "CommandLine.h"
#include "ConvertCommand.h"
#include "codes/CodeWarnings.h"
#include "files/DatabaseFile.h"
#include "formZAMEditor.h"
#include "validate/DatabaseCheck.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/zam/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

// Exit status: 0 when no error was found, 1 when errors were found (or, with --werror, warnings), 2
// when the file cannot be read. Notes never change it.
int checkFile(const QString& path, bool json, bool werror)
{
    const zam::ui::DatabaseFile::ReadResult read = zam::ui::DatabaseFile::read(path);
    if (!read.bytes) {
        std::fprintf(stderr, "%s: %s\n", path.toLocal8Bit().constData(), read.reason.toLocal8Bit().constData());
        return 2;
    }
    const std::vector<zam::CheckProblem> problems = zam::checkDatabase(*read.bytes);
    const QByteArray name = path.toUtf8();
    const std::string_view fileName(name.constData(), std::size_t(name.size()));
    std::string out;
    if (json) {
        out = zam::problemsJson(fileName, problems);
    } else {
        for (const zam::CheckProblem& problem : problems)
            out.append(zam::problemLine(fileName, problem)).push_back('\n');
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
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
        return checkFile(QFile::decodeName(command.file.c_str()), command.json, command.werror);
    case zam::cli::Mode::Rules:
        std::fputs(rulesText().c_str(), stdout);
        return 0;
    case zam::cli::Mode::Convert:
        return zam::cli::runConvert(command);
    case zam::cli::Mode::Window:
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
