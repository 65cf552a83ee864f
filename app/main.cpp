// Starts the cheat database editor on codelist.inf next to the executable, or on the database
// named on the command line.
#include "DatabaseFile.h"
#include "formZAMEditor.h"
#include "validate/DatabaseCheck.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <memory>

namespace {

// --help, --version and --check answer on a terminal without a display, so they get no window
// system.
std::unique_ptr<QCoreApplication> createApplication(int& argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : { "-h", "-?", "--help", "--help-all", "-v", "--version", "--check" }) {
            if (qstrcmp(argv[i], option) == 0 || qstrncmp(argv[i], "--check=", 8) == 0)
                return std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    return std::make_unique<QApplication>(argc, argv);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/zam/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

// Exit status: 0 when nothing was found, 1 when problems were found, 2 when the file cannot be read.
int checkFile(const QString& path, bool json)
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
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const auto app = createApplication(argc, argv);
    // Organization and application name make the settings file "zam/zam-editor.conf".
    QApplication::setOrganizationName(QStringLiteral("zam"));
    QApplication::setApplicationName(QStringLiteral("zam-editor"));
    QApplication::setApplicationVersion(QStringLiteral(ZAM_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("[zam] Cheat Database Editor: edits codelist.inf, the cheat "
                                                    "database of the [zam] PlayStation cheat program."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("database"),
        QStringLiteral("The database file to open instead of codelist.inf next to the program."),
        QStringLiteral("[database]"));
    const QCommandLineOption checkOption(QStringLiteral("check"),
        QStringLiteral("Checks every cheat of the database file with the entry checks of the window, and the file "
                       "as a whole; prints one line per problem (FILE:LINE: Title (ID) \"Description\": message) "
                       "and exits with 0 when nothing was found, 1 when problems were found, 2 when the file "
                       "cannot be read. No window is opened."),
        QStringLiteral("file"));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"), QStringLiteral("With --check: prints the problems as a JSON array instead."));
    parser.addOption(checkOption);
    parser.addOption(jsonOption);
    parser.process(*app);
    if (parser.isSet(checkOption))
        return checkFile(parser.value(checkOption), parser.isSet(jsonOption));
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(1);

    QApplication::setDesktopFileName(QStringLiteral("zam-editor"));
    QApplication::setWindowIcon(applicationIcon());

    formZAMEditor window(QApplication::applicationDirPath());
    const QStringList arguments = parser.positionalArguments();
    if (!arguments.isEmpty())
        window.setDatabasePath(arguments.constFirst());
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
