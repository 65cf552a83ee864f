// Starts the cheat database editor on codelist.inf next to the executable.
#include "formZAMEditor.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("zam"));
    QApplication::setApplicationName(QStringLiteral("zam-editor"));

    formZAMEditor window(QApplication::applicationDirPath());
    window.Form_Load();
    window.show();
    return app.exec();
}
