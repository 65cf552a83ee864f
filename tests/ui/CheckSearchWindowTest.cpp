// Window tests of Edit > Check Database... and Edit > Search All Games...: what their docks list,
// that unsaved edits are checked and searched, and that activating an entry selects its game and
// cheat.
#include "UiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using namespace zamtest;

namespace {

const QByteArray kDatabase = QByteArrayLiteral("#Quest Game#SLUS-00001\r\n"
                                               "\"Infinite Health\r\n"
                                               "80000001 0001\r\n"
                                               "\"Bad Code\r\n"
                                               "90000002 0002\r\n"
                                               "\"Infinite Health\r\n"
                                               "80000003 0003\r\n"
                                               "#Other Game#SLES-00002\r\n"
                                               "\"Unlock All\r\n"
                                               ".Opens every door\r\n"
                                               "80010004 0004\r\n"
                                               "\"Wild\r\n"
                                               "80000005 00??\r\n"
                                               ".end\r\n");

// Emits activated directly rather than clicking, so the row need not be on screen. A row of -1
// from a failed find fails the test before an invalid index is built.
void activate(const List& list, int row)
{
    QVERIFY(row >= 0);
    emit list->activated(list->model()->index(row, 0));
}

// Selects a game and one of its cheats as a user's clicks would.
void selectCheat(const Editor& editor, const QString& game, const QString& cheat)
{
    // The game is chosen first because the cheat list is looked up only after the game change has
    // filled it; in the other order, find would search the previous game's cheats.
    const List games = editor.list("lstGames");
    games.setCurrentRow(games.find(game));
    const List cheats = editor.list("lstCheats");
    cheats.setCurrentRow(cheats.find(cheat));
}

// The tail shared by every odd-address warning of kDatabase: 80000001, 80000003 and 80000005 are
// odd, while 80010004 is even and gets none.
const QString kOdd
    = QStringLiteral(": a 16-bit code at an odd address: works in emulators, likely crashes on a console");

// Whether the row shows the style's icon of that kind.
bool showsIcon(const List& list, int row, QStyle::StandardPixmap kind)
{
    // QIcon has no equality, so both icons are rendered at 16 pixels and their images compared; a
    // row with no icon fails on the null check rather than matching a null style icon.
    const QIcon shown = list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    return !shown.isNull()
        && shown.pixmap(16).toImage() == QApplication::style()->standardIcon(kind).pixmap(16).toImage();
}

// Typing into txtSearchAll starts the search. The dock title ending in "found" marks it finished.
QStringList searchFor(const Editor& editor, const QString& text)
{
    editor.get<QLineEdit>("txtSearchAll")->setText(text);
    auto* dock = editor.get<QDockWidget>("dockSearch");
    // After five seconds without that title, a one-entry list with a message is returned in place
    // of the results, so the caller's QCOMPARE prints why it failed.
    if (!QTest::qWaitFor([dock] { return dock->windowTitle().endsWith(QStringLiteral("found")); }, 5000))
        return { QStringLiteral("search did not finish") };
    return editor.list("lstSearchResults").texts();
}

} // namespace

// QTest runs each private slot as one test. downOrEnterMovesIntoTheResults_data feeds its namesake
// one row per key.
class CheckSearchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemsFollowTheFixedOnes();
    void checkListsProblemsAndSelectsTheCheat();
    void checkShowsWarningsApartAndErrorsOnly();
    void checkSeesUnsavedEdits();
    void checkAfterAnEditSaysSoAndChecksAgain();
    void singleClickSelectsTheCheat();
    void bothDocksLeaveTheCodesSixLines();
    void searchFindsAcrossGamesAndSelects();
    void searchSeesUnsavedEditsAndStartsAgain();
    void searchStopsAtTenThousandResults();
    void searchOpensWideEnoughToRead();
    void downOrEnterMovesIntoTheResults_data();
    void downOrEnterMovesIntoTheResults();
};

void CheckSearchWindowTest::menuItemsFollowTheFixedOnes()
{
    Editor editor(kDatabase);
    const QList<QAction*> actions = editor.get<QMenu>("mnuEdit")->actions();
    // Position of the named action in mnuEdit, or -1 when it is absent, so a missing action fails
    // the comparisons below.
    const auto at = [&](const char* name) {
        for (qsizetype i = 0; i < actions.size(); ++i)
            if (actions[i]->objectName() == QLatin1String(name))
                return int(i);
        return -1;
    };
    const int fixedEnd = at("mnuEditSwitch");
    QVERIFY(fixedEnd >= 0);
    // Strictly more than one past mnuEditSwitch leaves room for the separator checked next between
    // the fixed items and Check Database.
    QVERIFY(at("mnuEditCheck") > fixedEnd + 1);
    QVERIFY(actions[at("mnuEditCheck") - 1]->isSeparator());
    QCOMPARE(at("mnuEditSearchAll"), at("mnuEditCheck") + 1);
    QCOMPARE(actions[at("mnuEditCheck")]->text(), QStringLiteral("&Check Database..."));
    QCOMPARE(actions[at("mnuEditSearchAll")]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
}

void CheckSearchWindowTest::checkListsProblemsAndSelectsTheCheat()
{
    Editor editor(kDatabase);
    // A filter that hides the game of the entry to be activated.
    editor.get<QLineEdit>("txtFind")->setText(QStringLiteral("Quest"));
    QTest::mouseClick(editor.get<QPushButton>("btnFind"), Qt::LeftButton);
    QCOMPARE(editor.list("lstGames").count(), 1);

    triggerAction(editor.window.get(), "mnuEditCheck");
    QVERIFY(editor.get<QDockWidget>("dockCheck")->isVisible());
    const List results = editor.list("lstCheckResults");
    QCOMPARE(results.texts(),
        QStringList({
            QStringLiteral("4: Quest Game (SLUS-00001) \"Bad Code\": Invalid game shark opcode in '900000020002'"),
            QStringLiteral("6: Quest Game (SLUS-00001) \"Infinite Health\": An earlier cheat of this game on line 2 "
                           "has the same description, so this one cannot be selected."),
            QStringLiteral("12: Other Game (SLES-00002) \"Wild\": You are using wild cards in the Game Shark code."),
            // The warnings of the code rules after the errors, their rule first, where a narrow dock
            // does not cut it off.
            QStringLiteral("3: [odd-address] Quest Game (SLUS-00001) \"Infinite Health\": 80000001 0001") + kOdd,
            QStringLiteral("7: [odd-address] Quest Game (SLUS-00001) \"Infinite Health\": 80000003 0003") + kOdd,
            QStringLiteral("13: [odd-address] Other Game (SLES-00002) \"Wild\": 80000005 00??") + kOdd,
        }));
    // Three errors (rows 0 to 2) and three warnings (rows 3 to 5), counted apart in the title.
    QCOMPARE(editor.get<QDockWidget>("dockCheck")->windowTitle(),
        QStringLiteral("Check Database: 3 problems found, 3 warnings"));

    // Row 2 is the Wild error in Other Game, the game the filter hides.
    activate(results, 2);
    QCOMPARE(editor.list("lstGames").currentText(), QStringLiteral("Other Game"));
    QCOMPARE(editor.list("lstCheats").currentText(), QStringLiteral("Wild"));
    QCOMPARE(editor.get<QLineEdit>("txtDescription")->text(), QStringLiteral("Wild"));
    // The code box text ends with a newline after the single code.
    QCOMPARE(editor.get<QPlainTextEdit>("txtCodes")->toPlainText(), QStringLiteral("80000005 00??\n"));

    // Going back to row 0 checks that a second activation moves the selection to another game.
    activate(results, 0);
    QCOMPARE(editor.list("lstGames").currentText(), QStringLiteral("Quest Game"));
    QCOMPARE(editor.get<QLineEdit>("txtDescription")->text(), QStringLiteral("Bad Code"));
}

void CheckSearchWindowTest::checkShowsWarningsApartAndErrorsOnly()
{
    Editor editor(kDatabase);
    triggerAction(editor.window.get(), "mnuEditCheck");
    const List results = editor.list("lstCheckResults");
    // List converts to QAbstractItemView*; the QListView cast reaches isRowHidden, which is how
    // the filter hides rows without removing them.
    auto* view = qobject_cast<QListView*>(static_cast<QAbstractItemView*>(results));
    QVERIFY(view);
    QCOMPARE(results.count(), 6);
    for (int row = 0; row < 6; ++row) {
        // The first three rows are the errors and carry the critical icon; the rest carry the
        // warning icon.
        QVERIFY(showsIcon(results, row, row < 3 ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning));
        QVERIFY(!view->isRowHidden(row));
    }

    // A warning leads to its cheat as an error does.
    activate(results, 5);
    QCOMPARE(editor.list("lstGames").currentText(), QStringLiteral("Other Game"));
    QCOMPARE(editor.list("lstCheats").currentText(), QStringLiteral("Wild"));

    auto* errorsOnly = editor.get<QCheckBox>("chkErrorsOnly");
    QCOMPARE(errorsOnly->text(), QStringLiteral("Errors only"));
    errorsOnly->click();
    // With the box ticked, the three warning rows are hidden and the rows remain in the model.
    for (int row = 0; row < 6; ++row)
        QCOMPARE(view->isRowHidden(row), row >= 3);
    // It stays so for the next check.
    selectCheat(editor, QStringLiteral("Quest Game"), QStringLiteral("Bad Code"));
    // 80000003 is odd, so Bad Code's invalid opcode error turns into an odd-address warning. There
    // are still six rows, now two errors and four warnings, so rows from 2 on are hidden.
    editor.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80000003 0002"));
    QTest::mouseClick(editor.get<QPushButton>("btnUpdate"), Qt::LeftButton);
    triggerAction(editor.window.get(), "mnuEditCheck");
    QCOMPARE(results.count(), 6);
    for (int row = 0; row < results.count(); ++row)
        QCOMPARE(view->isRowHidden(row), row >= 2);
    errorsOnly->click();
    for (int row = 0; row < results.count(); ++row)
        QVERIFY(!view->isRowHidden(row));
}

void CheckSearchWindowTest::checkSeesUnsavedEdits()
{
    Editor editor(kDatabase);
    selectCheat(editor, QStringLiteral("Quest Game"), QStringLiteral("Bad Code"));
    // 80000002 is a valid, even code, so Bad Code yields neither an error nor a warning: 2 errors
    // + 3 warnings = 5 rows.
    editor.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80000002 0002"));
    QTest::mouseClick(editor.get<QPushButton>("btnUpdate"), Qt::LeftButton);
    QVERIFY(editor.window->isModified());

    triggerAction(editor.window.get(), "mnuEditCheck");
    const QStringList texts = editor.list("lstCheckResults").texts();
    QCOMPARE(texts.size(), 5);
    QCOMPARE(editor.get<QDockWidget>("dockCheck")->windowTitle(),
        QStringLiteral("Check Database: 2 problems found, 3 warnings"));
    QVERIFY(!texts.join(QLatin1Char('\n')).contains(QStringLiteral("Bad Code")));
    // The file on disk still holds kDatabase byte for byte.
    QCOMPARE(readFile(editor.path()), kDatabase); // checked, not saved
}

// An edit leaves the results of the check older than the text: the dock says so where it cannot
// be missed, and Check Again lists what the text holds now.
void CheckSearchWindowTest::checkAfterAnEditSaysSoAndChecksAgain()
{
    Editor editor(kDatabase);
    // isVisible on the label and button is only true once the window itself is shown.
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    triggerAction(editor.window.get(), "mnuEditCheck");
    auto* dock = editor.get<QDockWidget>("dockCheck");
    auto* stale = editor.get<QLabel>("lblCheckStale");
    auto* again = editor.get<QPushButton>("btnCheckAgain");
    QVERIFY(!stale->isVisible());
    QVERIFY(!again->isVisible());
    const List results = editor.list("lstCheckResults");
    QCOMPARE(results.count(), 6);

    selectCheat(editor, QStringLiteral("Quest Game"), QStringLiteral("Bad Code"));
    editor.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80000002 0002"));
    QTest::mouseClick(editor.get<QPushButton>("btnUpdate"), Qt::LeftButton);
    QVERIFY(editor.window->isModified());
    QVERIFY(stale->isVisible());
    QVERIFY(again->isVisible());
    QCOMPARE(stale->text(), QStringLiteral("The database changed since this check: these results may be out of date."));
    // The old counts stay in the title with a suffix, and the old six rows stay listed until the
    // check is run again.
    QCOMPARE(
        dock->windowTitle(), QStringLiteral("Check Database: 3 problems found, 3 warnings before the last change"));
    QCOMPARE(results.count(), 6);

    QTest::mouseClick(again, Qt::LeftButton);
    QVERIFY(!stale->isVisible());
    QCOMPARE(dock->windowTitle(), QStringLiteral("Check Database: 2 problems found, 3 warnings"));
    QCOMPARE(results.count(), 5);
    QVERIFY(!results.texts().join(QLatin1Char('\n')).contains(QStringLiteral("Bad Code")));

    // Undo is an edit too.
    editor.window->findChild<QUndoStack*>(QStringLiteral("undoStack"))->undo();
    QVERIFY(stale->isVisible());
    QTest::mouseClick(again, Qt::LeftButton);
    QCOMPARE(results.count(), 6);
}

// One click on a result leads to its game and cheat, in either dock.
void CheckSearchWindowTest::singleClickSelectsTheCheat()
{
    Editor editor(kDatabase);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    triggerAction(editor.window.get(), "mnuEditCheck");
    const List results = editor.list("lstCheckResults");
    // The dock is laid out only after the event loop runs, so the list is awaited before its
    // geometry is used.
    QTRY_VERIFY(results->isVisible());
    const int row = results.find(QStringLiteral("12: Other Game (SLES-00002) \"Wild\": You are using wild cards in the "
                                                "Game Shark code."));
    QVERIFY(row >= 0);
    // Scrolls the row into the viewport so the centre of its rectangle receives the click.
    results->scrollTo(results->model()->index(row, 0));
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results.itemRect(row).center());
    QCOMPARE(editor.list("lstGames").currentText(), QStringLiteral("Other Game"));
    QCOMPARE(editor.list("lstCheats").currentText(), QStringLiteral("Wild"));
    QCOMPARE(editor.get<QLineEdit>("txtDescription")->text(), QStringLiteral("Wild"));

    triggerAction(editor.window.get(), "mnuEditSearchAll");
    // "door" matches only the comment of Unlock All.
    QCOMPARE(searchFor(editor, QStringLiteral("door")),
        QStringList { QStringLiteral("Other Game (SLES-00002): Unlock All") });
    const List found = editor.list("lstSearchResults");
    QTRY_VERIFY(found->isVisible());
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found.itemRect(0).center());
    QCOMPARE(editor.list("lstCheats").currentText(), QStringLiteral("Unlock All"));
    QCOMPARE(editor.get<QLineEdit>("txtComments")->text(), QStringLiteral("Opens every door"));
}

// At the window's first size with both docks open, the code box and the reading of the codes
// under it each show at least six lines of their font.
void CheckSearchWindowTest::bothDocksLeaveTheCodesSixLines()
{
    Editor editor(sampleDatabase());
    // The first size on a screen larger than it; the offscreen screen of the tests is smaller.
    editor.window->resize(1100, 700);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    QCOMPARE(editor.window->size(), QSize(1100, 700));
    const List games = editor.list("lstGames");
    // Selecting the first game and cheat fills the code boxes, as a user would see them.
    games.setCurrentRow(0);
    editor.list("lstCheats").setCurrentRow(0);
    triggerAction(editor.window.get(), "mnuEditCheck");
    triggerAction(editor.window.get(), "mnuEditSearchAll");
    QTRY_VERIFY(
        editor.get<QWidget>("lstSearchResults")->isVisible() || editor.get<QWidget>("lstCheckResults")->isVisible());
    QVERIFY(editor.get<QDockWidget>("dockCheck")->isVisibleTo(editor.window.get()));
    QVERIFY(editor.get<QDockWidget>("dockSearch")->isVisibleTo(editor.window.get()));
    // Lets the dock layout settle before the viewport heights are read.
    QApplication::processEvents();

    for (const char* name : { "txtCodes", "txtCodeMeaning" }) {
        auto* box = editor.get<QPlainTextEdit>(name);
        // Integer division counts whole lines only; for example, a 130-pixel viewport with
        // 20-pixel spacing gives 6, while 119 pixels gives 5 and fails.
        const int lines = box->viewport()->height() / box->fontMetrics().lineSpacing();
        QVERIFY2(lines >= 6, qPrintable(QStringLiteral("%1 shows %2 lines").arg(QLatin1String(name)).arg(lines)));
    }
    // Each dock's list still shows a few results.
    const std::pair<const char*, const char*> docks[]
        = { { "dockCheck", "lstCheckResults" }, { "dockSearch", "lstSearchResults" } };
    for (const auto& [dock, name] : docks) {
        // The docks may share a tabbed area, so each is raised in turn to make its list visible
        // before it is measured.
        editor.get<QDockWidget>(dock)->raise();
        auto* list = editor.get<QAbstractItemView>(name);
        QTRY_VERIFY(list->isVisible());
        // At least four line spacings of viewport height per list.
        QVERIFY2(list->viewport()->height() >= 4 * list->fontMetrics().lineSpacing(), name);
    }
}

void CheckSearchWindowTest::searchFindsAcrossGamesAndSelects()
{
    Editor editor(kDatabase);
    triggerAction(editor.window.get(), "mnuEditSearchAll");
    QVERIFY(editor.get<QDockWidget>("dockSearch")->isVisible());

    // "8001" matches only the code 80010004 0004, and the tooltip shows the code line that
    // matched.
    QCOMPARE(searchFor(editor, QStringLiteral("8001")),
        QStringList { QStringLiteral("Other Game (SLES-00002): Unlock All") });
    const List results = editor.list("lstSearchResults");
    QCOMPARE(results.toolTip(0), QStringLiteral("80010004 0004"));

    // A new text starts again: the old results go.
    QCOMPARE(searchFor(editor, QStringLiteral("INFINITE")),
        QStringList({ QStringLiteral("Quest Game (SLUS-00001): Infinite Health"),
            QStringLiteral("Quest Game (SLUS-00001): Infinite Health") }));
    QCOMPARE(searchFor(editor, QStringLiteral("door")),
        QStringList { QStringLiteral("Other Game (SLES-00002): Unlock All") });
    // For a match in a comment, the tooltip shows the comment line with its leading dot, as stored
    // in the text.
    QCOMPARE(results.toolTip(0), QStringLiteral(".Opens every door"));
    QCOMPARE(editor.get<QDockWidget>("dockSearch")->windowTitle(), QStringLiteral("Search All Games: 1 found"));

    activate(results, 0);
    QCOMPARE(editor.list("lstGames").currentText(), QStringLiteral("Other Game"));
    QCOMPARE(editor.list("lstCheats").currentText(), QStringLiteral("Unlock All"));
    QCOMPARE(editor.get<QLineEdit>("txtComments")->text(), QStringLiteral("Opens every door"));
    // Selecting is no edit: the results stay.
    QCOMPARE(results.count(), 1);

    // A text that matches nothing leaves the list empty.
    QCOMPARE(searchFor(editor, QStringLiteral("nothing like it")), QStringList());
}

void CheckSearchWindowTest::searchSeesUnsavedEditsAndStartsAgain()
{
    Editor editor(kDatabase);
    triggerAction(editor.window.get(), "mnuEditSearchAll");
    // "window" appears nowhere in kDatabase before the edit.
    QCOMPARE(searchFor(editor, QStringLiteral("window")), QStringList());

    selectCheat(editor, QStringLiteral("Other Game"), QStringLiteral("Unlock All"));
    editor.get<QLineEdit>("txtComments")->setText(QStringLiteral("Opens every window"));
    QTest::mouseClick(editor.get<QPushButton>("btnUpdate"), Qt::LeftButton);

    // The edit starts the search again by itself.
    auto* dock = editor.get<QDockWidget>("dockSearch");
    // QTRY_COMPARE because the search that the edit restarts finishes later, not within
    // btnUpdate's click.
    QTRY_COMPARE(dock->windowTitle(), QStringLiteral("Search All Games: 1 found"));
    const List results = editor.list("lstSearchResults");
    QCOMPARE(results.texts(), QStringList { QStringLiteral("Other Game (SLES-00002): Unlock All") });
    QCOMPARE(results.toolTip(0), QStringLiteral(".Opens every window"));
    // The old comment text is gone from what is searched, and the file still holds kDatabase.
    QCOMPARE(searchFor(editor, QStringLiteral("door")), QStringList());
    QCOMPARE(readFile(editor.path()), kDatabase);
}

void CheckSearchWindowTest::searchStopsAtTenThousandResults()
{
    QByteArray many = QByteArrayLiteral("#Many#SLUS-00001\r\n");
    // 10001 cheats all containing "Cheat", one more than the limit.
    for (int i = 0; i < 10001; ++i)
        many += "\"Cheat " + QByteArray::number(i) + "\r\n80000001 0001\r\n";
    Editor editor(many + ".end\r\n");
    triggerAction(editor.window.get(), "mnuEditSearchAll");
    editor.get<QLineEdit>("txtSearchAll")->setText(QStringLiteral("cheat"));
    auto* dock = editor.get<QDockWidget>("dockSearch");
    QTRY_VERIFY(dock->windowTitle().contains(QStringLiteral("the first 10000 found")));
    const List results = editor.list("lstSearchResults");
    QCOMPARE(results.count(), 10000);
    // The last kept row is Cheat 9999, so results follow the text's order and Cheat 10000, the
    // 10001st, is dropped.
    QCOMPARE(results.text(9999), QStringLiteral("Many (SLUS-00001): Cheat 9999"));
}

// Opened after the check's panel too, the search shares no row with it: a result of a long title
// and description is read whole.
void CheckSearchWindowTest::searchOpensWideEnoughToRead()
{
    Editor editor(kDatabase);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    triggerAction(editor.window.get(), "mnuEditCheck");
    triggerAction(editor.window.get(), "mnuEditSearchAll");
    auto* results = editor.get<QWidget>("lstSearchResults");
    QTRY_VERIFY(results->isVisible() && results->width() > 0);
    // A sample text not in kDatabase, used only as a width: the list must be at least as wide as
    // this text in its own font.
    const QString longResult = QStringLiteral("Dungeon Crawler Saga: The Lost Kingdom (SLUS-01234): Max/Min Speed");

    QVERIFY(results->width() >= results->fontMetrics().horizontalAdvance(longResult));
}

void CheckSearchWindowTest::downOrEnterMovesIntoTheResults_data()
{
    // Keys are passed as int and cast back to Qt::Key in the test.
    QTest::addColumn<int>("key");
    QTest::newRow("down") << int(Qt::Key_Down);
    QTest::newRow("return") << int(Qt::Key_Return);
    // Key_Enter is the keypad key, distinct from Return.
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

void CheckSearchWindowTest::downOrEnterMovesIntoTheResults()
{
    QFETCH(int, key);
    Editor editor(kDatabase);
    editor.window->show();
    // Keyboard focus goes only to an active window, so the test waits for activation rather than
    // exposure.
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    triggerAction(editor.window.get(), "mnuEditSearchAll");
    auto* box = editor.get<QLineEdit>("txtSearchAll");
    QTRY_VERIFY(box->hasFocus());
    // Typing key by key, as a user does, changes the text once per character; the title check
    // waits for the search of the whole word.
    QTest::keyClicks(box, QStringLiteral("infinite"));
    auto* dock = editor.get<QDockWidget>("dockSearch");
    QTRY_COMPARE(dock->windowTitle(), QStringLiteral("Search All Games: 2 found"));

    QTest::keyClick(box, Qt::Key(key));
    const List results = editor.list("lstSearchResults");
    QVERIFY(results->hasFocus());
    // Any of the three keys moves focus into the list with its first row current.
    QCOMPARE(results.currentRow(), 0);
    // The next Enter opens the result, as in any list.
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(editor.list("lstGames").currentText(), QStringLiteral("Quest Game"));
    // Both results are named Infinite Health, so the cheat text is the same whichever of the two
    // is opened.
    QCOMPARE(editor.list("lstCheats").currentText(), QStringLiteral("Infinite Health"));
}

// Because the Q_OBJECT class is declared in this .cpp, its moc output is included at the end of
// the file.
ZAM_UI_TEST_MAIN(CheckSearchWindowTest)
#include "CheckSearchWindowTest.moc"
