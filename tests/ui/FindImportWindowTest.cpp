// Window tests of the cheat search (Find Cheat, Find Next and their keys wherever the focus is)
// and of the HTML import in the real window: the file dialog, the import dialog's answers, the
// bytes written into the database and the lists afterwards.
#include "UiTestSupport.h"

#include "formImportHTML.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace zamtest;

namespace {

// Quest Game holds two plain cheats, the code-extension list "Levels" and one more cheat; Other
// Game holds two cheats; Empty Game holds none. The searches count on these texts: "infinite"
// matches Infinite Health and Infinite Ammo in Quest Game and Infinite Time in Other Game, and "a"
// matches every Quest Game cheat but Levels.
const QByteArray kDatabase = QByteArrayLiteral(";Remark above every game\r\n"
                                               "#Quest Game#SLUS-00001\r\n"
                                               "\"Infinite Health\r\n"
                                               "80000001 0001\r\n"
                                               "\"Max Money\r\n"
                                               "80000002 0002\r\n"
                                               "&Levels\r\n"
                                               "$01 One\r\n"
                                               "\"Infinite Ammo\r\n"
                                               "80000003 0003\r\n"
                                               "#Other Game#SLES-00002\r\n"
                                               "\"Unlock All\r\n"
                                               "80000004 0004\r\n"
                                               "\"Infinite Time\r\n"
                                               "80000005 0005\r\n"
                                               "#Empty Game#SLPS-00003\r\n"
                                               ".end\r\n");

// A saved code page: the title after the logo image, a number cell before each name ("12J" for a
// joker row), codes split by a line-break tag, a wild card, a three-group code, tags in both cases.
const QByteArray kPage = QByteArrayLiteral("<HTML><HEAD><TITLE>Codes</TITLE></HEAD><BODY>\r\n"
                                           "<IMG SRC=\"pics/quest.gif\"><BR>  Quest   Game <BR>\r\n"
                                           "<TABLE>\r\n"
                                           "<TR><TD>1</TD><TD>Infinite Health</TD><TD>80011111 00FF</TD></TR>\r\n"
                                           "<tr><td>2</td><td>Walk &amp; Run</td>"
                                           "<td>80022222 0001<br>80022224 0002</td></tr>\r\n"
                                           "<TR><TD>3</TD><TD>Any Level</TD><TD>800333?? 0001</TD></TR>\r\n"
                                           "<TR><TD>12J</TD><TD>Jump High</TD><TD>80055555 0005</TD></TR>\r\n"
                                           "<TR><TD>5</TD><TD>Max Money</TD><TD>8004 4444 9999</TD></TR>\r\n"
                                           "</TABLE></BODY></HTML>\r\n");

// The header lines are the anchors that the expected texts insert imported cheats after, so they
// must match kDatabase byte for byte.
const QByteArray kQuestHeader = QByteArrayLiteral("#Quest Game#SLUS-00001\r\n");
const QByteArray kOtherHeader = QByteArrayLiteral("#Other Game#SLES-00002\r\n");

// Only the first occurrence of `before` is replaced. A missing piece stops the whole run with
// qFatal, so an edited fixture cannot quietly yield an expected text equal to kDatabase.
QByteArray replaced(QByteArray text, const QByteArray& before, const QByteArray& after)
{
    const qsizetype at = text.indexOf(before);
    if (at < 0)
        qFatal("fixture text not found: %s", before.constData());
    return text.replace(at, before.size(), after);
}

// For example, anchor kQuestHeader and part "\"A\r\n" turn the first "#Quest Game#SLUS-00001\r\n"
// into that header followed by "\"A\r\n", with everything else untouched.
QByteArray insertedAfter(const QByteArray& text, const QByteArray& anchor, const QByteArray& part)
{
    return replaced(text, anchor, anchor + part);
}

// kDatabase after kPage was imported into Quest Game under the page title. Page order is Infinite
// Health, Walk & Run, Jump High, Max Money: the two new cheats go first under the header, one before
// the other, and the two known ones are replaced where they stand.
QByteArray pageImportedIntoQuestGame()
{
    // Built inside out: the two new cheats go in after the Quest Game header, and then the codes
    // of Infinite Health and Max Money are swapped in place. The page's three-group "8004 4444
    // 9999" is expected as "80044444 9999", "&amp;" as "&", and the wild-card "Any Level" is
    // expected nowhere.
    return replaced(replaced(insertedAfter(kDatabase, kQuestHeader,
                                 "\"Jump High\r\n80055555 0005\r\n\"Walk & Run\r\n80022222 0001\r\n80022224 0002\r\n"),
                        "\"Infinite Health\r\n80000001 0001\r\n", "\"Infinite Health\r\n80011111 00FF\r\n"),
        "\"Max Money\r\n80000002 0002\r\n", "\"Max Money\r\n80044444 9999\r\n");
}

// Returns false both when no row has the text and when setting the row did not take, so a QVERIFY
// around it fails before the test goes on from a wrong selection.
bool selectRow(const List& list, const QString& text)
{
    const int row = list.find(text);
    if (row < 0)
        return false;
    list.setCurrentRow(row);
    return list.currentRow() == row;
}

// Answers the Find Cheat box with `text`; a null text cancels it. The box's prompt and its
// preset text go into `seen` when given.
ModalWatch::Answer findText(const QString& text, QStringList* seen = nullptr)
{
    // Any modal other than the input box is closed, so an unexpected window ends this answer
    // instead of blocking the test.
    return [text, seen](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        // Two entries per box, the prompt and then the text the box opened with, which is how a
        // test sees the previous search text offered again.
        if (seen)
            *seen << box->labelText() << box->textValue();
        // Only a null QString cancels. An empty but non-null text such as QStringLiteral("") is
        // set and accepted as the search text.
        if (text.isNull()) {
            box->reject();
            return;
        }
        box->setTextValue(text);
        box->accept();
    };
}

// The class names come in the order the modals were seen, so a comparison checks both which
// windows came up and how many.
QStringList classesSeen(const ModalWatch& watch)
{
    QStringList out;
    for (const ModalWatch::Seen& seen : watch.seen())
        out << seen.className;
    return out;
}

// Runs Find Cheat with `text` and answers whether exactly the Find Cheat box was shown.
bool find(const Editor& e, const QString& text)
{
    // True only if one modal came up and it was titled "Find Cheat". A second box, or none, makes
    // the caller's QVERIFY fail.
    ModalWatch watch({ findText(text) });
    triggerAction(e.window.get(), "mnuEditFind");
    return watch.seen().size() == 1 && watch.seen()[0].title == QStringLiteral("Find Cheat");
}

// The menu shortcuts and keys sent by QTest need the window to be active. The result is whether it
// became active within QTest's default wait.
bool activate(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// What the import dialog showed when it came up, and the status label at that moment.
struct DialogSeen {
    // The order is fixed by the loop in importChoice.
    QStringList presets; // txtGameTitle0, txtGameTitle1, txtCategory, txtID
    QString status;
};

// Answers the import dialog: choice 0 takes the page title, choice 1 the named game below
// `category`; a negative choice presses Cancel.
ModalWatch::Answer importChoice(int choice, const QString& category, std::shared_ptr<DialogSeen> seen)
{
    // Runs while the import dialog is modal, so it records the dialog's preset texts and the
    // status label as they stand during the import, before any answer changes them.
    return [choice, category, seen](QWidget* modal) {
        auto* dialog = qobject_cast<formImportHTML*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        for (const char* name : { "txtGameTitle0", "txtGameTitle1", "txtCategory", "txtID" })
            seen->presets << child<QLineEdit>(dialog, name)->text();
        // The status is read only when the dialog's parent is the main window; otherwise it stays
        // empty and the test's status comparison fails.
        if (auto* main = qobject_cast<formZAMEditor*>(dialog->parentWidget()))
            seen->status = child<QLabel>(main, "lblCredits")->text();
        if (choice < 0) {
            child<QAbstractButton>(dialog, "btnCancel")->click();
            return;
        }
        // Choice 1 picks the second title and types the category. Choice 0 leaves the dialog's own
        // radio selection and category as they came up.
        if (choice == 1) {
            child<QRadioButton>(dialog, "optGameTitle1")->click();
            child<QLineEdit>(dialog, "txtCategory")->setText(category);
        }
        child<QAbstractButton>(dialog, "btnOK")->click();
    };
}

} // namespace

// QtTest runs each private slot as a test function, fed row by row by its _data slot, and every
// test builds its own Editor, so no state carries over between tests.
class FindImportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void findThenFindNextWithoutWrap();
    void findNextStartsAfterTheSelectedCheat();
    void cancelledFindEmptiesTheSearchText();
    void emptyCheatListFindsNothing();
    void theStatusLineTellsWhenNothingIsFound();
    void searchKeys_data();
    void searchKeys();

    void importWritesThroughTheWindow_data();
    void importWritesThroughTheWindow();
    void importReadsAnyLineEnds_data();
    void importReadsAnyLineEnds();
    void importWaysOutChangeNothing_data();
    void importWaysOutChangeNothing();
    void importShortcutOpensTheFileDialog();
};

// ---------------------------------------------------------------------------------------------
// Cheat search

void FindImportWindowTest::findThenFindNextWithoutWrap()
{
    // Each search test starts from kDatabase with no game listed until selectRow picks one.
    Editor e(kDatabase);
    const List games = e.list("lstGames");
    const List cheats = e.list("lstCheats");
    QVERIFY(selectRow(games, QStringLiteral("Quest Game")));

    QStringList prompt;
    {
        // The box is answered with "infinite" and its prompt and preset are noted in `prompt`.
        ModalWatch watch({ findText(QStringLiteral("infinite"), &prompt) });
        triggerAction(e.window.get(), "mnuEditFind");
        QCOMPARE(classesSeen(watch), QStringList { QStringLiteral("QInputDialog") });
        QCOMPARE(watch.seen()[0].title, QStringLiteral("Find Cheat"));
    }
    // The preset is empty because no search text exists yet.
    QCOMPARE(prompt, (QStringList { QStringLiteral("Enter text to find:"), QString() }));
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Health"));
    // The list's own click handling shows the found cheat.
    QCOMPARE(e.get<QLineEdit>("txtDescription")->text(), QStringLiteral("Infinite Health"));

    // A watch with no answers records any box that appears; the empty check at the end proves that
    // Find Next with a known text asks nothing.
    ModalWatch watch;
    triggerAction(e.window.get(), "mnuEditFindNext");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Ammo"));
    QCOMPARE(e.get<QPlainTextEdit>("txtCodes")->toPlainText(), QStringLiteral("80000003 0003\n"));
    // There is no match below Infinite Ammo, and the selection stays there rather than wrapping
    // back to Infinite Health.
    triggerAction(e.window.get(), "mnuEditFindNext");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Ammo"));
    QVERIFY(watch.seen().empty());
}

void FindImportWindowTest::findNextStartsAfterTheSelectedCheat()
{
    Editor e(kDatabase);
    const List games = e.list("lstGames");
    const List cheats = e.list("lstCheats");
    QVERIFY(selectRow(games, QStringLiteral("Quest Game")));
    // The uppercase text still finds "Infinite Health", so the match ignores case.
    QVERIFY(find(e, QStringLiteral("INFINITE")));
    QCOMPARE(cheats.currentRow(), 0);

    ModalWatch watch;
    // With nothing selected, Find Next starts from the top and lands on row 0 again.
    cheats.setCurrentRow(-1);
    triggerAction(e.window.get(), "mnuEditFindNext");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Health"));

    // A cheat selected by hand is where the next search starts.
    QVERIFY(selectRow(cheats, QStringLiteral("Max Money")));
    // From Max Money, row 1, the next match below is Infinite Ammo; Levels is passed over.
    triggerAction(e.window.get(), "mnuEditFindNext");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Ammo"));

    // The search text outlives the listing of another game.
    QVERIFY(selectRow(games, QStringLiteral("Other Game")));
    // Listing another game clears the cheat selection, so the search in Other Game starts from its
    // top.
    QCOMPARE(cheats.currentRow(), -1);
    triggerAction(e.window.get(), "mnuEditFindNext");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Time"));
    QVERIFY(watch.seen().empty());
}

void FindImportWindowTest::cancelledFindEmptiesTheSearchText()
{
    // The same search flow starts from a fresh editor with Quest Game listed.
    Editor e(kDatabase);
    const List cheats = e.list("lstCheats");
    QVERIFY(selectRow(e.list("lstGames"), QStringLiteral("Quest Game")));

    // The four answers are used in order: cancel, "infinite", cancel, "money".
    ModalWatch watch({ findText(QString()), findText(QStringLiteral("infinite")), findText(QString()),
        findText(QStringLiteral("money")) });
    // Before any text was entered, Find Next asks for one.
    triggerAction(e.window.get(), "mnuEditFindNext");
    // The first box was cancelled, so nothing is searched and nothing is selected.
    QCOMPARE(cheats.currentRow(), -1);
    triggerAction(e.window.get(), "mnuEditFind");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Health"));
    // The second Find is cancelled and the earlier selection stays.
    triggerAction(e.window.get(), "mnuEditFind");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Health"));
    // Because the cancel emptied the search text, Find Next asks again and uses the fourth answer,
    // "money"; the four boxes counted below prove it asked.
    triggerAction(e.window.get(), "mnuEditFindNext");
    QCOMPARE(cheats.currentText(), QStringLiteral("Max Money"));
    QCOMPARE(classesSeen(watch), QStringList(4, QStringLiteral("QInputDialog")));
}

void FindImportWindowTest::emptyCheatListFindsNothing()
{
    // The editor starts with no game listed, so the cheat list is empty.
    Editor e(kDatabase);
    const List cheats = e.list("lstCheats");
    // No game listed yet, then a game without cheats.
    QVERIFY(find(e, QStringLiteral("infinite")));
    QCOMPARE(cheats.count(), 0);
    QVERIFY(selectRow(e.list("lstGames"), QStringLiteral("Empty Game")));
    QVERIFY(find(e, QStringLiteral("infinite")));
    ModalWatch watch;
    // With a text known, Find Next on a game without cheats shows no box and selects nothing.
    triggerAction(e.window.get(), "mnuEditFindNext");
    QCOMPARE(cheats.count(), 0);
    QCOMPARE(cheats.currentRow(), -1);
    QVERIFY(watch.seen().empty());
}

// The end of a search is told in the status line, never in a box, so that F3 can be pressed on;
// a later search that finds something clears it.
void FindImportWindowTest::theStatusLineTellsWhenNothingIsFound()
{
    // The status line starts out showing its own text, which a successful search must leave or put
    // back.
    Editor e(kDatabase);
    const List cheats = e.list("lstCheats");
    auto* status = e.get<QLabel>("lblCredits");
    // The label's starting text, kept to check when the status is untouched or restored.
    const QString credits = status->text();
    // F3 reaches the window only through its shortcut, which needs the window active.
    QVERIFY(activate(e.window.get()));
    QVERIFY(selectRow(e.list("lstGames"), QStringLiteral("Quest Game")));
    QVERIFY(find(e, QStringLiteral("infinite")));
    QCOMPARE(status->text(), credits);

    // Neither F3 press shows a box, so both answers are kept for the two Find actions further
    // down.
    ModalWatch watch({ findText(QStringLiteral("zzz")), findText(QStringLiteral("money")) });
    // F3 from Infinite Health goes on to Infinite Ammo, the next cheat containing "infinite".
    QTest::keyClick(cheats, Qt::Key_F3);
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Ammo"));
    QCOMPARE(status->text(), credits);
    // Nothing below Infinite Ammo matches; the selection stays and the status line tells so, with
    // the search text quoted.
    QTest::keyClick(cheats, Qt::Key_F3);
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Ammo"));
    QCOMPARE(status->text(), QStringLiteral("No cheat below the selected one contains 'infinite'."));

    // "zzz" matches nothing in the whole list, so the selection stays and the message names the
    // whole list, not only the cheats below.
    triggerAction(e.window.get(), "mnuEditFind");
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Ammo"));
    QCOMPARE(status->text(), QStringLiteral("No listed cheat contains 'zzz'."));
    // A search that finds something puts the starting status text back.
    triggerAction(e.window.get(), "mnuEditFind");
    QCOMPARE(cheats.currentText(), QStringLiteral("Max Money"));
    QCOMPARE(status->text(), credits);
    QCOMPARE(classesSeen(watch), QStringList(2, QStringLiteral("QInputDialog")));
}

void FindImportWindowTest::searchKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("selected");

    // The search text "a" is in every cheat but the list of code extensions, so a key handled twice
    // would go one cheat too far.
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    // From Infinite Health, the next cheat containing "a" is Max Money, so F3 with any of these
    // modifiers acts as one Find Next, and a doubled one would reach Infinite Ammo.
    QTest::newRow("F3 in the cheat list") << "lstCheats" << int(Qt::Key_F3) << none << 0 << "Max Money";
    QTest::newRow("Shift+F3 in the description") << "txtDescription" << int(Qt::Key_F3) << shift << 0 << "Max Money";
    QTest::newRow("Ctrl+Alt+F3 in the codes") << "txtCodes" << int(Qt::Key_F3) << (ctrl | alt) << 0 << "Max Money";
    QTest::newRow("Ctrl+Shift+F3 in the game list")
        << "lstGames" << int(Qt::Key_F3) << (ctrl | shift) << 0 << "Max Money";
    // Ctrl+F opens the Find box, answered with "ammo".
    QTest::newRow("Ctrl+F in the cheat list") << "lstCheats" << int(Qt::Key_F) << ctrl << 1 << "Infinite Ammo";
    QTest::newRow("Ctrl+F in the codes") << "txtCodes" << int(Qt::Key_F) << ctrl << 1 << "Infinite Ammo";
    // Ctrl+Shift+F opens no box and moves nothing.
    QTest::newRow("Ctrl+Shift+F is left alone")
        << "lstCheats" << int(Qt::Key_F) << (ctrl | shift) << 0 << "Infinite Health";
    QTest::newRow("Shift+F is typed into the description")
        << "txtDescription" << int(Qt::Key_F) << shift << 0 << "Infinite Health";
}

void FindImportWindowTest::searchKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, boxes);
    QFETCH(QString, selected);

    Editor e(kDatabase);
    const List cheats = e.list("lstCheats");
    QVERIFY(selectRow(e.list("lstGames"), QStringLiteral("Quest Game")));
    QVERIFY(find(e, QStringLiteral("a")));
    QCOMPARE(cheats.currentText(), QStringLiteral("Infinite Health"));
    // The menu shortcuts fire only in the active window: the keys are checked where they could.
    QVERIFY(activate(e.window.get()));

    // The focus column names the widget by its object name.
    auto* target = e.get<QWidget>(focus.toLatin1().constData());
    target->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(target->hasFocus());
    auto* description = e.get<QLineEdit>("txtDescription");
    // Moves the cursor to the end without selecting, so a typed letter is appended instead of
    // replacing the description.
    description->end(false);

    ModalWatch watch({ findText(QStringLiteral("ammo")) });
    // Only Shift+F carries a text, because a key event needs one to type a character; every other
    // row sends an empty text.
    const QString text = key == Qt::Key_F && modifiers == Qt::ShiftModifier ? QStringLiteral("F") : QString();
    // A Click is a press followed by a release, sent straight to the focused widget.
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

    // An expected count of 0 builds an empty list, so a box shown for a key that must not open one
    // fails here.
    QCOMPARE(classesSeen(watch), QStringList(boxes, QStringLiteral("QInputDialog")));
    QCOMPARE(cheats.currentText(), selected);
    // Keys that are not the search's reach the focused box.
    if (!text.isEmpty())
        QCOMPARE(description->text(), QStringLiteral("Infinite HealthF"));
}

// ---------------------------------------------------------------------------------------------
// HTML import

void FindImportWindowTest::importWritesThroughTheWindow_data()
{
    // Each import row gives the game selected first, the dialog choice, the four expected presets,
    // the expected database bytes, and the game and cheat lists afterwards.
    QTest::addColumn<QString>("selectedGame");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("games");
    QTest::addColumn<QStringList>("cheats");

    const QStringList threeGames { QStringLiteral("Quest Game"), QStringLiteral("Other Game"),
        QStringLiteral("Empty Game") };

    // A list of code extensions is on show in the window while the plain cheats are written.
    QTest::newRow("page title into the selected game")
        << QStringLiteral("Quest Game") << 0
        << QStringList { QStringLiteral("Quest Game"), QStringLiteral("Quest Game"), QStringLiteral("Quest Game"),
               QStringLiteral("SLUS-00001") }
        << pageImportedIntoQuestGame() << threeGames
        << QStringList { QStringLiteral("Jump High"), QStringLiteral("Walk & Run"), QStringLiteral("Infinite Health"),
               QStringLiteral("Max Money"), QStringLiteral("Levels"), QStringLiteral("Infinite Ammo") };

    // With choice 1 the cheats go in after Other Game's header, each named below the "Codes"
    // category, in the reverse of their order on the page.
    const QByteArray category = insertedAfter(kDatabase, kOtherHeader,
        "\"Codes\\Max Money\r\n80044444 9999\r\n\"Codes\\Jump High\r\n80055555 0005\r\n"
        "\"Codes\\Walk & Run\r\n80022222 0001\r\n80022224 0002\r\n\"Codes\\Infinite Health\r\n80011111 00FF\r\n");
    QTest::newRow("category below the selected game")
        << QStringLiteral("Other Game") << 1
        << QStringList { QStringLiteral("Quest Game"), QStringLiteral("Other Game"), QStringLiteral("Quest Game"),
               QStringLiteral("SLES-00002") }
        << category << threeGames
        << QStringList { QStringLiteral("Codes\\Max Money"), QStringLiteral("Codes\\Jump High"),
               QStringLiteral("Codes\\Walk & Run"), QStringLiteral("Codes\\Infinite Health"),
               QStringLiteral("Unlock All"), QStringLiteral("Infinite Time") };

    // Without a selection the id is the placeholder, so the page's game is a new one: its header
    // goes before the first header line and the game is listed last, with the first game shown.
    const QByteArray fresh = insertedAfter(kDatabase, QByteArrayLiteral(";Remark above every game\r\n"),
        "#Quest Game#SLUS-00000\r\n\"Max Money\r\n80044444 9999\r\n\"Jump High\r\n80055555 0005\r\n"
        "\"Walk & Run\r\n80022222 0001\r\n80022224 0002\r\n\"Infinite Health\r\n80011111 00FF\r\n");
    QTest::newRow("page title as a new game") << QStringLiteral("") << 0
                                              << QStringList { QStringLiteral("Quest Game"), QStringLiteral(""),
                                                     QStringLiteral("Quest Game"), QStringLiteral("SLUS-00000") }
                                              << fresh << (threeGames + QStringList { QStringLiteral("Quest Game") })
                                              << QStringList { QStringLiteral("Max Money"), QStringLiteral("Jump High"),
                                                     QStringLiteral("Walk & Run"), QStringLiteral("Infinite Health") };
}

void FindImportWindowTest::importWritesThroughTheWindow()
{
    QFETCH(QString, selectedGame);
    QFETCH(int, choice);
    QFETCH(QStringList, presets);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, games);
    QFETCH(QStringList, cheats);

    // Each import writes the page into the editor's folder as quest.htm.
    Editor e(kDatabase);
    const List gameList = e.list("lstGames");
    const QString page = e.dir.filePath(QStringLiteral("quest.htm"));
    QVERIFY(writeFile(page, kPage));
    if (!selectedGame.isEmpty()) {
        QVERIFY(selectRow(gameList, selectedGame));
        // Selecting Levels shows the code-extension list, so this row checks that the import
        // writes plain cheats while that list is on show.
        if (selectedGame == QStringLiteral("Quest Game")) {
            QVERIFY(selectRow(e.list("lstCheats"), QStringLiteral("Levels")));
            QVERIFY(e.get<QAbstractButton>("chkExtensions")->isChecked());
        }
    }
    // Kept so that the status can be checked as restored after the import.
    const QString credits = e.get<QLabel>("lblCredits")->text();

    auto dialog = std::make_shared<DialogSeen>();
    // Three answers, in order: the file dialog picks the page, the import dialog is answered, and
    // Ok closes the closing message.
    ModalWatch watch({ ModalWatch::file(page), importChoice(choice, QStringLiteral("Codes"), dialog),
        ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImport");

    QCOMPARE(classesSeen(watch),
        (QStringList {
            QStringLiteral("QFileDialog"), QStringLiteral("formImportHTML"), QStringLiteral("QMessageBox") }));
    QCOMPARE(dialog->presets, presets);
    // The status line shows the import as running while the dialog is up.
    QCOMPARE(dialog->status, QStringLiteral("Importing HTML..."));
    // The third modal seen is the message that ends the import.
    const ModalWatch::Seen& done = watch.seen()[2];
    QCOMPARE(done.title, formZAMEditor::caption());
    QCOMPARE(done.icon, QMessageBox::Information);
    QCOMPARE(done.text,
        QStringLiteral("Import is done.\r\n\r\n"
                       "This feature is designed to be used with Game Shark Code Creator Club\r\n"
                       "and GameBuster's Paradise Web Pages\r\n"
                       "Please refer to Help to access the web site.\r\n\r\n"
                       "Note: Codes with wild cards are not imported."));

    QCOMPARE(flatText(e), text);
    QVERIFY(e.window->isModified());
    QCOMPARE(gameList.texts(), games);
    QCOMPARE(e.list("lstCheats").texts(), cheats);
    // Once the import ends, the status line shows its earlier text again.
    QCOMPARE(e.get<QLabel>("lblCredits")->text(), credits);
    // With no game selected before, the first game is current after the import rather than the new
    // one.
    if (selectedGame.isEmpty())
        QCOMPARE(gameList.currentRow(), 0);
    else
        QCOMPARE(gameList.currentText(), selectedGame);
}

// A page saved with LF line ends, or a mix, imports exactly as the same page with CR LF.
void FindImportWindowTest::importReadsAnyLineEnds_data()
{
    QTest::addColumn<QByteArray>("page");

    // Every CR LF becomes LF.
    QTest::newRow("LF") << QByteArray(kPage).replace("\r\n", "\n");
    // Splitting on LF leaves a CR at the end of each piece but the last, which is empty after the
    // final CR LF.
    QList<QByteArray> lines = kPage.split('\n');
    // Chopping the CR from the even pieces gives LF and CR LF line ends by turns; the last piece
    // is untouched, or its chop does nothing because it is empty.
    for (qsizetype i = 0; i < lines.size(); i += 2)
        lines[i].chop(1); // the CR
    QTest::newRow("LF and CR LF by turns") << lines.join('\n');
}

void FindImportWindowTest::importReadsAnyLineEnds()
{
    QFETCH(QByteArray, page);

    Editor e(kDatabase);
    const QString path = e.dir.filePath(QStringLiteral("quest.htm"));
    QVERIFY(writeFile(path, page));
    QVERIFY(selectRow(e.list("lstGames"), QStringLiteral("Quest Game")));

    auto dialog = std::make_shared<DialogSeen>();
    // Choice 0 keeps the page title, so the category text is never used.
    ModalWatch watch(
        { ModalWatch::file(path), importChoice(0, QString(), dialog), ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), "mnuFileImport");

    QCOMPARE(classesSeen(watch),
        (QStringList {
            QStringLiteral("QFileDialog"), QStringLiteral("formImportHTML"), QStringLiteral("QMessageBox") }));
    QCOMPARE(dialog->presets.value(0), QStringLiteral("Quest Game"));
    // Both line-end forms must give exactly the bytes a CR LF page gives.
    QCOMPARE(flatText(e), pageImportedIntoQuestGame());
    QCOMPARE(e.list("lstCheats").texts(),
        (QStringList { QStringLiteral("Jump High"), QStringLiteral("Walk & Run"), QStringLiteral("Infinite Health"),
            QStringLiteral("Max Money"), QStringLiteral("Levels"), QStringLiteral("Infinite Ammo") }));
}

void FindImportWindowTest::importWaysOutChangeNothing_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("choosePage");
    // dialogAnswer picks how the import dialog is left; -1 marks rows where it must not appear at
    // all.
    QTest::addColumn<int>("dialogAnswer"); // 0 Cancel, 1 close by Esc, -1 no dialog expected
    QTest::addColumn<QStringList>("seen");

    const QStringList fileOnly { QStringLiteral("QFileDialog") };
    const QStringList fileAndDialog { QStringLiteral("QFileDialog"), QStringLiteral("formImportHTML") };
    QTest::newRow("file dialog cancelled") << kPage << false << -1 << fileOnly;
    // The file is chosen but empty, so only the file dialog is expected.
    QTest::newRow("empty page file") << QByteArray() << true << -1 << fileOnly;
    QTest::newRow("import dialog cancelled") << kPage << true << 0 << fileAndDialog;
    QTest::newRow("import dialog closed with Esc") << kPage << true << 1 << fileAndDialog;
}

void FindImportWindowTest::importWaysOutChangeNothing()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, choosePage);
    QFETCH(int, dialogAnswer);
    QFETCH(QStringList, seen);

    Editor e(kDatabase);
    const List games = e.list("lstGames");
    QVERIFY(selectRow(games, QStringLiteral("Quest Game")));
    const QString pagePath = e.dir.filePath(QStringLiteral("quest.htm"));
    QVERIFY(writeFile(pagePath, page));
    const QString credits = e.get<QLabel>("lblCredits")->text();

    QStringList filters;
    QString directory;
    // Notes the file dialog's filters and folder, then either picks the page or answers with a
    // null path; the "file dialog cancelled" row expects only the file dialog after that.
    ModalWatch::Answer fileAnswer = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
        }
        ModalWatch::file(choosePage ? pagePath : QString())(modal);
    };
    // Used only in rows where the import dialog appears; Esc and Cancel must both leave the
    // database as it was.
    ModalWatch::Answer dialogAnswerFn = [dialogAnswer](QWidget* modal) {
        if (dialogAnswer == 1)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            child<QAbstractButton>(modal, "btnCancel")->click();
    };
    // In the file-only rows the second answer is never used.
    ModalWatch watch({ fileAnswer, dialogAnswerFn });
    triggerAction(e.window.get(), "mnuFileImport");

    QCOMPARE(classesSeen(watch), seen);
    // The first modal must be the import's file dialog, whichever way out the row takes.
    QCOMPARE(watch.seen()[0].title, QStringLiteral("Import Codes from Web Page"));
    QCOMPARE(filters,
        (QStringList { QStringLiteral("Web Pages (*.htm* *.?htm* *.asp)"), QStringLiteral("All files (*.*)") }));
    // Canonical paths make a folder reached through a link compare equal to the editor's folder.
    QCOMPARE(QFileInfo(directory).canonicalFilePath(), QFileInfo(e.dir.path()).canonicalFilePath());
    // Every way out leaves the bytes, the modified flag, the status line, the selected game and
    // the cheat list as they were before.
    QCOMPARE(flatText(e), kDatabase);
    QVERIFY(!e.window->isModified());
    QCOMPARE(e.get<QLabel>("lblCredits")->text(), credits);
    QCOMPARE(games.currentText(), QStringLiteral("Quest Game"));
    QCOMPARE(e.list("lstCheats").texts(),
        (QStringList { QStringLiteral("Infinite Health"), QStringLiteral("Max Money"), QStringLiteral("Levels"),
            QStringLiteral("Infinite Ammo") }));
}

void FindImportWindowTest::importShortcutOpensTheFileDialog()
{
    Editor e(kDatabase);
    // Ctrl+G works only through the window's shortcut, so the window must be active with the focus
    // in the cheat list.
    QVERIFY(activate(e.window.get()));
    auto* cheats = e.get<QWidget>("lstCheats");
    cheats->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(cheats->hasFocus());
    // The null path answers the file dialog without picking a file, so nothing is imported.
    ModalWatch watch({ ModalWatch::file(QString()) });
    QTest::keyClick(cheats, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(classesSeen(watch), QStringList { QStringLiteral("QFileDialog") });
    QCOMPARE(watch.seen()[0].title, QStringLiteral("Import Codes from Web Page"));
}

ZAM_UI_TEST_MAIN(FindImportWindowTest)
#include "FindImportWindowTest.moc"
