// Starts the cheat database editor on codelist.inf next to the executable, or on the database
// file named on the command line.
#include "formZAMEditor.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("zam"));
    QApplication::setApplicationName(QStringLiteral("zam-editor"));

    formZAMEditor window(QApplication::applicationDirPath());
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        window.setDatabasePath(args.at(1));
    window.Form_Load();
    window.show();
    return app.exec();
}
