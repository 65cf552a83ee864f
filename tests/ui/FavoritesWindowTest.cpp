// Window tests of the favourites: Add to Favorites copies the selected game's block with its
// unsaved edits, Switch to Favorites exchanges the two files and reloads, and a switch whose save
// did not happen leaves every file as it was.
#include "UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

using namespace zamtest;

namespace {

const QByteArray kFirstBlock = QByteArrayLiteral("#First Game#SLUS-00001\r\n"
                                                 "\"Alpha\r\n"
                                                 "80000001 0001\r\n");
const QByteArray kSecondBlock = QByteArrayLiteral("#Second Game#SLES-00002\r\n"
                                                  "\"Beta\r\n"
                                                  "80000002 0002\r\n");
const QByteArray kEnd = QByteArrayLiteral(".end\r\n");
const QByteArray kDatabase = QByteArrayLiteral(";Two games\r\n") + kFirstBlock + kSecondBlock + kEnd;

const QByteArray kFavorites = QByteArrayLiteral("#Kept Game#SLPS-00003\r\n"
                                                "\"Gamma\r\n"
                                                "80000003 0003\r\n"
                                                ".end\r\n");

QString favoritesPath(const Editor& e)
{
    return e.dir.filePath(QStringLiteral("favorites.inf"));
}

QString asidePath(const Editor& e)
{
    return e.path() + QStringLiteral(".bak");
}

bool selectGame(const Editor& e, const QString& title)
{
    const List games = e.list("lstGames");
    const int row = games.find(title);
    if (row >= 0)
        games.setCurrentRow(row);
    return row >= 0 && games.currentRow() == row;
}

// Changes the codes of the selected game's first cheat with Update: an unsaved edit that lives
// in the working copy only.
bool updateFirstCheat(const Editor& e, const QString& codes)
{
    const List cheats = e.list("lstCheats");
    if (cheats.count() == 0)
        return false;
    cheats.setCurrentRow(0);
    e.get<QPlainTextEdit>("txtCodes")->setPlainText(codes);
    ModalWatch watch;
    e.get<QPushButton>("btnUpdate")->click();
    return watch.seen().empty() && e.window->isModified();
}

bool failEveryWrite(QSaveFile&, std::string_view)
{
    return false;
}

} // namespace

class FavoritesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void addWithoutSelectedGameWritesNothing()
    {
        Editor e(kDatabase);
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuEditFavorite");
        QVERIFY(!QFileInfo::exists(favoritesPath(e)));
        QVERIFY(watch.seen().empty());
    }

    void addPutsTheGameFirst_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("before"); // null: no favourites file
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("missing file") << QStringLiteral("First Game") << kFirstBlock << QByteArray()
                                      << kFirstBlock + kEnd;
        QTest::newRow("empty file") << QStringLiteral("First Game") << kFirstBlock << QByteArray("")
                                    << kFirstBlock + kEnd;
        QTest::newRow("existing file") << QStringLiteral("First Game") << kFirstBlock << kFavorites
                                       << kFirstBlock + kFavorites;
        // The last game's block runs up to the end line, which must not land inside the favourites.
        QTest::newRow("last game, missing file")
            << QStringLiteral("Second Game") << kSecondBlock << QByteArray() << kSecondBlock + kEnd;
        QTest::newRow("last game, existing file")
            << QStringLiteral("Second Game") << kSecondBlock << kFavorites << kSecondBlock + kFavorites;
    }

    void addPutsTheGameFirst()
    {
        QFETCH(QString, game);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        Editor e(kDatabase);
        if (!before.isNull())
            QVERIFY(writeFile(favoritesPath(e), before));
        QVERIFY(selectGame(e, game));

        ModalWatch watch;
        triggerAction(e.window.get(), "mnuEditFavorite");
        QCOMPARE(readFile(favoritesPath(e)), after);
        QVERIFY(watch.seen().empty());
        QVERIFY(!e.window->isModified());
        QCOMPARE(flatText(e), kDatabase);
        QCOMPARE(e.list("lstGames").currentText(), game);

        // Adding twice gives two copies.
        triggerAction(e.window.get(), "mnuEditFavorite");
        QFETCH(QByteArray, block);
        QCOMPARE(readFile(favoritesPath(e)), block + after);
        QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files).size(), 2);
    }

    void addCopiesTheUnsavedEditsOfTheGame()
    {
        Editor e(kDatabase);
        QVERIFY(selectGame(e, QStringLiteral("First Game")));
        QVERIFY(updateFirstCheat(e, QStringLiteral("80000009 0009")));

        triggerAction(e.window.get(), "mnuEditFavorite");
        QByteArray edited = kFirstBlock;
        edited.replace("80000001 0001", "80000009 0009");
        QCOMPARE(readFile(favoritesPath(e)), edited + kEnd);
        QVERIFY(e.window->isModified());
        QCOMPARE(readFile(e.path()), kDatabase);
    }

    void switchTwiceRestoresBothFiles_data()
    {
        QTest::addColumn<QByteArray>("favorites"); // null: no favourites file
        QTest::addColumn<QStringList>("favoriteGames");
        QTest::newRow("existing favourites") << kFavorites << QStringList { QStringLiteral("Kept Game") };
        QTest::newRow("no favourites") << QByteArray() << QStringList();
    }

    void switchTwiceRestoresBothFiles()
    {
        QFETCH(QByteArray, favorites);
        QFETCH(QStringList, favoriteGames);
        Editor e(kDatabase);
        if (!favorites.isNull())
            QVERIFY(writeFile(favoritesPath(e), favorites));
        const QString path = e.window->currentPath();
        const QStringList mainGames = e.list("lstGames").texts();

        ModalWatch watch;
        triggerAction(e.window.get(), "mnuEditSwitch");
        // A missing favourites file is created holding only the end line.
        const QByteArray swapped = favorites.isNull() ? kEnd : favorites;
        QCOMPARE(readFile(e.path()), swapped);
        QCOMPARE(readFile(favoritesPath(e)), kDatabase);
        QCOMPARE(e.window->currentPath(), path);
        QCOMPARE(e.list("lstGames").texts(), favoriteGames);
        QCOMPARE(flatText(e), swapped);

        triggerAction(e.window.get(), "mnuEditSwitch");
        QCOMPARE(readFile(e.path()), kDatabase);
        QCOMPARE(readFile(favoritesPath(e)), swapped);
        QCOMPARE(e.list("lstGames").texts(), mainGames);
        QVERIFY(!QFileInfo::exists(asidePath(e)));
        QVERIFY(watch.seen().empty());
    }

    void leftoverBakFileStopsTheExchange()
    {
        Editor e(kDatabase);
        QVERIFY(writeFile(favoritesPath(e), kFavorites));
        const QByteArray leftover = QByteArrayLiteral("left from an earlier run\r\n");
        QVERIFY(writeFile(asidePath(e), leftover));
        QVERIFY(selectGame(e, QStringLiteral("Second Game")));

        triggerAction(e.window.get(), "mnuEditSwitch");
        QCOMPARE(readFile(e.path()), kDatabase);
        QCOMPARE(readFile(favoritesPath(e)), kFavorites);
        QCOMPARE(readFile(asidePath(e)), leftover);
        // The current file is reloaded: every game listed, none selected.
        QCOMPARE(
            e.list("lstGames").texts(), QStringList({ QStringLiteral("First Game"), QStringLiteral("Second Game") }));
        QCOMPARE(e.list("lstGames").currentRow(), -1);
    }

    void switchSavesUnsavedChangesFirst()
    {
        Editor e(kDatabase);
        QVERIFY(writeFile(favoritesPath(e), kFavorites));
        QVERIFY(selectGame(e, QStringLiteral("Second Game")));
        QVERIFY(updateFirstCheat(e, QStringLiteral("80000009 0009")));

        ModalWatch watch;
        triggerAction(e.window.get(), "mnuEditSwitch");
        QByteArray saved = kDatabase;
        saved.replace("80000002 0002", "80000009 0009");
        QCOMPARE(readFile(favoritesPath(e)), saved);
        QCOMPARE(readFile(e.path()), kFavorites);
        QVERIFY(!e.window->isModified());
        QVERIFY(watch.seen().empty());
    }

    // The reload would drop edits that did not reach the file, so the switch stops short.
    void switchStopsWhenTheSaveDidNotHappen_data()
    {
        QTest::addColumn<bool>("cancelled"); // else the write fails
        QTest::newRow("save dialog cancelled") << true;
        QTest::newRow("write failed") << false;
    }

    void switchStopsWhenTheSaveDidNotHappen()
    {
        QFETCH(bool, cancelled);
        Editor e(kDatabase);
        QVERIFY(writeFile(favoritesPath(e), kFavorites));
        QVERIFY(selectGame(e, QStringLiteral("First Game")));
        QVERIFY(updateFirstCheat(e, QStringLiteral("80000009 0009")));
        const QByteArray edited = flatText(e);
        // An empty file at the current path sends the save to the save dialog.
        const QByteArray onDisk = cancelled ? QByteArray("") : kDatabase;
        QVERIFY(writeFile(e.path(), onDisk));
        if (!cancelled)
            e.window->databaseFile().setPieceWriter(failEveryWrite);

        ModalWatch watch({ cancelled ? ModalWatch::file(QString()) : ModalWatch::button(QMessageBox::Ok) });
        triggerAction(e.window.get(), "mnuEditSwitch");
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].className, cancelled ? QStringLiteral("QFileDialog") : QStringLiteral("QMessageBox"));

        QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files),
            QStringList({ QStringLiteral("codelist.inf"), QStringLiteral("favorites.inf") }));
        QCOMPARE(readFile(e.path()), onDisk);
        QCOMPARE(readFile(favoritesPath(e)), kFavorites);
        QVERIFY(e.window->isModified());
        QCOMPARE(flatText(e), edited);
        QCOMPARE(e.list("lstGames").currentText(), QStringLiteral("First Game"));
    }

    void switchWithNothingLoadedDoesNothing()
    {
        Editor e(QByteArray(), false);
        triggerAction(e.window.get(), "mnuEditSwitch");
        triggerAction(e.window.get(), "mnuEditFavorite");
        QVERIFY(QDir(e.dir.path()).entryList(QDir::Files).isEmpty());
    }
};

ZAM_UI_TEST_MAIN(FavoritesWindowTest)
#include "FavoritesWindowTest.moc"
