// Window tests of the favourites: Add to Favorites copies the selected game's block with its
// unsaved edits, Switch to Favorites exchanges the two files and reloads, and a switch that cannot
// finish, or whose save did not happen, leaves every file as it was and says why.
#include "UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>

using namespace zamtest;

namespace {

// One game block: a header line, a line starting with a quote, and one codes line, each ending in
// CRLF. Expected files are built by joining these exact bytes, so the line endings the window
// writes must match them byte for byte.
const QByteArray kFirstBlock = QByteArrayLiteral("#First Game#SLUS-00001\r\n"
                                                 "\"Alpha\r\n"
                                                 "80000001 0001\r\n");
// This block is the last one before the end line, which is what the "last game" rows of
// addPutsTheGameFirst rely on.
const QByteArray kSecondBlock = QByteArrayLiteral("#Second Game#SLES-00002\r\n"
                                                  "\"Beta\r\n"
                                                  "80000002 0002\r\n");
// The end line closes a list. A favourites file made from nothing gets it after the added block,
// so the "missing file" row expects kFirstBlock + kEnd.
const QByteArray kEnd = QByteArrayLiteral(".end\r\n");
// The database is a comment line, both blocks and the end line. Saves and switches are checked
// against it byte for byte.
const QByteArray kDatabase = QByteArrayLiteral(";Two games\r\n") + kFirstBlock + kSecondBlock + kEnd;

// A third game with its own end line. Adding First Game to it must give kFirstBlock + kFavorites,
// which has one end line, at the bottom.
const QByteArray kFavorites = QByteArrayLiteral("#Kept Game#SLPS-00003\r\n"
                                                "\"Gamma\r\n"
                                                "80000003 0003\r\n"
                                                ".end\r\n");

// The favourites file sits in the Editor's folder e.dir. Listings of that folder in the tests show
// codelist.inf beside it, so this is the "together" layout.
QString favoritesPath(const Editor& e)
{
    return e.dir.filePath(QStringLiteral("favorites.inf"));
}

// The window reports the result of an add or a switch in this label, so the tests read their
// status text from it.
QString status(const Editor& e)
{
    return e.get<QLabel>("lblCredits")->text();
}

// Returns false when the title is not in the list or the row did not become current. The QVERIFY
// in the caller then stops before any action runs on the wrong game.
bool selectGame(formZAMEditor* window, const QString& title)
{
    const List games(child<QAbstractItemView>(window, "lstGames"));
    const int row = games.find(title);
    if (row >= 0)
        games.setCurrentRow(row);
    return row >= 0 && games.currentRow() == row;
}

bool selectGame(const Editor& e, const QString& title)
{
    return selectGame(e.window.get(), title);
}

// Changes the codes of the selected game's first cheat with Update: an unsaved edit that lives
// in the working copy only.
bool updateFirstCheat(formZAMEditor* window, const QString& codes)
{
    // With no cheats there is nothing to edit, so it returns false without touching the window.
    const List cheats(child<QAbstractItemView>(window, "lstCheats"));
    if (cheats.count() == 0)
        return false;
    cheats.setCurrentRow(0);
    child<QPlainTextEdit>(window, "txtCodes")->setPlainText(codes);
    // The watch starts before the click so that any dialog Update raises is recorded. Success
    // means no dialog appeared and the window now counts as modified.
    ModalWatch watch;
    child<QPushButton>(window, "btnUpdate")->click();
    return watch.seen().empty() && window->isModified();
}

bool updateFirstCheat(const Editor& e, const QString& codes)
{
    return updateFirstCheat(e.window.get(), codes);
}

// A piece writer that reports failure for every piece. Installing it makes the save fail while the
// file itself stays writable.
bool failEveryWrite(const zam::ByteSink&, std::string_view)
{
    return false;
}

// A folder that nobody can make a file in, root included, the way an installed program's folder
// is for a normal user.
const QString kUnwritableFolder = QStringLiteral("/proc");

// The folders and the window for a favourites test whose database and favourites may lie in
// different folders: the application folder (the favourites' folder) and the database's folder.
enum class Place {
    Together, // the database in the application folder
    FavoritesUnwritable, // the application folder cannot be written; the database lies elsewhere
    OtherFileSystem, // the database lies on another file system than the application folder
};

// The temporary folders are QTemporaryDir members, so both are removed when a Folders goes out of
// scope. appFolder is created for every place, even when appDir points elsewhere.
struct Folders {
    // The XXXXXX is replaced with random characters. Only OtherFileSystem uses /dev/shm; whether
    // that really is another file system is checked in unavailable.
    explicit Folders(Place place)
        : databaseFolder(place == Place::OtherFileSystem ? QStringLiteral("/dev/shm/zam-favorites-XXXXXX")
                                                         : QDir::tempPath() + QStringLiteral("/zam-favorites-XXXXXX"))
    {
        // The favourites' folder is /proc when it must be unwritable, the database's own folder
        // when together, and the separate appFolder otherwise.
        appDir = place == Place::FavoritesUnwritable ? kUnwritableFolder
            : place == Place::Together               ? databaseFolder.path()
                                                     : appFolder.path();
        // The database is always named codelist.inf. The switch messages quote that name.
        databasePath = QDir(databaseFolder.path()).filePath(QStringLiteral("codelist.inf"));
        favoritesPath = QDir(appDir).filePath(QStringLiteral("favorites.inf"));
    }

    // Null when a folder this place needs is missing on this machine.
    QString unavailable(Place place) const
    {
        // isValid is false when the folder could not be created. In that case the test cannot
        // place its files, so the case is skipped rather than failed.
        if (!databaseFolder.isValid() || !appFolder.isValid())
            return QStringLiteral("no temporary folder at ") + databaseFolder.path();
        if (place == Place::FavoritesUnwritable && !QFileInfo(kUnwritableFolder).isDir())
            return kUnwritableFolder + QStringLiteral(" is missing");
        // If /dev/shm shares a device with the temporary folder, the row would not test different
        // file systems, so it is skipped with this reason.
        if (place == Place::OtherFileSystem
            && QStorageInfo(databaseFolder.path()).device() == QStorageInfo(appFolder.path()).device())
            return QStringLiteral("/dev/shm is on the file system of the temporary folder");
        return {};
    }

    // The window on a fresh copy of the two-game database.
    std::unique_ptr<formZAMEditor> openWindow() const
    {
        // The database is rewritten on every call, so each window starts from kDatabase. The path
        // is set before Form_Load, which loads the list into the window.
        writeFile(databasePath, kDatabase);
        setDisclaimerShown(true);
        auto window = std::make_unique<formZAMEditor>(appDir);
        window->setDatabasePath(databasePath);
        window->Form_Load();
        return window;
    }

    // The names in both folders act as a snapshot to compare before and after an action. /proc is
    // left out because its listing is not made by the test.
    QStringList files() const
    {
        QStringList names
            = QDir(databaseFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (appDir != databaseFolder.path() && appDir != kUnwritableFolder)
            names += QDir(appDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        return names;
    }

    QTemporaryDir databaseFolder;
    QTemporaryDir appFolder;
    QString appDir;
    QString databasePath;
    QString favoritesPath;
};

} // namespace

class FavoritesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // With no game selected, Add to Favorites must create no favourites file and show no dialog.
    void addWithoutSelectedGameWritesNothing()
    {
        Editor e(kDatabase);
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuEditFavorite");
        QVERIFY(!QFileInfo::exists(favoritesPath(e)));
        QVERIFY(watch.seen().empty());
    }

    // A null "before" means no file is written. QByteArray("") is empty but not null, so that row
    // writes a zero-byte file, and both must end with the same bytes.
    void addPutsTheGameFirst_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QByteArray>("before"); // null: no favourites file
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("missing file") << QStringLiteral("First Game") << QByteArray() << kFirstBlock + kEnd;
        QTest::newRow("empty file") << QStringLiteral("First Game") << QByteArray("") << kFirstBlock + kEnd;
        QTest::newRow("existing file") << QStringLiteral("First Game") << kFavorites << kFirstBlock + kFavorites;
        // The last game's block runs up to the end line, which must not land inside the favourites.
        QTest::newRow("last game, missing file")
            << QStringLiteral("Second Game") << QByteArray() << kSecondBlock + kEnd;
        QTest::newRow("last game, existing file")
            << QStringLiteral("Second Game") << kFavorites << kSecondBlock + kFavorites;
    }

    void addPutsTheGameFirst()
    {
        QFETCH(QString, game);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        Editor e(kDatabase);
        // isNull, not isEmpty, separates the "missing file" row from the "empty file" row.
        if (!before.isNull())
            QVERIFY(writeFile(favoritesPath(e), before));
        QVERIFY(selectGame(e, game));

        ModalWatch watch;
        triggerAction(e.window.get(), "mnuEditFavorite");
        QCOMPARE(readFile(favoritesPath(e)), after);
        QVERIFY(watch.seen().empty());
        // Adding touches only the favourites file: the window stays unmodified and its text is
        // still kDatabase.
        QVERIFY(!e.window->isModified());
        QCOMPARE(flatText(e), kDatabase);
        QCOMPARE(e.list("lstGames").currentText(), game);
        QCOMPARE(status(e), QLatin1Char('\'') + game + QStringLiteral("' was added to the favourites"));

        // Adding again (Ctrl+A, as a user does) keeps one copy: a second header could never be selected.
        e.window->show();
        QVERIFY(QTest::qWaitForWindowActive(e.window.get()));
        const List games = e.list("lstGames");
        games->setFocus();
        QTest::keyClick(games, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(readFile(favoritesPath(e)), after);
        QCOMPARE(status(e), QLatin1Char('\'') + game + QStringLiteral("' is first in the favourites"));
        // Only codelist.inf and favorites.inf remain, so the second add left no temporary file
        // behind.
        QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files).size(), 2);
    }

    // A game that the favourites hold already, anywhere and even twice, has its old blocks
    // replaced by the one added, which goes first; the other games stay as they were.
    void addAgainReplacesTheOldCopy()
    {
        // oldCopy differs from the database block only in its codes line. It is written twice,
        // around kSecondBlock, to show that every old copy goes and not just the first.
        Editor e(kDatabase);
        QByteArray oldCopy = kFirstBlock;
        oldCopy.replace("80000001 0001", "80000007 0007");
        QVERIFY(writeFile(favoritesPath(e), oldCopy + kSecondBlock + oldCopy + kFavorites));
        QVERIFY(selectGame(e, QStringLiteral("First Game")));
        QVERIFY(updateFirstCheat(e, QStringLiteral("80000009 0009")));

        ModalWatch watch;
        triggerAction(e.window.get(), "mnuEditFavorite");
        QByteArray edited = kFirstBlock;
        edited.replace("80000001 0001", "80000009 0009");
        // Both old copies are dropped and kSecondBlock keeps its place behind the new first block.
        // For example, oldCopy + kSecondBlock + oldCopy + kFavorites becomes edited + kSecondBlock
        // + kFavorites.
        QCOMPARE(readFile(favoritesPath(e)), edited + kSecondBlock + kFavorites);
        QCOMPARE(status(e), QStringLiteral("'First Game' is first in the favourites"));
        QVERIFY(watch.seen().empty());
        // The add does not save, so the edit to the database stays unsaved.
        QVERIFY(e.window->isModified());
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
        // The edited codes reach the favourites, while the database on disk still holds the old
        // ones.
        QCOMPARE(readFile(e.path()), kDatabase);
    }

    void switchTwiceRestoresBothFiles_data()
    {
        QTest::addColumn<QByteArray>("favorites"); // null: no favourites file
        QTest::addColumn<QStringList>("favoriteGames");
        QTest::newRow("existing favourites") << kFavorites << QStringList { QStringLiteral("Kept Game") };
        QTest::newRow("no favourites") << QByteArray() << QStringList();
    }

    // Two switches in a row must swap the files, then swap them back. The same checks run with and
    // without a favourites file.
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
        // The window keeps the same path: codelist.inf now holds the list that was in the
        // favourites.
        QCOMPARE(e.window->currentPath(), path);
        QCOMPARE(e.list("lstGames").texts(), favoriteGames);
        QCOMPARE(flatText(e), swapped);
        // The count is of games in the list now open: "1 game" for kFavorites, "0 games" when the
        // file held only the end line.
        QCOMPARE(status(e),
            QStringLiteral("Switched: codelist.inf now holds the list that was in favorites.inf (%1); the list that "
                           "was open is now in favorites.inf.")
                .arg(favoriteGames.size() == 1 ? QStringLiteral("1 game") : QStringLiteral("0 games")));

        triggerAction(e.window.get(), "mnuEditSwitch");
        QCOMPARE(readFile(e.path()), kDatabase);
        QCOMPARE(readFile(favoritesPath(e)), swapped);
        QCOMPARE(e.list("lstGames").texts(), mainGames);
        // After the second switch the two-game database is open again, so the count reads 2.
        QVERIFY2(status(e).contains(QStringLiteral("(2 games)")), qPrintable(status(e)));
        // Neither the temporary name nor the checks' probe stays behind.
        QCOMPARE(QDir(e.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({ QStringLiteral("codelist.inf"), QStringLiteral("favorites.inf") }));
        QVERIFY(watch.seen().empty());
    }

    // Every step is checked before the first rename (and before the save of unsaved edits), so a
    // switch that could not finish leaves the files, the edits and the window as they were.
    void switchThatCannotFinishChangesNothing_data()
    {
        // The place travels as an int and is cast back with Place(place) where it is used.
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("blocker"); // "bak": a leftover file; "folder": favorites.inf is a folder
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("named"); // what the message names: "bak", "favorites", "app" or "both"
        QTest::addColumn<QString>("reason");
        QTest::newRow("leftover .bak") << int(Place::Together) << QStringLiteral("bak") << false
                                       << QStringLiteral("bak") << QStringLiteral("is left from a switch");
        QTest::newRow("leftover .bak, unsaved edits") << int(Place::Together) << QStringLiteral("bak") << true
                                                      << QStringLiteral("bak") << QStringLiteral("is left from");
        QTest::newRow("favourites are a folder") << int(Place::Together) << QStringLiteral("folder") << false
                                                 << QStringLiteral("favorites") << QStringLiteral(": Is a directory.");
        // A null reason passes the contains check for any text, so this row checks only the named
        // folder and the fixed opening and closing of the message.
        QTest::newRow("favourites folder not writable")
            << int(Place::FavoritesUnwritable) << QString() << true << QStringLiteral("app") << QString();
        QTest::newRow("database on another file system")
            << int(Place::OtherFileSystem) << QString() << false << QStringLiteral("both")
            << QStringLiteral("are on different file systems");
    }

    void switchThatCannotFinishChangesNothing()
    {
        QFETCH(int, place);
        QFETCH(QString, blocker);
        QFETCH(bool, edited);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        // Rows whose folder layout is missing on this machine are skipped through unavailable's
        // message.
        const Folders folders { Place(place) };
        if (const QString missing = folders.unavailable(Place(place)); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        // A file at the database path plus ".bak" is the leftover that the first row expects the
        // switch to refuse on.
        const QString aside = folders.databasePath + QStringLiteral(".bak");
        if (blocker == QStringLiteral("bak"))
            QVERIFY(writeFile(aside, QByteArrayLiteral("left from an earlier run\r\n")));
        // Making favorites.inf a folder blocks the switch. The unwritable place writes no
        // favourites at all, because /proc cannot take a file.
        if (blocker == QStringLiteral("folder"))
            QVERIFY(QDir().mkdir(folders.favoritesPath));
        else if (Place(place) != Place::FavoritesUnwritable)
            QVERIFY(writeFile(folders.favoritesPath, kFavorites));
        const auto window = folders.openWindow();
        QVERIFY(selectGame(window.get(), QStringLiteral("Second Game")));
        if (edited)
            QVERIFY(updateFirstCheat(window.get(), QStringLiteral("80000009 0009")));
        // The working copy's text, including any unsaved edit, is kept so that it can be shown
        // unchanged after the refused switch.
        const QByteArray text = QByteArray::fromStdString(window->document().flatText());
        const QStringList files = folders.files();

        ModalWatch watch;
        triggerAction(window.get(), "mnuEditSwitch");
        // A refused switch raises exactly one critical message box, whose text starts and ends
        // with the fixed phrases.
        QCOMPARE(watch.seen().size(), std::size_t(1));
        const ModalWatch::Seen& box = watch.seen()[0];
        QCOMPARE(box.className, QStringLiteral("QMessageBox"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.startsWith(QStringLiteral("Cannot switch to the favourites: ")), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QStringLiteral(" Nothing was changed.")), qPrintable(box.text));
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        const QString appDir = QDir::toNativeSeparators(folders.appDir);
        const QString databaseFolder = QDir::toNativeSeparators(folders.databaseFolder.path());
        // The message must name one path for each kind of row: the .bak file, the favourites file,
        // the app folder, or both folders when the file systems differ.
        const QStringList mustName = named == QStringLiteral("bak") ? QStringList { QDir::toNativeSeparators(aside) }
            : named == QStringLiteral("favorites") ? QStringList { QDir::toNativeSeparators(folders.favoritesPath) }
            : named == QStringLiteral("app")       ? QStringList { appDir }
                                                   : QStringList { appDir, databaseFolder };
        for (const QString& path : mustName)
            QVERIFY2(box.text.contains(path), qPrintable(box.text));

        // Nothing changed: the database bytes, the file names in both folders, the favourites, the
        // path, the modified flag, the text and the selected game.
        QCOMPARE(readFile(folders.databasePath), kDatabase);
        QCOMPARE(folders.files(), files);
        if (blocker == QStringLiteral("folder"))
            QVERIFY(QFileInfo(folders.favoritesPath).isDir());
        else if (Place(place) != Place::FavoritesUnwritable)
            QCOMPARE(readFile(folders.favoritesPath), kFavorites);
        QCOMPARE(window->currentPath(), folders.databasePath);
        QCOMPARE(window->isModified(), edited);
        QCOMPARE(QByteArray::fromStdString(window->document().flatText()), text);
        QCOMPARE(List(child<QAbstractItemView>(window.get(), "lstGames")).currentText(), QStringLiteral("Second Game"));
    }

    // The favourites cannot be written: the message names the file and the reason.
    void addThatCannotWriteSaysSo_data()
    {
        // An empty reason accepts any non-empty text from the system.
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("reason"); // empty: whatever the system says
        QTest::newRow("favourites are a folder") << int(Place::Together) << QStringLiteral("Is a directory");
        QTest::newRow("favourites folder not writable") << int(Place::FavoritesUnwritable) << QString();
    }

    void addThatCannotWriteSaysSo()
    {
        QFETCH(int, place);
        QFETCH(QString, reason);
        const Folders folders { Place(place) };
        if (const QString missing = folders.unavailable(Place(place)); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (Place(place) == Place::Together)
            QVERIFY(QDir().mkdir(folders.favoritesPath));
        const auto window = folders.openWindow();
        QVERIFY(selectGame(window.get(), QStringLiteral("First Game")));
        const QStringList files = folders.files();

        ModalWatch watch;
        triggerAction(window.get(), "mnuEditFavorite");
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].icon, QMessageBox::Critical);
        const QString text = watch.seen()[0].text;
        // The expected form is "Cannot add the game to <path>: <reason>." After the prefix,
        // chopped(1) drops the final period, leaving for example "Is a directory" to compare.
        const QString file = QStringLiteral("Cannot add the game to ") + QDir::toNativeSeparators(folders.favoritesPath)
            + QStringLiteral(": ");
        QVERIFY2(text.startsWith(file) && text.endsWith(QLatin1Char('.')), qPrintable(text));
        const QString said = text.mid(file.size()).chopped(1);
        QVERIFY2(reason.isEmpty() ? !said.isEmpty() : said == reason, qPrintable(text));
        QCOMPARE(folders.files(), files);
        QCOMPARE(readFile(folders.databasePath), kDatabase);
        // A failed add changes neither the files nor the window, so nothing becomes modified.
        QVERIFY(!window->isModified());
        QCOMPARE(List(child<QAbstractItemView>(window.get(), "lstGames")).currentText(), QStringLiteral("First Game"));
    }

    // With an unsaved edit, the switch saves it first. The favourites then get the database with
    // the edited codes, and the reloaded window is unmodified.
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
        // "cancelled" true means the save dialog is dismissed; false means the write itself fails.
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
        // Only the failing-write row swaps in a writer that fails every piece.
        if (!cancelled)
            e.window->databaseFile().setPieceWriter(failEveryWrite);

        // The watch answers the one expected dialog: an empty file name for the save dialog, or OK
        // for the error box.
        ModalWatch watch({ cancelled ? ModalWatch::file(QString()) : ModalWatch::button(QMessageBox::Ok) });
        triggerAction(e.window.get(), "mnuEditSwitch");
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].className, cancelled ? QStringLiteral("QFileDialog") : QStringLiteral("QMessageBox"));

        // No temporary or .bak file is left, and both files keep their bytes from before the
        // switch.
        QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files),
            QStringList({ QStringLiteral("codelist.inf"), QStringLiteral("favorites.inf") }));
        QCOMPARE(readFile(e.path()), onDisk);
        QCOMPARE(readFile(favoritesPath(e)), kFavorites);
        // The edit is still unsaved and the working copy unchanged, so nothing the user typed is
        // lost.
        QVERIFY(e.window->isModified());
        QCOMPARE(flatText(e), edited);
        QCOMPARE(e.list("lstGames").currentText(), QStringLiteral("First Game"));
    }

    void switchWithNothingLoadedDoesNothing()
    {
        // With nothing loaded, neither Switch nor Add may create any file in the folder.
        Editor e(QByteArray(), false);
        triggerAction(e.window.get(), "mnuEditSwitch");
        triggerAction(e.window.get(), "mnuEditFavorite");
        QVERIFY(QDir(e.dir.path()).entryList(QDir::Files).isEmpty());
    }
};

ZAM_UI_TEST_MAIN(FavoritesWindowTest)
#include "FavoritesWindowTest.moc"
