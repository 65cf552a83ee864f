// Window tests of saving and closing: the end line, Save and Save As, a file that cannot be
// replaced or written, and the question asked before unsaved changes are dropped.
#include "UiTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zamtest;

namespace {

// One game with one cheat and no end line. The rows of saveMakesSureOfEndLine append different
// tails to it to vary how the text ends.
const QByteArray kOnlyGame = QByteArrayLiteral("#Only Game#SLUS-00001\r\n"
                                               "\"Alpha\r\n"
                                               "80000001 0001\r\n");
// The cheat that addNewCheat enters, as the saves are expected to write it: description line, then
// code line. The expected texts insert it right after the game's header line.
const QByteArray kNewCheat = QByteArrayLiteral("\"New\r\n80000009 0009\r\n");

// Already ends with ".end" and CR LF, so expected saves are built by inserting into it rather than
// by appending.
const QByteArray kTwoGames = QByteArrayLiteral(";Two games\r\n"
                                               "#First Game#SLUS-00001\r\n"
                                               "\"Alpha\r\n"
                                               "80000001 0001\r\n"
                                               "#Second Game#SLES-00002\r\n"
                                               "\"Beta\r\n"
                                               "80000002 0002\r\n"
                                               ".end\r\n");

// Returns a copy of text with part inserted right after the first occurrence of anchor. For
// example, the anchor "#Only Game#SLUS-00001\r\n" at 0 is 23 bytes long, so part goes in at 23. A
// missing anchor stops the run through qFatal instead of comparing against a wrong expected text.
QByteArray insertedAfter(QByteArray text, const QByteArray& anchor, const QByteArray& part)
{
    const qsizetype at = text.indexOf(anchor);
    if (at < 0)
        qFatal("fixture text not found: %s", anchor.constData());
    return text.insert(at + anchor.size(), part);
}

// Finds the first row showing exactly this title and makes it current. The result is true only if
// the view really took that row, since currentRow gives -1 for an invalid index.
bool selectGame(const Editor& e, const QString& title)
{
    const List games = e.list("lstGames");
    const int row = games.find(title);
    if (row < 0)
        return false;
    games.setCurrentRow(row);
    return games.currentRow() == row;
}

// Adds the cheat "New" to the selected game with the Add button's two clicks.
bool addNewCheat(const Editor& e, const QString& game)
{
    if (!selectGame(e, game))
        return false;
    auto* add = e.get<QPushButton>("btnAdd");
    add->click();
    e.get<QLineEdit>("txtDescription")->setText(QStringLiteral("New"));
    e.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80000009 0009"));
    // The watch is made before the second click, so any box that click opens is recorded and
    // closed. Success means no box appeared and the window counts as modified.
    ModalWatch watch;
    add->click();
    return watch.seen().empty() && e.window->isModified();
}

// Shows the cheat and clicks Update with these code lines.
bool updateCodes(const Editor& e, const QString& cheat, const QString& codes)
{
    const List cheats = e.list("lstCheats");
    const int row = cheats.find(cheat);
    if (row < 0)
        return false;
    // Clearing the row first makes the move to the cheat a change of current row even when that
    // cheat was already current. Only then are the new codes written into the box.
    cheats.setCurrentRow(-1);
    cheats.setCurrentRow(row);
    e.get<QPlainTextEdit>("txtCodes")->setPlainText(codes);
    ModalWatch watch;
    e.get<QPushButton>("btnUpdate")->click();
    return watch.seen().empty() && e.window->isModified();
}

bool deleteGame(const Editor& e, const QString& game)
{
    if (!selectGame(e, game))
        return false;
    // The delete menu item is expected to ask exactly one question, answered Yes. Any other box
    // would raise the count above one.
    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
    triggerAction(e.window.get(), "mnuEditDelete");
    return watch.seen().size() == 1 && e.window->isModified();
}

// Formats each recorded modal as "class: title / text", joined by "; ". QVERIFY2 uses it to show
// which unexpected boxes appeared.
QString describe(const std::vector<ModalWatch::Seen>& seen)
{
    QStringList out;
    for (const auto& one : seen)
        out << one.className + QStringLiteral(": ") + one.title + QStringLiteral(" / ") + one.text;
    return out.join(QStringLiteral("; "));
}

// A write that stops half-way through the text, as a full disk would.
bool writeHalfThenFail(const zam::ByteSink& write, std::string_view piece)
{
    // Hands the sink the first half of the piece, rounding down (7 bytes gives 3), then reports
    // failure. Installed as the database file's piece writer, it leaves a half-written text.
    write(piece.substr(0, piece.size() / 2));
    return false;
}

} // namespace

class SaveWindowTest : public QObject {
    Q_OBJECT

private slots:
    void saveMakesSureOfEndLine_data();
    void saveMakesSureOfEndLine();
    void everySaveKeepsAnUnfinishedLastLine_data();
    void everySaveKeepsAnUnfinishedLastLine();
    void saveGoesStraightToCurrentFileAndEditingGoesOn();
    void saveAsCancelledWritesNothing();
    void saveAsToNewFileAsksBeforeCreatingIt();
    void folderInPlaceOfFileCannotBeReplaced();
    void readOnlyFileIsNotReplaced();
    void writeFailingPartWayKeepsOldFile();

    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void closingYesWhenSaveFailsKeepsWindowOpen_data();
    void closingYesWhenSaveFailsKeepsWindowOpen();
    void closingWithoutChangesAsksNothing_data();
    void closingWithoutChangesAsksNothing();
};

void SaveWindowTest::saveMakesSureOfEndLine_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<bool>("deleteOnlyGame");
    QTest::addColumn<QByteArray>("saved");

    // Expected body for the rows that add a cheat: kOnlyGame with kNewCheat right after the header
    // line. Each row then adds its own ending.
    const QByteArray added = insertedAfter(kOnlyGame, "#Only Game#SLUS-00001\r\n", kNewCheat);
    // Deleting the only game leaves no lines. The expected file is then a bare CR LF followed by
    // the end line.
    QTest::newRow("empty text") << kOnlyGame << true << QByteArray("\r\n.end\r\n");
    QTest::newRow("ends with CR LF") << kOnlyGame << false << added + ".end\r\n";
    // The unfinished ";tail" is expected to get its CR LF before ".end" is appended.
    QTest::newRow("last line without CR LF") << kOnlyGame + ";tail" << false << added + ";tail\r\n.end\r\n";
    // An end line in capitals counts as the end line. It is kept as written and no second ".end"
    // is added.
    QTest::newRow("end line in capitals kept") << kOnlyGame + ".END\r\n" << false << added + ".END\r\n";
    QTest::newRow("end line without CR LF gets its CR LF") << kOnlyGame + ".end" << false << added + ".end\r\n";
}

void SaveWindowTest::saveMakesSureOfEndLine()
{
    QFETCH(QByteArray, database);
    QFETCH(bool, deleteOnlyGame);
    QFETCH(QByteArray, saved);

    Editor e(database);
    // Deleting or adding both make the window modified, so Save has something to write.
    QVERIFY(deleteOnlyGame ? deleteGame(e, QStringLiteral("Only Game")) : addNewCheat(e, QStringLiteral("Only Game")));
    ModalWatch watch;
    triggerAction(e.window.get(), "mnuFileSave");
    QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    QCOMPARE(readFile(e.path()), saved);
    // A successful save marks the window unmodified again.
    QVERIFY(!e.window->isModified());
    // The end line stays in the text until the next load.
    QCOMPARE(QByteArray::fromStdString(e.window->document().flatText()), saved);
}

// A last line without CR LF is a line like any other: its cheat shows it, the first save gives it
// its CR LF, and later updates and saves of the same game keep it.
void SaveWindowTest::everySaveKeepsAnUnfinishedLastLine_data()
{
    QTest::addColumn<QString>("cheat"); // the cheat updated twice
    QTest::addColumn<QByteArray>("firstSave");
    QTest::addColumn<QByteArray>("secondSave");

    const QByteArray head = QByteArrayLiteral("#Only Game#SLUS-00001\r\n\"Alpha\r\n");
    const QByteArray beta = QByteArrayLiteral("\"Beta\r\n80000002 0002\r\n.end\r\n");
    QTest::newRow("another cheat of the game")
        << "Alpha" << head + "80000003 0003\r\n" + beta << head + "80000004 0004\r\n" + beta;
    const QByteArray alpha = head + QByteArrayLiteral("80000001 0001\r\n\"Beta\r\n");
    QTest::newRow("the cheat of the last line") << "Beta" << alpha + "80000003 0003\r\n.end\r\n"
                                                << alpha + "80000004 0004\r\n.end\r\n";
}

void SaveWindowTest::everySaveKeepsAnUnfinishedLastLine()
{
    QFETCH(QString, cheat);
    QFETCH(QByteArray, firstSave);
    QFETCH(QByteArray, secondSave);

    // The text stops right after Beta's code digits, with no CR LF and no end line.
    Editor e(QByteArrayLiteral("#Only Game#SLUS-00001\r\n\"Alpha\r\n80000001 0001\r\n\"Beta\r\n80000002 0002"));
    QVERIFY(selectGame(e, QStringLiteral("Only Game")));
    e.list("lstCheats").setCurrentRow(e.list("lstCheats").find(QStringLiteral("Beta")));
    // The unfinished last line still shows in the code box, with a newline after it.
    QCOMPARE(e.get<QPlainTextEdit>("txtCodes")->toPlainText(), QStringLiteral("80000002 0002\n"));

    // Two rounds, each an update of the row's cheat followed by a save. Both the file and the
    // in-memory text must match the round's expected bytes. So Beta's line keeps the CR LF the
    // first save gave it, even when Alpha is the cheat changed.
    const QByteArray saved[] = { firstSave, secondSave };
    const QString codes[] = { QStringLiteral("80000003 0003"), QStringLiteral("80000004 0004") };
    for (int round = 0; round < 2; ++round) {
        QVERIFY(updateCodes(e, cheat, codes[round]));
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuFileSave");
        QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
        QCOMPARE(readFile(e.path()), saved[round]);
        QCOMPARE(QByteArray::fromStdString(e.window->document().flatText()), saved[round]);
    }
}

// Save writes to the existing file without a question; the lists and the working copy stay, so
// that later edits and a rebuilt game list reach the next save.
void SaveWindowTest::saveGoesStraightToCurrentFileAndEditingGoesOn()
{
    Editor e(kTwoGames);
    const List games = e.list("lstGames");
    const List cheats = e.list("lstCheats");
    // Second Game had only Beta; afterwards it holds New and Beta.
    QVERIFY(addNewCheat(e, QStringLiteral("Second Game")));
    {
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuFileSave");
        QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    }
    const QByteArray once = insertedAfter(kTwoGames, "#Second Game#SLES-00002\r\n", kNewCheat);
    QCOMPARE(readFile(e.path()), once);
    QVERIFY(!e.window->isModified());
    // Saving leaves the game list on the same game and the cheat list with both of its cheats.
    QCOMPARE(games.currentText(), QStringLiteral("Second Game"));
    QCOMPARE(cheats.count(), 2);

    // Another edit of the same game, then the list rebuilt through a region option and back.
    cheats.setCurrentRow(cheats.count() - 1);
    // The last row is Beta, because New sits before it in the text.
    QCOMPARE(e.get<QLineEdit>("txtDescription")->text(), QStringLiteral("Beta"));
    e.get<QLineEdit>("txtComments")->setText(QStringLiteral("second edit"));
    e.get<QPushButton>("btnUpdate")->click();
    QVERIFY(e.window->isModified());
    // Switching the region option away and back rebuilds the game list. A count of 2 shows both
    // games are listed again.
    e.get<QRadioButton>("opGameList0")->click();
    e.get<QRadioButton>("opGameList3")->click();
    QCOMPARE(games.count(), 2);
    {
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuFileSave");
        QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    }
    // The expected text builds on the first save. The comment is saved as a line "." plus its
    // text, right after Beta's description line.
    QCOMPARE(readFile(e.path()), insertedAfter(once, "\"Beta\r\n", ".second edit\r\n"));
}

void SaveWindowTest::saveAsCancelledWritesNothing()
{
    Editor e(kTwoGames);
    QVERIFY(addNewCheat(e, QStringLiteral("First Game")));
    const QString path = e.window->currentPath();

    // An empty path cancels the Save As dialog.
    ModalWatch watch({ ModalWatch::file(QString()) });
    triggerAction(e.window.get(), "mnuFileSaveAs");

    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].title, QStringLiteral("Save Cheat Database"));
    QCOMPARE(readFile(e.path()), kTwoGames);
    // Only codelist.inf is in the folder, so the cancelled save created no other file.
    QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("codelist.inf") });
    QCOMPARE(e.window->currentPath(), path);
    QVERIFY(e.window->isModified());
}

void SaveWindowTest::saveAsToNewFileAsksBeforeCreatingIt()
{
    Editor e(kTwoGames);
    QVERIFY(addNewCheat(e, QStringLiteral("First Game")));
    const QString target = e.dir.filePath(QStringLiteral("copy.inf"));

    // The question about creating the file comes from inside the dialog's own accept.
    auto prefilled = std::make_shared<QString>();
    auto question = std::make_shared<BoxSeen>();
    whenModal([prefilled, question, target](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        *prefilled = dialog->selectedFiles().value(0);
        // The box answer has to be armed before accept, because accept waits inside the creation
        // question's event loop. The record of that box is copied only once accept has returned.
        auto seen = answerBox(QMessageBox::Yes);
        dialog->selectFile(target);
        static_cast<QDialog*>(dialog)->accept();
        *question = *seen;
    });
    triggerAction(e.window.get(), "mnuFileSaveAs");

    // The dialog opens prefilled with the current file's path.
    QCOMPARE(QDir::cleanPath(*prefilled), QDir::cleanPath(e.path()));
    QVERIFY(question->shown);
    QCOMPARE(question->text,
        QDir::toNativeSeparators(target)
            + QStringLiteral("\r\nThis file does not exist.\r\nDo you want to create it?"));
    QCOMPARE(question->icon, QMessageBox::Question);
    const QByteArray saved = insertedAfter(kTwoGames, "#First Game#SLUS-00001\r\n", kNewCheat);
    QCOMPARE(readFile(target), saved);
    // The old file stays untouched while the current path moves to the new file, and the window is
    // clean.
    QCOMPARE(readFile(e.path()), kTwoGames);
    QCOMPARE(QDir::cleanPath(e.window->currentPath()), QDir::cleanPath(target));
    QVERIFY(!e.window->isModified());
}

void SaveWindowTest::folderInPlaceOfFileCannotBeReplaced()
{
    Editor e(kTwoGames);
    QVERIFY(addNewCheat(e, QStringLiteral("First Game")));
    // A folder with a file inside takes the database's place. The save must fail without touching
    // either.
    QVERIFY(QFile::remove(e.path()));
    QVERIFY(QDir(e.dir.path()).mkdir(QStringLiteral("codelist.inf")));
    QVERIFY(writeFile(e.path() + QStringLiteral("/inside.txt"), "kept"));

    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileSave");

    QCOMPARE(watch.seen().size(), std::size_t(1));
    // The expected message names the path as e.path() gives it, with no separator conversion.
    QCOMPARE(watch.seen()[0].text, QStringLiteral("Cannot replace ") + e.path());
    QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Critical);
    QVERIFY(e.window->isModified());
    QVERIFY(QFileInfo(e.path()).isDir());
    QCOMPARE(readFile(e.path() + QStringLiteral("/inside.txt")), QByteArray("kept"));
}

// The folder may be written, so a rename over the file would succeed: its owner's mode decides.
void SaveWindowTest::readOnlyFileIsNotReplaced()
{
    Editor e(kTwoGames);
    QVERIFY(addNewCheat(e, QStringLiteral("First Game")));
    // Read permission only, for owner, group and others.
    QVERIFY(QFile::setPermissions(e.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileSave");

    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text, QStringLiteral("Cannot replace ") + e.path());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Critical);
    QVERIFY(e.window->isModified());
    QCOMPARE(readFile(e.path()), kTwoGames);
    QVERIFY(!(QFile::permissions(e.path()) & QFileDevice::WriteOwner));
    // Hidden files are included, and no file whose name contains "zam-new" may remain in the
    // folder.
    QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("zam-new")), QStringList());
}

void SaveWindowTest::writeFailingPartWayKeepsOldFile()
{
    setDisclaimerShown(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codelist.inf"));
    const QByteArray original = sampleDatabase();
    QVERIFY(writeFile(path, original));
    // The window is built here rather than through Editor, so the failing writer can be installed
    // on its database file before Form_Load. The check below shows that loading still read the
    // original bytes unchanged.
    formZAMEditor window(dir.path());
    window.databaseFile().setPieceWriter(writeHalfThenFail);
    window.Form_Load();
    QCOMPARE(QByteArray::fromStdString(window.document().flatText()), original);

    const List games(child<QAbstractItemView>(&window, "lstGames"));
    games.setCurrentRow(0);
    const List cheats(child<QAbstractItemView>(&window, "lstCheats"));
    // The first cheat of the first game in the sample database gets a new comment.
    cheats.setCurrentRow(0);
    child<QLineEdit>(&window, "txtComments")->setText(QStringLiteral("changed"));
    child<QPushButton>(&window, "btnUpdate")->click();
    QVERIFY(window.isModified());

    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
    triggerAction(&window, "mnuFileSave");

    QCOMPARE(watch.seen().size(), std::size_t(1));
    // The message gives the path as built here, followed by " couldn't be saved."
    QCOMPARE(watch.seen()[0].text, path + QStringLiteral(" couldn't be saved."));
    QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Critical);
    QVERIFY(window.isModified());
    QCOMPARE(readFile(path), original);
    // The original file is the only file left, hidden ones included, so the half-written text did
    // not survive anywhere.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("codelist.inf") });
}

// ---------------------------------------------------------------------------------------------
// Closing with unsaved changes

void SaveWindowTest::closingWithChangesAsks_data()
{
    // exitMenu picks File > Exit instead of close(). For close(), its return value must match the
    // expected closed.
    QTest::addColumn<bool>("exitMenu");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    QTest::newRow("Yes saves and closes") << false << int(QMessageBox::Yes) << true << true;
    QTest::newRow("No closes without saving") << false << int(QMessageBox::No) << true << false;
    QTest::newRow("Cancel keeps the window") << false << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("File > Exit, Yes") << true << int(QMessageBox::Yes) << true << true;
    QTest::newRow("File > Exit, Cancel") << true << int(QMessageBox::Cancel) << false << false;
}

void SaveWindowTest::closingWithChangesAsks()
{
    QFETCH(bool, exitMenu);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    Editor e(kTwoGames);
    QVERIFY(addNewCheat(e, QStringLiteral("First Game")));
    QVERIFY(e.window->isVisible());

    // The answer column is stored as int and turned back into the button that the single question
    // gets.
    ModalWatch watch({ ModalWatch::button(QMessageBox::StandardButton(answer)) });
    if (exitMenu)
        triggerAction(e.window.get(), "mnuFileExit");
    else
        QCOMPARE(e.window->close(), closed);

    QVERIFY2(watch.seen().size() == 1, qPrintable(describe(watch.seen())));
    QCOMPARE(watch.seen()[0].text, QStringLiteral("Do you want to save the changes?"));
    QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Question);
    QCOMPARE(e.window->isVisible(), !closed);
    // Only Yes writes the added cheat. No and Cancel leave the file as loaded.
    QCOMPARE(readFile(e.path()), saved ? insertedAfter(kTwoGames, "#First Game#SLUS-00001\r\n", kNewCheat) : kTwoGames);
    QCOMPARE(e.window->isModified(), !saved);
}

void SaveWindowTest::closingYesWhenSaveFailsKeepsWindowOpen_data()
{
    QTest::addColumn<bool>("folderInPlace");
    QTest::newRow("save dialog cancelled") << false;
    QTest::newRow("file cannot be replaced") << true;
}

void SaveWindowTest::closingYesWhenSaveFailsKeepsWindowOpen()
{
    QFETCH(bool, folderInPlace);

    Editor e(kTwoGames);
    QVERIFY(addNewCheat(e, QStringLiteral("First Game")));
    const QString path = e.path();
    // Without the file Save has to ask for a name; a folder in its place cannot be replaced.
    QVERIFY(QFile::remove(path));
    if (folderInPlace) {
        QVERIFY(QDir(e.dir.path()).mkdir(QStringLiteral("codelist.inf")));
        QVERIFY(writeFile(path + QStringLiteral("/inside.txt"), "kept"));
    }

    QString prefilled;
    // The first answer says Yes to the question. The second records the file dialog's prefilled
    // name, then cancels through ModalWatch::file with an empty path. In the folder row that
    // second modal is the error box, which gets its escape button instead.
    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes), [&prefilled](QWidget* modal) {
                          if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                              prefilled = dialog->selectedFiles().value(0);
                          ModalWatch::file(QString())(modal);
                      } });
    // close() returns false because the failed save keeps the window open.
    QVERIFY(!e.window->close());

    QVERIFY2(watch.seen().size() == 2, qPrintable(describe(watch.seen())));
    QCOMPARE(watch.seen()[0].text, QStringLiteral("Do you want to save the changes?"));
    if (folderInPlace) {
        QCOMPARE(watch.seen()[1].text, QStringLiteral("Cannot replace ") + path);
        QCOMPARE(watch.seen()[1].icon, QMessageBox::Critical);
        // After the error box the current path is unchanged.
        QCOMPARE(e.window->currentPath(), path);
    } else {
        QCOMPARE(watch.seen()[1].className, QStringLiteral("QFileDialog"));
        QCOMPARE(watch.seen()[1].title, QStringLiteral("Save Cheat Database"));
        QCOMPARE(QDir::cleanPath(prefilled), QDir::cleanPath(path));
        QVERIFY(!QFileInfo::exists(path));
        // The cancelled dialog's empty answer became the current path.
        QVERIFY(e.window->currentPath().isEmpty());
    }
    QVERIFY(e.window->isVisible());
    QVERIFY(e.window->isModified());
}

void SaveWindowTest::closingWithoutChangesAsksNothing_data()
{
    QTest::addColumn<bool>("editAndSave");
    QTest::newRow("untouched") << false;
    QTest::newRow("edited and saved") << true;
}

void SaveWindowTest::closingWithoutChangesAsksNothing()
{
    QFETCH(bool, editAndSave);

    Editor e(kTwoGames);
    if (editAndSave) {
        // Saving after the edit makes the window clean again, so the later close has nothing to
        // ask.
        QVERIFY(addNewCheat(e, QStringLiteral("Second Game")));
        triggerAction(e.window.get(), "mnuFileSave");
        QVERIFY(!e.window->isModified());
    }
    ModalWatch watch;
    // close() succeeds at once and no box of any kind appears.
    QVERIFY(e.window->close());
    QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    QVERIFY(!e.window->isVisible());
}

// The test's main keeps configuration and recovery data in temporary folders and uses the
// offscreen platform unless one is set.
ZAM_UI_TEST_MAIN(SaveWindowTest)
#include "SaveWindowTest.moc"
