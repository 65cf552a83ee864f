// Window tests of Import Cheats and Export Game: the file dialogs, the preview, the bytes that
// reach the database and the files written.
#include "UiTestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeView>

#include <sys/stat.h>

using namespace zamtest;

namespace {

const QByteArray kDatabase = QByteArrayLiteral(";Remark above every game\r\n"
                                               "#Quest Game#SLUS-00001\r\n"
                                               "\"Infinite Health\r\n"
                                               "80000001 0001\r\n"
                                               "&Levels\r\n"
                                               "$01 One\r\n"
                                               "#Other Game#SLES-00002\r\n"
                                               "\"Unlock All\r\n"
                                               ".Start a new game\r\n"
                                               "80000004 0004\r\n"
                                               "\"Infinite Time\r\n"
                                               "80000005 0005\r\n"
                                               "#Empty Game#SLPS-00003\r\n"
                                               ".end\r\n");

const QByteArray kDuckStation = QByteArrayLiteral("; [ Quest Game (USA) (2001) (Pub) {SLUS-00001} <quest> ]\n"
                                                  ":SLUS-00001\n"
                                                  "#Infinite Health:Refills slowly\n"
                                                  "80011111 00FF\n"
                                                  "#Weapons/Sword\n"
                                                  "80022222 0001\n"
                                                  "80022224 0002\n"
                                                  "#Max Score\n"
                                                  "90012345 0000FFFF\n"
                                                  "\n"
                                                  "; [ Caf\xC3\xA9 Racer (Europe) {SLES-00009} ]\n"
                                                  ":SLES-00009\n"
                                                  "#Go Fast\n"
                                                  "80033333 0003\n");

// Gives the name column and the status column of one preview row as a pair, so that a test can
// compare both texts in one step.
QStringList rowTexts(const QModelIndex& row)
{
    return { row.siblingAtColumn(0).data().toString(), row.siblingAtColumn(1).data().toString() };
}

// Tells whether the preview row has a tick box at all. A row that cannot be written has none,
// which differs from having a box that is unticked.
bool checkable(const QModelIndex& row)
{
    return row.flags() & Qt::ItemIsUserCheckable;
}

// Turns the int held under CheckStateRole back into a state. A row that holds no state reads as 0,
// which is Qt::Unchecked.
Qt::CheckState checkState(const QModelIndex& row)
{
    return Qt::CheckState(row.data(Qt::CheckStateRole).toInt());
}

// Chooses `path` in the export dialog, with "Every listed game" set as asked.
ModalWatch::Answer exportTo(const QString& path, bool everyGame)
{
    // The path and the flag are copied into the lambda, because it runs later, once the file
    // dialog has opened as a modal box. A failed QVERIFY returns from this lambda only, so the
    // dialog is then left unanswered instead of being accepted.
    return [path, everyGame](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // The box is found by its object name; ticking it exports every listed game, and leaving
        // it clear exports only the selected one.
        child<QCheckBox>(dialog, "chkExportAll")->setChecked(everyGame);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

// Answers the import preview: checks that the box is formImportCheats, hands its cheat tree to
// `check`, then presses OK so that the chosen cheats are written.
ModalWatch::Answer acceptPreview(std::function<void(QTreeView*)> check)
{
    return [check](QWidget* modal) {
        // If another box comes first, this check fails and returns, so neither `check` nor OK runs
        // on it.
        QCOMPARE(modal->objectName(), QStringLiteral("formImportCheats"));
        check(child<QTreeView>(modal, "tvwCheats"));
        child<QPushButton>(modal, "btnOK")->click();
    };
}

// A file of DuckStation's cheat database for SLUS-00001, which names no title.
const QByteArray kGameFile = QByteArrayLiteral("[Weapons\\Pick Weapon]\n"
                                               "Type = Gameshark\n"
                                               "Activation = EndFrame\n"
                                               "Description = Switch areas to see it\n"
                                               "Option = Sword:1\n"
                                               "Option = Bow:2\n"
                                               "80022222 00??\n"
                                               "[Max Health]\n"
                                               "Type = Gameshark\n"
                                               "80000002 0002\n");

// The records that the cheats of kGameFile become.
const QByteArray kGameFileRecords = QByteArrayLiteral("\"Weapons\\Pick Weapon\r\n"
                                                      ".Switch areas to see it\r\n"
                                                      "80022222 00??\r\n"
                                                      "$01 Sword\r\n"
                                                      "$02 Bow\r\n"
                                                      "\"Max Health\r\n"
                                                      "80000002 0002\r\n");

// What the title question showed; it is answered with Enter, after `typed` when that is not empty.
struct TitleAsked {
    // Holds the window title, the question text and the text that the box proposed. All three are
    // read before anything is typed, so `proposed` is the editor's own offer.
    QString title, label, proposed;
};
// The record is shared, because this answer runs later inside the modal loop and the test reads
// the record after triggerAction.
ModalWatch::Answer answerTitle(std::shared_ptr<TitleAsked> asked, const QString& typed = {})
{
    return [asked, typed](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        QVERIFY(box);
        asked->title = box->windowTitle();
        asked->label = box->labelText();
        asked->proposed = box->textValue();
        auto* edit = box->findChild<QLineEdit*>();
        QVERIFY(edit);
        // Ctrl+A selects the proposed text so that the typed title replaces it instead of being
        // added to it. With `typed` empty, the proposal is accepted as it stands.
        if (!typed.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, typed);
        }
        // Enter accepts the question through its default button, as a user would.
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// Types the name into the file dialog's focused name box and presses Enter, as a user does.
ModalWatch::Answer typeFileName(const QString& name)
{
    // Unlike ModalWatch::file, this fills the name box by key presses, so the dialog takes the
    // name the way it does from a user.
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* box = child<QLineEdit>(dialog, "fileNameEdit");
        // The dialog is made the active window and the box is given focus before any typing, so
        // the keys go where a user's keys would go.
        QApplication::setActiveWindow(dialog);
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    };
}

} // namespace

// Each private slot is one test case. Each case builds its own Editor from kDatabase, so no case
// sees what another has written.
class ExchangeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemsComeAboveExit();
    void importsADuckStationList();
    void cancelledPreviewWritesNothing();
    void libretroFileNeedsASelectedGame();
    void importsADuckStationGameFile();
    void importsAFolderOfGameFiles();
    void savedGameFileGoesToTheSelectedGame();
    void exportsAGameAndReadsItBackIntoAnother();
    void exportsEveryListedGameAndNamesTheSkipped();
    void exportDoesNotReplaceAReadOnlyFile();
    void importingTheSameFileAgainWritesNothing();
    void previewSelectsFiltersAndSorts();
    void newGameGoesIntoTheGameOfItsId();
    void mergesADatabaseAndAList();
    void sameNamedCheatKeepsMineUnlessAsked();
    void mergeOfAFileWithoutCheatsSaysWhatItIs();
    void cancelledMergeWritesNothing();
    void cheatsWithoutANameSayWhy();
};

// Checks that the File menu ends with the four exchange actions, after a separator, then
// mnuFileSep2 and Exit.
void ExchangeWindowTest::menuItemsComeAboveExit()
{
    Editor e(kDatabase);
    const QList<QAction*> items = e.get<QMenu>("mnuFile")->actions();
    QStringList names;
    for (const QAction* item : items)
        names << item->objectName();
    const qsizetype first = names.indexOf(QStringLiteral("mnuFileImportCheats"));
    // If the action were missing, indexOf would give -1. Requiring at least 1 also makes sure that
    // items[first - 1] exists.
    QVERIFY(first >= 1);
    QVERIFY(items[first - 1]->isSeparator());
    // mid(first) takes every name up to the end of the menu, so nothing may follow Exit and
    // nothing may come between these entries.
    QCOMPARE(names.mid(first),
        (QStringList { QStringLiteral("mnuFileImportCheats"), QStringLiteral("mnuFileImportFolder"),
            QStringLiteral("mnuFileExport"), QStringLiteral("mnuFileMerge"), QStringLiteral("mnuFileSep2"),
            QStringLiteral("mnuFileExit") }));
    // The & marks the mnemonic letter of each entry: C, F, G and M.
    QCOMPARE(items[first]->text(), QStringLiteral("Import &Cheats..."));
    QCOMPARE(items[first + 1]->text(), QStringLiteral("Import Cheat &Folder..."));
    QCOMPARE(items[first + 2]->text(), QStringLiteral("Export &Game..."));
    QCOMPARE(items[first + 3]->text(), QStringLiteral("&Merge Database..."));
}

void ExchangeWindowTest::importsADuckStationList()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
    QVERIFY(writeFile(file, kDuckStation));

    // The answers follow the order in which the boxes appear: the file dialog picks chtdb.txt, the
    // preview is checked and accepted, and the summary box is closed with Ok.
    ModalWatch watch(
        { ModalWatch::file(file), acceptPreview([](QTreeView* tree) {
             const QAbstractItemModel* rows = tree->model();
             // The list holds two games: Quest Game (USA), whose title keeps its region, and Café
             // Racer.
             QCOMPARE(rows->rowCount(), 2);
             const QModelIndex quest = rows->index(0, 0);
             QCOMPARE(rowTexts(quest),
                 (QStringList { QStringLiteral("Quest Game (USA) (SLUS-00001)"),
                     QStringLiteral("New game, though Quest Game has the same id") }));
             // Quest Game (USA) brings three cheats: Infinite Health, Weapons/Sword and Max Score.
             // Row 2 is Max Score, whose 90012345 0000FFFF code has 8+8 digits.
             QCOMPARE(rows->rowCount(quest), 3);
             QCOMPARE(
                 rowTexts(rows->index(2, 0, quest))[1], QStringLiteral("Skipped: 8+8 digit code (90012345 0000FFFF)"));
             // A skipped cheat cannot be picked; its game, whose other cheats can, can be.
             QVERIFY(!checkable(rows->index(2, 0, quest)));
             QVERIFY(checkable(quest));
             // Row 1, Weapons/Sword, is ticked as the preview opens, so OK with no other action
             // writes it.
             QCOMPARE(checkState(rows->index(1, 0, quest)), Qt::Checked);
             // The title bytes of the list are read as UTF-8, so the preview shows é as a single
             // character.
             QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("Caf\u00E9 Racer (Europe) (SLES-00009)"));
         }),
            ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    // Waits, with events running, until all three boxes have come and been answered.
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    QCOMPARE(watch.seen()[0].title, QStringLiteral("Import Cheats"));
    // Three cheats are written because the skipped one is not counted. The 2 new games are Quest
    // Game (USA) and Café Racer.
    QCOMPARE(watch.seen()[2].text, QStringLiteral("3 cheats imported: 3 new, 0 replaced; 2 new games."));

    // The title keeps its region, so both games are new; each new game goes before the first
    // header line, and the cheats keep the order of the list.
    const QByteArray expected = QByteArrayLiteral(";Remark above every game\r\n"
                                                  "#Quest Game (USA)#SLUS-00001\r\n"
                                                  "\"Infinite Health\r\n"
                                                  ".Refills slowly\r\n"
                                                  "80011111 00FF\r\n"
                                                  "\"Weapons\\Sword\r\n"
                                                  "80022222 0001\r\n"
                                                  "80022224 0002\r\n"
                                                  "#Caf\xE9 Racer (Europe)#SLES-00009\r\n"
                                                  "\"Go Fast\r\n"
                                                  "80033333 0003\r\n")
        + kDatabase.mid(kDatabase.indexOf("#Quest Game#"));
    // flatText gives the whole database as bytes, so this compares every line and its order, not
    // only the new records.
    QCOMPARE(flatText(e), expected);
    QVERIFY(e.window->isModified());
    const List games = e.list("lstGames");
    // There are five games: the three of kDatabase and the two new ones.
    QCOMPARE(games.count(), 5);
    // The first imported game becomes current, and its cheat list shows what was written for it:
    // the skipped Max Score is not there.
    QCOMPARE(games.currentText(), QStringLiteral("Quest Game (USA)"));
    QCOMPARE(e.list("lstCheats").texts(),
        (QStringList { QStringLiteral("Infinite Health"), QStringLiteral("Weapons\\Sword") }));

    // The whole import, over both games it wrote, is one step of the undo history.
    QVERIFY(e.window->findChild<QAction*>(QStringLiteral("mnuEditUndo"))->text().contains(QStringLiteral("Import")));
    // Undo returns the exact starting bytes, and Redo brings back the same bytes as the import.
    triggerAction(e.window.get(), "mnuEditUndo");
    QCOMPARE(flatText(e), kDatabase);
    triggerAction(e.window.get(), "mnuEditRedo");
    QCOMPARE(flatText(e), expected);
}

void ExchangeWindowTest::cancelledPreviewWritesNothing()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
    QVERIFY(writeFile(file, kDuckStation));
    // Only the file dialog gets an answer.
    ModalWatch watch({ ModalWatch::file(file) }); // the preview is rejected
    triggerAction(e.window.get(), "mnuFileImportCheats");
    // Only the file dialog and the preview come. No summary box follows, because nothing was
    // imported.
    QTRY_COMPARE(watch.seen().size(), std::size_t(2));
    QCOMPARE(watch.seen()[1].className, QStringLiteral("formImportCheats"));
    QCOMPARE(flatText(e), kDatabase);
    // Rejecting the preview does not mark the database as modified.
    QVERIFY(!e.window->isModified());
}

void ExchangeWindowTest::libretroFileNeedsASelectedGame()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("codes.cht"));
    // The three-line file gives a cheat count, a description and a code, but no game id or title.
    QVERIFY(writeFile(file, QByteArrayLiteral("cheats = 1\ncheat0_desc = \"Go\"\ncheat0_code = \"80000001 0001\"\n")));
    // The second box is a message, not a preview: such a file cannot be read without a game to
    // receive its cheats.
    ModalWatch watch({ ModalWatch::file(file), ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(2));
    QCOMPARE(watch.seen()[1].text, QStringLiteral("Select the game that receives the cheats first."));
    // The refused import leaves every byte of the database as it was.
    QCOMPARE(flatText(e), kDatabase);
}

// The game comes from the file's name; the title it lacks is asked, with the database's own title
// for that id proposed, so that the cheats join the game already there.
void ExchangeWindowTest::importsADuckStationGameFile()
{
    Editor e(kDatabase);
    // The file name starts with the id SLUS-00001 before the underscore. kGameFile itself holds no
    // title or id.
    QVERIFY(writeFile(e.dir.filePath(QStringLiteral("SLUS-00001_0123456789ABCDEF.cht")), kGameFile));
    auto asked = std::make_shared<TitleAsked>();
    // Four boxes come in order: the file dialog, filled by typing; the title question, accepted
    // with its proposal; the preview; and the summary.
    ModalWatch watch({ typeFileName(QStringLiteral("SLUS-00001_0123456789ABCDEF.cht")), answerTitle(asked),
        acceptPreview([](QTreeView* tree) {
            const QAbstractItemModel* rows = tree->model();
            QCOMPARE(rows->rowCount(), 1);
            const QModelIndex game = rows->index(0, 0);
            QCOMPARE(rowTexts(game),
                (QStringList { QStringLiteral("Quest Game (SLUS-00001)"), QStringLiteral("In the database") }));
            // The backslash in the section name stays in the cheat's name.
            QCOMPARE(rows->index(0, 0, game).data().toString(), QStringLiteral("Weapons\\Pick Weapon"));
        }),
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(4));
    QCOMPARE(watch.seen()[1].className, QStringLiteral("QInputDialog"));
    QCOMPARE(asked->title, QStringLiteral("Import Cheats"));
    QVERIFY2(asked->label.contains(QStringLiteral("SLUS-00001")), qPrintable(asked->label));
    QCOMPARE(asked->proposed, QStringLiteral("Quest Game"));
    // The two cheats are Pick Weapon and Max Health. Both are new to Quest Game, so no game is
    // added.
    QCOMPARE(watch.seen()[3].text, QStringLiteral("2 cheats imported: 2 new, 0 replaced; 0 new games."));
    QVERIFY(flatText(e).startsWith(QByteArrayLiteral(";Remark above every game\r\n#Quest Game#SLUS-00001\r\n")
        + kGameFileRecords + QByteArrayLiteral("\"Infinite Health\r\n80000001 0001\r\n&Levels\r\n")));
}

// Every .cht file of the folder whose name gives its game, in one preview and one undo step; the
// others are named. A file without a title joins the database's game of its id unasked; only a title
// that nothing gives is asked.
void ExchangeWindowTest::importsAFolderOfGameFiles()
{
    Editor e(kDatabase);
    const QString folder = e.dir.filePath(QStringLiteral("cheats"));
    QVERIFY(QDir().mkpath(folder));
    // This file has no title, but its id matches Quest Game, so it joins that game without a
    // question.
    QVERIFY(writeFile(folder + QStringLiteral("/SLUS-00001.cht"), kGameFile));
    // Neither the file nor the database gives a title for SLUS-00007, so this is the one game
    // whose title is asked.
    QVERIFY(writeFile(
        folder + QStringLiteral("/SLUS-00007.cht"), QByteArrayLiteral("[Go Slow]\nType = Gameshark\n80044444 0004\n")));
    // The upper-case .CHT ending is taken as well, and the "# " line at the top gives the title.
    QVERIFY(writeFile(folder + QStringLiteral("/SLES-00009_0123456789ABCDEF.CHT"),
        QByteArrayLiteral("# Caf\xC3\xA9 Racer (Europe)\n[Go Fast]\nType = Gameshark\n80033333 0003\n")));
    // This file is named among the left-out files, because it names no game.
    QVERIFY(writeFile(folder + QStringLiteral("/codes.cht"),
        QByteArrayLiteral("cheats = 1\ncheat0_desc = \"Go\"\ncheat0_code = \"80000001 0001\"\n")));
    // The .txt file is not a .cht file, and it is not among the four named as left out: such files
    // are passed over without a word.
    QVERIFY(writeFile(folder + QStringLiteral("/notes.txt"), QByteArrayLiteral("[Not a cheat file]\n")));
    // Reading a pipe would wait for ever; links that lead to each other lead nowhere.
    QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/SLUS-00008.cht")).constData(), 0600), 0);
    // QFile::link(target, link) makes the second path point at the first. The first call makes
    // loop.cht point at loop2.cht before loop2.cht exists; the second completes the loop.
    QVERIFY(QFile::link(folder + QStringLiteral("/loop2.cht"), folder + QStringLiteral("/loop.cht")));
    QVERIFY(QFile::link(folder + QStringLiteral("/loop.cht"), folder + QStringLiteral("/loop2.cht")));

    auto asked = std::make_shared<TitleAsked>();
    // Five boxes come in order: the folder dialog, the title question answered with "Seventh
    // Game", the box that names the left-out files, the preview, and the summary.
    ModalWatch watch({ ModalWatch::file(folder), answerTitle(asked, QStringLiteral("Seventh Game")),
        ModalWatch::button(QMessageBox::Ok), acceptPreview([](QTreeView* tree) {
            const QAbstractItemModel* rows = tree->model();
            // Three games appear. The pipe, the loop links and codes.cht give none, and notes.txt
            // is never read.
            QCOMPARE(rows->rowCount(), 3);
            QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Caf\u00E9 Racer (Europe) (SLES-00009)"));
            QCOMPARE(rowTexts(rows->index(1, 0)),
                (QStringList { QStringLiteral("Quest Game (SLUS-00001)"), QStringLiteral("In the database") }));
            QCOMPARE(rows->index(2, 0).data().toString(), QStringLiteral("Seventh Game (SLUS-00007)"));
        }),
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportFolder");
    QTRY_COMPARE(watch.seen().size(), std::size_t(5));
    QCOMPARE(watch.seen()[0].title, QStringLiteral("Import Cheat Folder"));
    QVERIFY2(asked->label.contains(QStringLiteral("SLUS-00007")), qPrintable(asked->label));
    // Each left-out file is named with its reason, one per line, and the lines are joined by \r\n.
    QCOMPARE(watch.seen()[2].text,
        QStringLiteral("4 files of the folder left out:\r\n"
                       "SLUS-00008.cht: a pipe, not a file\r\n"
                       "codes.cht: a libretro file names no game\r\n"
                       "loop.cht: a link that leads back to itself (a loop)\r\n"
                       "loop2.cht: a link that leads back to itself (a loop)"));
    // The four cheats are Go Fast, Go Slow, Pick Weapon and Max Health. The two new games are Café
    // Racer and Seventh Game.
    QCOMPARE(watch.seen()[4].text, QStringLiteral("4 cheats imported: 4 new, 0 replaced; 2 new games."));
    const QByteArray quest = QByteArrayLiteral("#Quest Game#SLUS-00001\r\n");
    // The two new games go between the remark and Quest Game's header. The records of
    // SLUS-00001.cht go right after that header and before the game's own cheats.
    const QByteArray expected = QByteArrayLiteral(";Remark above every game\r\n"
                                                  "#Caf\xE9 Racer (Europe)#SLES-00009\r\n"
                                                  "\"Go Fast\r\n"
                                                  "80033333 0003\r\n"
                                                  "#Seventh Game#SLUS-00007\r\n"
                                                  "\"Go Slow\r\n"
                                                  "80044444 0004\r\n")
        + quest + kGameFileRecords + kDatabase.mid(kDatabase.indexOf(quest) + quest.size());
    QCOMPARE(flatText(e), expected);
    // A single undo takes back the records of all three games.
    triggerAction(e.window.get(), "mnuEditUndo");
    QCOMPARE(flatText(e), kDatabase);
}

// What DuckStation saves for a game, under a name that is no disc id, names no game either.
void ExchangeWindowTest::savedGameFileGoesToTheSelectedGame()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("mine.cht"));
    // The star before the name and the Enabled line do not reach the database: the record is only
    // the name and the code.
    QVERIFY(writeFile(file, QByteArrayLiteral("[*Go Fast]\nType = Gameshark\nEnabled = 1\n80033333 0003\n")));
    const List games = e.list("lstGames");
    // Empty Game is selected first, because the name "mine" gives no id and the file itself names
    // no game.
    games.setCurrentRow(games.find(QStringLiteral("Empty Game")));
    ModalWatch watch({ ModalWatch::file(file), acceptPreview([](QTreeView* tree) {
                          const QAbstractItemModel* rows = tree->model();
                          QCOMPARE(rows->rowCount(), 1);
                          QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Empty Game (SLPS-00003)"));
                          QCOMPARE(rows->rowCount(rows->index(0, 0)), 1);
                      }),
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    // The cheat goes after Empty Game's header and before ".end", which stays the last line.
    QVERIFY(
        flatText(e).endsWith(QByteArrayLiteral("#Empty Game#SLPS-00003\r\n\"Go Fast\r\n80033333 0003\r\n.end\r\n")));
}

void ExchangeWindowTest::exportsAGameAndReadsItBackIntoAnother()
{
    Editor e(kDatabase);
    const List games = e.list("lstGames");
    games.setCurrentRow(games.find(QStringLiteral("Other Game")));
    const QString file = e.dir.filePath(QStringLiteral("other.cht"));

    {
        // false leaves the export-all box clear, so only the selected Other Game is written.
        ModalWatch exportWatch({ exportTo(file, false), ModalWatch::button(QMessageBox::Ok) });
        triggerAction(e.window.get(), "mnuFileExport");
        QTRY_COMPARE(exportWatch.seen().size(), std::size_t(2));
        QCOMPARE(exportWatch.seen()[0].title, QStringLiteral("Export Game"));
        // The comment that is counted is Unlock All's "." line.
        QCOMPARE(exportWatch.seen()[1].text,
            QStringLiteral("2 cheats of 1 game exported.\r\n1 comment was left out: a .cht file has no place for it."));
    }
    // A .cht file has no place for the comment.
    QCOMPARE(readFile(file),
        QByteArrayLiteral("cheats = 2\n\n"
                          "cheat0_desc = \"Unlock All\"\ncheat0_code = \"80000004 0004\"\ncheat0_enable = false\n\n"
                          "cheat1_desc = \"Infinite Time\"\ncheat1_code = \"80000005 0005\"\ncheat1_enable = false\n"));

    // The .cht file names no game: its cheats go to the selected one.
    games.setCurrentRow(games.find(QStringLiteral("Empty Game")));
    ModalWatch importWatch(
        { ModalWatch::file(file), acceptPreview([](QTreeView* tree) {
             QCOMPARE(tree->model()->rowCount(), 1);
             QCOMPARE(rowTexts(tree->model()->index(0, 0)),
                 (QStringList { QStringLiteral("Empty Game (SLPS-00003)"), QStringLiteral("In the database") }));
         }),
            ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(importWatch.seen().size(), std::size_t(3));
    // Read back, the two cheats go before ".end". Unlock All's comment is gone, because the .cht
    // file never held it.
    QVERIFY(flatText(e).endsWith(QByteArrayLiteral("#Empty Game#SLPS-00003\r\n"
                                                   "\"Unlock All\r\n80000004 0004\r\n"
                                                   "\"Infinite Time\r\n80000005 0005\r\n"
                                                   ".end\r\n")));
    QCOMPARE(
        e.list("lstCheats").texts(), (QStringList { QStringLiteral("Unlock All"), QStringLiteral("Infinite Time") }));
}

void ExchangeWindowTest::exportsEveryListedGameAndNamesTheSkipped()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("all.txt"));
    // The export-all box is ticked. The file that is written is in the list format, with "; [ ...
    // ]" and ":" lines.
    ModalWatch watch({ exportTo(file, true), ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileExport");
    QTRY_COMPARE(watch.seen().size(), std::size_t(2));
    // Quest Game's Levels is a "&" record with "$" lines, so it cannot be written. That leaves 1
    // cheat of Quest Game and 2 of Other Game, which makes 3 cheats of 2 games. Empty Game has no
    // cheat at all.
    QCOMPARE(watch.seen()[1].text,
        QStringLiteral("3 cheats of 2 games exported.\r\n"
                       "1 game was left out: no cheat of it can be written in this format:\r\n"
                       "Empty Game (SLPS-00003)\r\n\r\n1 cheat could not be written in this format:\r\n"
                       "Quest Game (SLUS-00001): Levels - list of code extensions"));
    // The game without cheats gets no ":" line, which would take the cheats that follow it.
    QCOMPARE(readFile(file),
        QByteArrayLiteral("; [ Quest Game {SLUS-00001} ]\n:SLUS-00001\n#Infinite Health\n80000001 0001\n\n"
                          "; [ Other Game {SLES-00002} ]\n:SLES-00002\n#Unlock All:Start a new game\n80000004 0004\n"
                          "#Infinite Time\n80000005 0005\n"));
    // An export reads the database only, so the database is not marked as modified.
    QVERIFY(!e.window->isModified());
}

void ExchangeWindowTest::exportDoesNotReplaceAReadOnlyFile()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("kept.txt"));
    QVERIFY(writeFile(file, "kept\n"));
    // The file keeps only read permissions, so an attempt to open it for writing fails.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The file dialog asks before replacing a file that exists (accepted after this answer, so that
    // the question comes as the next box); the write itself then refuses.
    const auto chooseFile = [file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->selectFile(file);
        // The accept is queued with a zero-delay timer, so that it runs after this answer has
        // returned. The replace question can then be taken as the next modal box.
        QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    };
    // Three boxes come in order: the file dialog, the replace question answered Yes, and the error
    // box closed with Ok.
    ModalWatch watch({ chooseFile, ModalWatch::button(QMessageBox::Yes), ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileExport");
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    QCOMPARE(watch.seen()[1].text, QStringLiteral("kept.txt already exists.\nDo you want to replace it?"));
    QCOMPARE(watch.seen()[2].text, QStringLiteral("Cannot replace ") + file);
    // The refusal comes as a Critical box, not as an ordinary summary.
    QCOMPARE(watch.seen()[2].icon, QMessageBox::Critical);
    // The refused write leaves the old bytes of the file in place.
    QCOMPARE(readFile(file), QByteArray("kept\n"));
}

void ExchangeWindowTest::importingTheSameFileAgainWritesNothing()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
    QVERIFY(writeFile(file, kDuckStation));
    {
        ModalWatch watch(
            { ModalWatch::file(file), acceptPreview([](QTreeView*) {}), ModalWatch::button(QMessageBox::Ok) });
        triggerAction(e.window.get(), "mnuFileImportCheats");
        QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    }
    // Saving clears the modified mark, so the check on it below shows whether the second import
    // changed anything.
    triggerAction(e.window.get(), "mnuFileSave");
    QVERIFY(!e.window->isModified());
    const QByteArray saved = flatText(e);
    // The undo text is kept, to show later that the second import added no undo step.
    const QString undoText = e.window->findChild<QAction*>(QStringLiteral("mnuEditUndo"))->text();

    ModalWatch watch({ ModalWatch::file(file), acceptPreview([](QTreeView* tree) {
                          const QAbstractItemModel* rows = tree->model();
                          const QModelIndex quest = rows->index(0, 0);
                          QCOMPARE(rowTexts(quest)[1], QStringLiteral("In the database"));
                          // Every cheat of the list now matches a record in the database, so each
                          // cheat row says Unchanged.
                          QCOMPARE(rowTexts(rows->index(0, 0, quest))[1],
                              QStringLiteral("Unchanged: the database holds the same cheat"));
                          // Nothing of the game can be written, so there is nothing to tick.
                          QVERIFY(!checkable(quest));
                          QVERIFY(!checkable(rows->index(0, 0, quest)));
                      }),
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    // The summary says nothing was imported, and neither the bytes nor the undo history change.
    QCOMPARE(watch.seen()[2].text, QStringLiteral("Nothing was imported: no chosen cheat is new or changed."));
    QCOMPARE(flatText(e), saved);
    QVERIFY(!e.window->isModified());
    QCOMPARE(e.window->findChild<QAction*>(QStringLiteral("mnuEditUndo"))->text(), undoText);
}

void ExchangeWindowTest::previewSelectsFiltersAndSorts()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
    QVERIFY(writeFile(file, kDuckStation));
    ModalWatch watch({ ModalWatch::file(file),
        [](QWidget* modal) {
            auto* tree = child<QTreeView>(modal, "tvwCheats");
            const QAbstractItemModel* rows = tree->model();
            // The filter keeps the games of the cheats it matches; Select None clears those only.
            child<QLineEdit>(modal, "txtFilter")->setText(QStringLiteral("sword"));
            QCOMPARE(rows->rowCount(), 1);
            QCOMPARE(rows->rowCount(rows->index(0, 0)), 1);
            child<QPushButton>(modal, "btnSelectNone")->click();
            // Select None unticks only the cheat that is still shown.
            QCOMPARE(checkState(rows->index(0, 0, rows->index(0, 0))), Qt::Unchecked);
            child<QLineEdit>(modal, "txtFilter")->clear();
            // With the filter cleared, both games come back and the other ticks are as they were.
            QCOMPARE(rows->rowCount(), 2);
            const QModelIndex quest = rows->index(0, 0);
            // Quest Game is partly ticked: Infinite Health is ticked, Sword is not, and Max Score
            // has no tick box.
            QCOMPARE(checkState(quest), Qt::PartiallyChecked);
            QCOMPARE(checkState(rows->index(0, 0, quest)), Qt::Checked);

            // Sorted by name, the café comes first; the game keeps its cheats.
            tree->sortByColumn(0, Qt::AscendingOrder);
            QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Caf\u00E9 Racer (Europe) (SLES-00009)"));
            // Descending puts Quest Game first, and it still holds its three cheats.
            tree->sortByColumn(0, Qt::DescendingOrder);
            QCOMPARE(rows->rowCount(rows->index(0, 0)), 3);

            // The columns take the dialog's width as it changes.
            modal->resize(1200, 500);
            QApplication::processEvents();
            const QHeaderView* header = tree->header();
            QCOMPARE(header->sectionSize(0) + header->sectionSize(1)
                    + (header->isSectionHidden(2) ? 0 : header->sectionSize(2)),
                tree->viewport()->width());
            child<QPushButton>(modal, "btnOK")->click();
        },
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    // The two cheats are Infinite Health and Go Fast: Sword was unticked and Max Score is skipped.
    QCOMPARE(watch.seen()[2].text, QStringLiteral("2 cheats imported: 2 new, 0 replaced; 2 new games."));
    // The unticked cheat leaves no trace in the database.
    QVERIFY(!flatText(e).contains(QByteArrayLiteral("Sword")));
}

void ExchangeWindowTest::newGameGoesIntoTheGameOfItsId()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
    QVERIFY(writeFile(file, kDuckStation));
    ModalWatch watch(
        { ModalWatch::file(file), acceptPreview([](QTreeView* tree) {
             QAbstractItemModel* rows = tree->model();
             // Column 2 of the game row holds the choice of where the game goes. Its options are
             // listed under UserRole + 1, and setData with 1 picks the second option.
             const QModelIndex choice = rows->index(0, 2);
             QVERIFY(!tree->isColumnHidden(2));
             QCOMPARE(choice.data(Qt::UserRole + 1).toStringList(),
                 (QStringList { QStringLiteral("Add as a new game"), QStringLiteral("Put into Quest Game") }));
             QVERIFY(rows->setData(choice, 1));
             const QModelIndex quest = rows->index(0, 0);
             // Once the game is put into Quest Game, its cheats are compared with Quest Game's
             // own. Infinite Health differs there in its comment.
             QCOMPARE(rowTexts(quest)[1], QStringLiteral("Into Quest Game, which has the same id"));
             QCOMPARE(
                 rowTexts(rows->index(0, 0, quest))[1], QStringLiteral("Other codes or comment under the same name"));
             QCOMPARE(rows->index(0, 2, quest).data().toString(), QStringLiteral("Keep mine"));
             QVERIFY(rows->setData(rows->index(0, 2, quest), 1)); // take theirs
         }),
            ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    // Sword is new and Go Fast is new, while Infinite Health is replaced. Café Racer is the one
    // new game.
    QCOMPARE(watch.seen()[2].text, QStringLiteral("3 cheats imported: 2 new, 1 replaced; 1 new game."));
    // The new Sword goes right after the header. The replaced Infinite Health stays where it was,
    // before &Levels, and now has the list's comment and code.
    QVERIFY(flatText(e).contains(QByteArrayLiteral("#Quest Game#SLUS-00001\r\n"
                                                   "\"Weapons\\Sword\r\n80022222 0001\r\n80022224 0002\r\n"
                                                   "\"Infinite Health\r\n.Refills slowly\r\n80011111 00FF\r\n"
                                                   "&Levels\r\n")));
    // No game titled with the region is made, because the list's game was put into Quest Game.
    QVERIFY(!flatText(e).contains(QByteArrayLiteral("Quest Game (USA)")));
}

// Another database merges whole records: the same codes under another name stay out, a name held
// under other codes takes the choice made, a new game arrives; then a DuckStation list; each is
// one undo step.
void ExchangeWindowTest::mergesADatabaseAndAList()
{
    Editor e(kDatabase);
    const QString inf = e.dir.filePath(QStringLiteral("other.inf"));
    // In the merged file, Health Again has Infinite Health's code. Levels adds "$02 Two". Wild
    // carries a "?" range line. New Game is unknown to the database.
    QVERIFY(writeFile(inf,
        QByteArrayLiteral("#Quest Game#SLUS-00001\r\n"
                          "\"Health Again\r\n80000001 0001\r\n"
                          "&Levels\r\n$01 One\r\n$02 Two\r\n"
                          "\"Wild\r\n800A0000 00??\r\n?00-0F\r\n"
                          "#New Game#SLUS-00077\r\n\"Go\r\n80000077 0077\r\n.end\r\n")));
    {
        ModalWatch watch(
            { ModalWatch::file(inf), acceptPreview([](QTreeView* tree) {
                 QAbstractItemModel* rows = tree->model();
                 const QModelIndex quest = rows->index(0, 0);
                 // Health Again has the same codes under another name, so it stays out.
                 QCOMPARE(rowTexts(rows->index(0, 0, quest))[1],
                     QStringLiteral("Same cheat: the same codes as Infinite Health"));
                 QCOMPARE(rowTexts(rows->index(1, 0, quest))[1], QStringLiteral("Different codes under the same name"));
                 // Levels differs only in its "$" lines; taking theirs brings in "$02 Two".
                 QVERIFY(rows->setData(rows->index(1, 2, quest), 1)); // take theirs
                 QCOMPARE(rowTexts(rows->index(2, 0, quest))[1], QStringLiteral("New cheat"));
                 QCOMPARE(rowTexts(rows->index(1, 0)),
                     (QStringList { QStringLiteral("New Game (SLUS-00077)"), QStringLiteral("New game") }));
             }),
                ModalWatch::button(QMessageBox::Ok) });
        triggerAction(e.window.get(), "mnuFileMerge");
        // Three boxes come: the file dialog, the preview and the summary. The first two carry the
        // Merge Database title.
        QTRY_COMPARE(watch.seen().size(), std::size_t(3));
        QCOMPARE(watch.seen()[0].title, QStringLiteral("Merge Database"));
        QCOMPARE(watch.seen()[1].title, QStringLiteral("Merge Database"));
        // Wild and Go are new, and Levels is replaced. The one new game is New Game.
        QCOMPARE(watch.seen()[2].text, QStringLiteral("3 cheats merged: 2 new, 1 replaced; 1 new game."));
    }
    // New Game goes between the remark and the first header. Wild goes right after Quest Game's
    // header. Levels is replaced where it stands, and Health Again does not appear.
    const QByteArray merged = ";Remark above every game\r\n#New Game#SLUS-00077\r\n\"Go\r\n80000077 0077\r\n"
                              "#Quest Game#SLUS-00001\r\n\"Wild\r\n800A0000 00??\r\n?00-0F\r\n"
                              "\"Infinite Health\r\n80000001 0001\r\n&Levels\r\n$01 One\r\n$02 Two\r\n"
        + kDatabase.mid(kDatabase.indexOf("#Other Game#"));
    QCOMPARE(flatText(e), merged);

    const QString txt = e.dir.filePath(QStringLiteral("other.txt"));
    // In this list, Time Again has Infinite Time's codes, and Fresh appears twice with the same
    // code.
    QVERIFY(writeFile(txt,
        QByteArrayLiteral("; [ Other Game {SLES-00002} ]\n:SLES-00002\n#Time Again\n80000005 0005\n"
                          "#Fresh\n80000006 0006\n#Fresh\n80000006 0006\n")));
    ModalWatch listWatch({ ModalWatch::file(txt), acceptPreview([](QTreeView* tree) {
                              const QModelIndex other = tree->model()->index(0, 0);
                              // Only two rows show: the twice-listed Fresh gives a single row.
                              QCOMPARE(tree->model()->rowCount(other), 2);
                              QCOMPARE(rowTexts(tree->model()->index(0, 0, other))[1],
                                  QStringLiteral("Same cheat: the same codes as Infinite Time"));
                          }),
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileMerge");
    QTRY_COMPARE(listWatch.seen().size(), std::size_t(3));
    // Only one Fresh is written.
    QCOMPARE(listWatch.seen()[2].text, QStringLiteral("1 cheat merged: 1 new, 0 replaced; 0 new games."));
    // Fresh goes right after Other Game's header, before Unlock All.
    QVERIFY(flatText(e).contains(QByteArrayLiteral("#Other Game#SLES-00002\r\n\"Fresh\r\n80000006 0006\r\n\"Unlock")));

    // Each merge is its own undo step: the first undo takes back the list only, and the second
    // takes back the database merge.
    triggerAction(e.window.get(), "mnuEditUndo");
    QCOMPARE(flatText(e), merged);
    triggerAction(e.window.get(), "mnuEditUndo");
    QCOMPARE(flatText(e), kDatabase);
}

// A cheat whose name the database holds with other codes keeps the database's cheat unless the
// user takes theirs; the summary counts what OK would write as the ticks and choices change.
void ExchangeWindowTest::sameNamedCheatKeepsMineUnlessAsked()
{
    // In this list, Infinite Health has other codes than the database's 80000001, and Fresh is
    // new.
    const QByteArray list = QByteArrayLiteral("; [ Quest Game {SLUS-00001} ]\n:SLUS-00001\n"
                                              "#Infinite Health\n80000009 0009\n#Fresh\n80000010 0010\n");
    const QByteArray health = QByteArrayLiteral("\"Infinite Health\r\n80000001 0001\r\n");
    const QByteArray fresh = QByteArrayLiteral("\"Fresh\r\n80000010 0010\r\n");
    const QByteArray header = QByteArrayLiteral("#Quest Game#SLUS-00001\r\n");
    // The summary label is read from the preview window that holds the tree.
    const auto summary = [](QTreeView* tree) { return child<QLabel>(tree->window(), "lblSummary")->text(); };
    {
        // Re-reading a list after fixing a cheat in the database must not take the fix back: OK as
        // the preview opens writes only what is new.
        Editor e(kDatabase);
        const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
        QVERIFY(writeFile(file, list));
        // The lambda holds `summary` by reference. It runs while this scope is still open, inside
        // the wait for the boxes.
        ModalWatch watch({ ModalWatch::file(file), acceptPreview([&summary](QTreeView* tree) {
                              QAbstractItemModel* rows = tree->model();
                              const QModelIndex quest = rows->index(0, 0);
                              QCOMPARE(rowTexts(rows->index(0, 0, quest))[1],
                                  QStringLiteral("Other codes or comment under the same name"));
                              QVERIFY(!tree->isColumnHidden(2));
                              // What happens gets the room that names and choices leave.
                              QVERIFY(tree->header()->sectionSize(1) > tree->header()->sectionSize(0));
                              QCOMPARE(rows->index(0, 2, quest).data().toString(), QStringLiteral("Keep mine"));
                              // The clashing cheat is ticked but set to Keep mine, so it counts as
                              // 0 to replace.
                              QCOMPARE(checkState(rows->index(0, 0, quest)), Qt::Checked);
                              QVERIFY2(summary(tree).contains(QStringLiteral(
                                           "Chosen: 1 new, 0 to replace the database's cheat of the same name.")),
                                  qPrintable(summary(tree)));
                          }),
            ModalWatch::button(QMessageBox::Ok) });
        triggerAction(e.window.get(), "mnuFileImportCheats");
        QTRY_COMPARE(watch.seen().size(), std::size_t(3));
        QCOMPARE(watch.seen()[2].text, QStringLiteral("1 cheat imported: 1 new, 0 replaced; 0 new games."));
        // Fresh goes right after the header, and Infinite Health keeps its own code.
        QVERIFY(flatText(e).contains(header + fresh + health));
    }
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
    QVERIFY(writeFile(file, list));
    ModalWatch watch({ ModalWatch::file(file), acceptPreview([&summary](QTreeView* tree) {
                          QAbstractItemModel* rows = tree->model();
                          const QModelIndex quest = rows->index(0, 0);
                          // The first option would keep both cheats, renaming theirs with " (2)".
                          // Index 1 is Take theirs.
                          QCOMPARE(rows->index(0, 2, quest).data(Qt::UserRole + 1).toStringList(),
                              (QStringList { QStringLiteral("Keep both, theirs as Infinite Health (2)"),
                                  QStringLiteral("Take theirs"), QStringLiteral("Keep mine") }));
                          QVERIFY(rows->setData(rows->index(0, 2, quest), 1)); // take theirs
                          // The wait lets the summary label catch up with the new choice before
                          // its text is read.
                          QTRY_VERIFY2(summary(tree).contains(QStringLiteral("Chosen: 1 new, 1 to replace")),
                              qPrintable(summary(tree)));
                          // Unticking Fresh leaves only the replacement chosen.
                          QVERIFY(rows->setData(rows->index(1, 0, quest), Qt::Unchecked, Qt::CheckStateRole));
                          QTRY_VERIFY2(summary(tree).contains(QStringLiteral("Chosen: 0 new, 1 to replace")),
                              qPrintable(summary(tree)));
                      }),
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    QCOMPARE(watch.seen()[2].text, QStringLiteral("1 cheat imported: 0 new, 1 replaced; 0 new games."));
    // Infinite Health now has the list's code and still comes before &Levels. The unticked Fresh
    // is not written.
    QVERIFY(flatText(e).contains(header + QByteArrayLiteral("\"Infinite Health\r\n80000009 0009\r\n&Levels")));
    QVERIFY(!flatText(e).contains(fresh));
}

// A file that gives no cheat is named for what it is, not shown as an empty preview.
void ExchangeWindowTest::mergeOfAFileWithoutCheatsSaysWhatItIs()
{
    Editor e(kDatabase);
    const QString notes = e.dir.filePath(QStringLiteral("notes.inf"));
    QVERIFY(writeFile(notes, QByteArrayLiteral("Dear diary,\r\nnothing happened.\r\n")));
    // Only the file dialog and one message box come; no preview opens.
    ModalWatch watch({ ModalWatch::file(notes), ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileMerge");
    QTRY_COMPARE(watch.seen().size(), std::size_t(2));
    QCOMPARE(watch.seen()[1].className, QStringLiteral("QMessageBox"));
    // The message names the file and says that it is in none of the cheat file formats.
    QCOMPARE(watch.seen()[1].text,
        QStringLiteral("Nothing was merged: no cheat was found in notes.inf, which is a text in none of the cheat "
                       "file formats."));
    QCOMPARE(flatText(e), kDatabase);
    QVERIFY(!e.window->isModified());
}

// A merge of many games shows its progress while it reads them; Cancel there stops it before any
// preview, and the database stays as it was.
void ExchangeWindowTest::cancelledMergeWritesNothing()
{
    Editor e(kDatabase);
    QByteArray big;
    // The file holds 150000 games of two cheats each. The ids run through 80000 values from
    // SLUS-10000, so i = 0 and i = 80000 both give SLUS-10000. The size gives the read a lot of
    // work, during which the progress box is shown.
    for (int i = 0; i < 150000; ++i)
        big += "#Many " + QByteArray::number(i) + "#SLUS-" + QByteArray::number(10000 + i % 80000)
            + "\r\n\"Go\r\n80000001 0001\r\n\"Stop\r\n80000002 0002\r\n";
    const QString inf = e.dir.filePath(QStringLiteral("many.inf"));
    QVERIFY(writeFile(inf, big + ".end\r\n"));
    ModalWatch watch({ ModalWatch::file(inf), [](QWidget* modal) {
                          auto* progress = qobject_cast<QProgressDialog*>(modal);
                          QVERIFY(progress);
                          QCOMPARE(progress->objectName(), QStringLiteral("dlgProgress"));
                          // Cancel is pressed from inside the answer, while the read is going on.
                          progress->cancel();
                      } });
    triggerAction(e.window.get(), "mnuFileMerge");
    // Only the file dialog and the progress box come; no preview and no summary follow.
    QTRY_COMPARE(watch.seen().size(), std::size_t(2));
    QCOMPARE(watch.seen()[1].className, QStringLiteral("QProgressDialog"));
    QCOMPARE(flatText(e), kDatabase);
    QVERIFY(!e.window->isModified());
}

// A cheat without a name, or a DuckStation group without a cheat name, is no empty row: the
// preview names it and says why it is skipped.
void ExchangeWindowTest::cheatsWithoutANameSayWhy()
{
    Editor e(kDatabase);
    const QString file = e.dir.filePath(QStringLiteral("chtdb.txt"));
    QVERIFY(writeFile(file,
        QByteArrayLiteral("; [ Quest Game {SLUS-00001} ]\n:SLUS-00001\n#\n80000009 0009\n"
                          "#Weapons\\\n80000008 0008\n#Weapons\\Bow\n80000007 0007\n")));
    ModalWatch watch(
        { ModalWatch::file(file), acceptPreview([](QTreeView* tree) {
             const QAbstractItemModel* rows = tree->model();
             const QModelIndex quest = rows->index(0, 0);
             QCOMPARE(rowTexts(rows->index(0, 0, quest)),
                 (QStringList { QStringLiteral("(no name)"), QStringLiteral("Skipped: no name (line 3)") }));
             QCOMPARE(rowTexts(rows->index(1, 0, quest)),
                 (QStringList {
                     QStringLiteral("Weapons\\"), QStringLiteral("Skipped: no name (a group with no cheat name)") }));
             const QString summary = child<QLabel>(tree->window(), "lblSummary")->text();
             // The summary counts both kinds of skip under "no name".
             QVERIFY2(summary.contains(QStringLiteral("Skipped: 2 no name.")), qPrintable(summary));
         }),
            ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImportCheats");
    QTRY_COMPARE(watch.seen().size(), std::size_t(3));
    // Only Weapons\Bow is written.
    QCOMPARE(watch.seen()[2].text, QStringLiteral("1 cheat imported: 1 new, 0 replaced; 0 new games."));
}

ZAM_UI_TEST_MAIN(ExchangeWindowTest)
#include "ExchangeWindowTest.moc"
