// Starts the cheat database editor on codelist.inf next to the executable, or on the database
// named on the command line.
#include "formZAMEditor.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <memory>

namespace {

// --help and --version answer on a terminal without a display, so they get no window system.
std::unique_ptr<QCoreApplication> createApplication(int& argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : { "-h", "-?", "--help", "--help-all", "-v", "--version" }) {
            if (qstrcmp(argv[i], option) == 0)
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
    parser.process(*app);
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
