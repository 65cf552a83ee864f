// A child editor for the crash test: opens a database in the real window offscreen, edits it
// through the controls, writes what the document then holds to a file, and waits at a question
// (the recovery journal is on disk before it opens) until it is killed.
//
// Arguments: the application folder, the database, the file for the expected bytes.
#include "formZAMEditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {

template <typename T> T* control(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

void selectRow(QWidget* window, const char* list, const QString& text)
{
    auto* view = control<QAbstractItemView>(window, list);
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == text) {
            view->setCurrentIndex(model->index(row, 0));
            return;
        }
    }
    qFatal("no row %s", qPrintable(text));
}

void updateComment(QWidget* window, const QString& game, const QString& cheat, const QString& comment)
{
    selectRow(window, "lstGames", game);
    selectRow(window, "lstCheats", cheat);
    control<QLineEdit>(window, "txtComments")->setText(comment);
    control<QPushButton>(window, "btnUpdate")->click();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The same names as the test, so that both find the same recovery folder.
    QApplication::setOrganizationName(QStringLiteral("zam-tests"));
    QApplication::setApplicationName(QStringLiteral("zam-editor-tests"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 4)
        return 2;
    QSettings(QSettings::UserScope, QStringLiteral("zam-tests"), QStringLiteral("zam-editor-tests"))
        .setValue(QStringLiteral("Settings/Disclaimer"), false);

    formZAMEditor window(args[1]);
    window.setDatabasePath(args[2]);
    window.Form_Load();
    if (!window.document().size())
        return 3;

    updateComment(&window, QStringLiteral("Turbo Kart Mayhem"), QStringLiteral("Infinite Time"),
        QStringLiteral("Changed before the crash"));
    auto* add = control<QPushButton>(&window, "btnAdd");
    add->click();
    control<QLineEdit>(&window, "txtGameName")->setText(QStringLiteral("Crash Test Racer"));
    control<QLineEdit>(&window, "txtID")->setText(QStringLiteral("SLUS-09999"));
    control<QLineEdit>(&window, "txtDescription")->setText(QStringLiteral("Never Crash"));
    control<QPlainTextEdit>(&window, "txtCodes")->setPlainText(QStringLiteral("80099999 0001"));
    add->click();
    updateComment(
        &window, QStringLiteral("Dungeon Crawler Saga"), QStringLiteral("Max Gold"), QStringLiteral("Also changed"));
    if (!window.isModified())
        return 4;

    QFile expected(args[3]);
    const std::string text = window.document().flatText();
    if (!expected.open(QIODevice::WriteOnly) || expected.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return 5;
    expected.close();

    // Once the question is up, every step is on disk: the test may kill this process.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        if (QApplication::activeModalWidget()) {
            std::fputs("waiting\n", stdout);
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(10);
    selectRow(&window, "lstGames", QStringLiteral("Pocket Monster Ranch"));
    control<QAction>(&window, "mnuEditDelete")->trigger();
    return 0;
}
