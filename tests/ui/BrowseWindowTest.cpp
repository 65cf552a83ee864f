// Browsing in the main window: start-up and loading, the game list, the cheat list, a cheat shown
// in the edit fields, and the entry controls that follow the kind of entry.
#include "UiTestSupport.h"
#include "widgets/Text1252.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>

using namespace zamtest;

namespace {

// The eight game titles of the sample database in file order, so index i is also game-list row i
// after a full listing. The tests use its size as the expected game count and its entries as the
// expected text of txtGameName, e.g. row 5 is "Snowboard Legends".
const QStringList kSampleTitles = {
    QStringLiteral("Turbo Kart Mayhem"),
    QStringLiteral("Dungeon Crawler Saga"),
    QStringLiteral("Pocket Monster Ranch"),
    QStringLiteral("Star Pilot Academy"),
    QStringLiteral("Mecha Arena Tokyo"),
    QStringLiteral("Snowboard Legends"),
    QStringLiteral("Haunted Mansion Tales"),
    QStringLiteral("Formula Racer 2"),
};
// Ids in the same order as kSampleTitles, so kSampleIds[i] belongs to kSampleTitles[i].
// regionOptionsAndSearch expects these region results: NTSC lists rows 0, 3 and 6; PAL lists rows
// 1, 5 and 7; JAP lists only row 2, not the SLPM id of row 4.
const QStringList kSampleIds = { QStringLiteral("SLUS-01234"), QStringLiteral("SLES-02345"),
    QStringLiteral("SLPS-03456"), QStringLiteral("SCUS-04567"), QStringLiteral("SLPM-05678"),
    QStringLiteral("SCES-06789"), QStringLiteral("SLUS-07890"), QStringLiteral("SLES-08901") };

// Every line followed by CR LF.
QByteArray crlfLines(std::initializer_list<QByteArray> lines)
{
    // An empty list gives an empty array. The last line also gets its CR LF, so a row that needs a
    // final line without one appends bytes after the call, as the rows at 598 and 990 do.
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

// The application palette's Base colour, which a box that can be edited is expected to keep.
QColor editableBase()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}
// The Button colour of the application palette: the base that a locked box is expected to be
// painted with.
QColor lockedBase()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}
// Reads the widget's own palette rather than the application's, so it sees a base colour the
// editor set on that one box.
QColor baseOf(const QWidget* box)
{
    return box->palette().color(QPalette::Active, QPalette::Base);
}

// "editable", "locked", or what the box shows instead, so that a failure says what it saw.
QString boxState(const QWidget* box)
{
    // Both parts of the state are checked together: a box counts as locked only when it is
    // disabled and also shows the Button colour.
    const QColor base = baseOf(box);
    if (box->isEnabled() && base == editableBase())
        return QStringLiteral("editable");
    if (!box->isEnabled() && base == lockedBase())
        return QStringLiteral("locked");
    // Any other mix is spelled out, e.g. "enabled with base " followed by the #rrggbb name, so a
    // failing QCOMPARE prints the enabled state and the colour it found.
    return (box->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")) + QStringLiteral(" with base ")
        + base.name();
}

// The tooltips of the lists with every game or cheat listed, in the singular for one.
QString cheatsListed(qsizetype count)
{
    // e.g. 1 gives "1 cheat listed", 0 gives "0 cheats listed" and 4 gives "4 cheats listed".
    return count == 1 ? QStringLiteral("1 cheat listed") : QStringLiteral("%1 cheats listed").arg(count);
}

// Same rule for games. A filtered listing uses the other form, "3 of 8 games listed", which
// regionOptionsAndSearch spells out in its rows.
QString gamesListed(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 game listed") : QStringLiteral("%1 games listed").arg(count);
}

// Finds a cheat by exact, case-sensitive description and selects the first row that matches. It
// returns false when no row has that text, so callers wrap it in QVERIFY.
bool selectCheat(const Editor& editor, const QString& description)
{
    const List cheats = editor.list("lstCheats");
    for (int i = 0; i < cheats.count(); ++i) {
        if (cheats.text(i) == description) {
            // Changing the current row is what makes the editor fill the cheat fields, just as a
            // click would.
            cheats.setCurrentRow(i);
            return true;
        }
    }
    return false;
}

// The adding mode of the Add button: every field editable, the title and id included.
void startNewEntry(const Editor& editor)
{
    // After the click the editor is in adding mode, so txtID and txtCodes must be enabled. A
    // QVERIFY here returns only from this helper, so each caller checks QTest::currentTestFailed()
    // afterwards and stops.
    editor.get<QPushButton>("btnAdd")->click();
    QVERIFY(editor.get<QLineEdit>("txtID")->isEnabled());
    QVERIFY(editor.get<QPlainTextEdit>("txtCodes")->isEnabled());
}

// Types text key by key; characters outside ASCII go as key events carrying their text.
void typeText(QWidget* box, const QString& text)
{
    // Each character becomes its own key event, so the box's key filter sees the text one key at a
    // time, as it would from a user.
    for (const QChar ch : text) {
        // ASCII goes through keyClick with the character itself. Anything else, such as U+00E9 in
        // the "codes: above 126" row, is sent with a key code made from its upper case and the
        // character as the event text.
        if (ch.unicode() < 0x80)
            QTest::keyClick(box, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
}

// The editor's whole document as raw bytes. Tests compare it with the loaded file to show that
// browsing or loading changes no byte.
QByteArray dbText(const Editor& editor)
{
    return QByteArray::fromStdString(editor.window->document().flatText());
}

// The exact disclaimer text, with CR LF between its lines, that the first start is expected to
// show. It is compared as one whole string.
const QString kDisclaimer = QStringLiteral("VERY IMPORTANT: (Please read)\r\n"
                                           "This program is intended only for users\r\n"
                                           "who know how the Game Shark codes work,\r\n"
                                           "any change that you make to the [zam] Database\r\n"
                                           "is your own responsibility and it could crash [zam].\r\n"
                                           "\r\n"
                                           "If [zam] crashes after changing the cheat database,\r\n"
                                           "please contact me not the [zam]-Team.");

} // namespace

// QtTest runs the private slots in the order they are declared, and each slot ending in _data
// supplies the rows of the slot with the same name.
class BrowseWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Loading
    void disclaimerIsShownOncePerUser();
    void databasePathReplacesCodelist_data();
    void databasePathReplacesCodelist();
    void missingOrEmptyDatabaseOffersTheOpenDialog_data();
    void missingOrEmptyDatabaseOffersTheOpenDialog();
    void fileOpenAsksAboutUnsavedChanges_data();
    void fileOpenAsksAboutUnsavedChanges();
    void everyByteValueSurvivesBrowsing();

    // Game list
    void gameListLineScan_data();
    void gameListLineScan();
    void regionOptionsAndSearch_data();
    void regionOptionsAndSearch();
    void incrementalSearch_data();
    void incrementalSearch();
    void incrementalSearchFollowsEditsAndListings();
    void searchBoxKeysMoveTheSelection_data();
    void searchBoxKeysMoveTheSelection();
    void rightClickSelectsTheGamePointedAt();

    // Cheat list and fields
    void sampleGameListsItsCheatsLocked_data();
    void sampleGameListsItsCheatsLocked();
    void cheatListBounds_data();
    void cheatListBounds();
    void selectingCheatFillsFields_data();
    void selectingCheatFillsFields();
    void browsingSampleLeavesTextUnchanged();
    void cheatWithoutGameLeavesFieldsLocked();

    // Entry controls
    void codeAndIdKeyFilters_data();
    void codeAndIdKeyFilters();
    void onlySwitchesToExtensionList();
    void jokerSwitchesToJokerCommand();
    void wildCardTogglesExtensionBox();
    void focusSelectsWholeText_data();
    void focusSelectsWholeText();
    void focusOnListKeepsNewEntry_data();
    void focusOnListKeepsNewEntry();
};

// ---------------------------------------------------------------------------------------------
// Loading

void BrowseWindowTest::disclaimerIsShownOncePerUser()
{
    // The tests that pass false here call Form_Load themselves, so that they can watch the modal
    // boxes that loading shows.
    Editor first(sampleDatabase(), false);
    // Clears the per-user flag before Form_Load, so that this load shows the disclaimer once. The
    // second window below then finds the flag set again.
    setDisclaimerShown(false);
    bool windowVisibleUnderBox = true;
    {
        QMessageBox::StandardButtons buttons;
        // The answer records whether the main window was visible and which buttons the box
        // offered, then hands the same modal to the standard Ok answer to close it.
        ModalWatch watch({ [&](QWidget* modal) {
            windowVisibleUnderBox = first.window->isVisible();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                buttons = box->standardButtons();
            ModalWatch::button(QMessageBox::Ok)(modal);
        } });
        // The disclaimer is modal, so by the time Form_Load returns it has been shown and
        // answered.
        first.window->Form_Load();
        // Exactly one modal: the sample exists, so no Open dialog follows the disclaimer.
        QCOMPARE(watch.seen().size(), std::size_t(1));
        const ModalWatch::Seen& box = watch.seen().front();
        QCOMPARE(box.className, QStringLiteral("QMessageBox"));
        QCOMPARE(box.title, formZAMEditor::caption());
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.text, kDisclaimer);
        // Ok must be the only button the disclaimer offers.
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QVERIFY2(!windowVisibleUnderBox, "the disclaimer comes before the window is shown");
    // Once the disclaimer is dismissed, loading carries on and lists all eight sample games.
    QCOMPARE(first.list("lstGames").count(), int(kSampleTitles.size()));

    // A second window on its own folder and its own copy of the sample, showing that the flag
    // belongs to the user and not to a folder.
    QTemporaryDir secondDir;
    QVERIFY(writeFile(secondDir.filePath(QStringLiteral("codelist.inf")), sampleDatabase()));
    formZAMEditor second(secondDir.path());
    ModalWatch watch;
    second.Form_Load();
    QVERIFY2(watch.seen().empty(), "the same user sees the disclaimer once");
    // List wraps the lstGames view found in the second window, so it can be counted like the lists
    // of Editor.
    QCOMPARE(List(child<QAbstractItemView>(&second, "lstGames")).count(), int(kSampleTitles.size()));
}

void BrowseWindowTest::databasePathReplacesCodelist_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("the named file is loaded") << true;
    QTest::newRow("a missing named file offers the open dialog") << false;
}

// A path given before start-up (the command line's) is loaded instead of codelist.inf.
void BrowseWindowTest::databasePathReplacesCodelist()
{
    // In the rows with fileExists false, other.inf is never written, so the given path names a
    // missing file.
    QFETCH(bool, fileExists);

    Editor editor(sampleDatabase(), false);
    const QString other = editor.dir.filePath(QStringLiteral("other.inf"));
    if (fileExists)
        QVERIFY(writeFile(other, crlfLines({ "#Other Game#SLES-11111", "\"Other Cheat", "80010000 0001" })));
    // Must be set before Form_Load, because the load reads the path at that moment.
    editor.window->setDatabasePath(other);

    // An empty file choice means the dialog is cancelled if it comes up.
    ModalWatch watch({ ModalWatch::file(QString()) });
    editor.window->Form_Load();

    // Only the one game from other.inf is listed, and it becomes the current path.
    if (fileExists) {
        QVERIFY(watch.seen().empty());
        QCOMPARE(editor.list("lstGames").texts(), QStringList { QStringLiteral("Other Game") });
        QCOMPARE(editor.window->currentPath(), other);
    } else {
        // A missing named file does not lead to loading something else: the Open dialog comes up
        // once, and after it is cancelled nothing is listed and no path is current.
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen().front().title, QStringLiteral("Open Cheat Database"));
        QCOMPARE(editor.list("lstGames").count(), 0);
        QVERIFY(editor.window->currentPath().isEmpty());
    }
}

void BrowseWindowTest::missingOrEmptyDatabaseOffersTheOpenDialog_data()
{
    QTest::addColumn<bool>("fileExists");
    // Rows: an empty choice cancels; other.inf holds the sample, so picking it lists 8 games;
    // blank.inf is empty, so picking it lists nothing.
    QTest::addColumn<QString>("choice"); // the file picked in the dialog, "" to cancel
    QTest::addColumn<int>("games");

    QTest::newRow("missing, cancelled") << false << "" << 0;
    QTest::newRow("empty, cancelled") << true << "" << 0;
    QTest::newRow("missing, another file chosen") << false << "other.inf" << 8;
    QTest::newRow("empty, an empty file chosen") << true << "blank.inf" << 0;
}

void BrowseWindowTest::missingOrEmptyDatabaseOffersTheOpenDialog()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, choice);
    QFETCH(int, games);

    // With a null database, the file is written only in the rows where fileExists is true, and
    // then with no bytes. That tells a missing codelist.inf apart from an empty one.
    Editor editor(QByteArray(), false);
    if (fileExists)
        QVERIFY(writeFile(editor.path(), QByteArray()));
    QVERIFY(writeFile(editor.dir.filePath(QStringLiteral("other.inf")), sampleDatabase()));
    QVERIFY(writeFile(editor.dir.filePath(QStringLiteral("blank.inf")), QByteArray()));
    // An empty QString makes ModalWatch::file cancel the dialog.
    const QString chosen = choice.isEmpty() ? QString() : editor.dir.filePath(choice);

    // An empty file is named with the reason before the dialog asks for another.
    std::vector<ModalWatch::Answer> answers { ModalWatch::file(chosen) };
    // The Ok answer goes to the front because the notice about the empty file comes before the
    // dialog, and answers are given to the modals in order.
    if (fileExists)
        answers.insert(answers.begin(), ModalWatch::button(QMessageBox::Ok));
    ModalWatch watch(std::move(answers));
    editor.window->Form_Load();

    // e.g. the "empty, cancelled" row sees the notice and then the dialog, 2 modals in all; the
    // missing rows see only the dialog.
    QCOMPARE(watch.seen().size(), std::size_t(fileExists ? 2 : 1));
    if (fileExists)
        QVERIFY(watch.seen().front().text.contains(QStringLiteral(" is empty (0 bytes)")));
    QCOMPARE(watch.seen().back().className, QStringLiteral("QFileDialog"));
    QCOMPARE(watch.seen().back().title, QStringLiteral("Open Cheat Database"));
    QCOMPARE(editor.list("lstGames").count(), games);
    QCOMPARE(editor.list("lstCheats").count(), 0);
    // When nothing was loaded, the document stays empty and no path is current, even after the
    // dialog.
    if (games == 0) {
        QVERIFY(editor.window->document().flatText().empty());
        QVERIFY(editor.window->currentPath().isEmpty());
    } else {
        QCOMPARE(dbText(editor), sampleDatabase());
        // Canonical paths are compared, so that a temporary folder reached through a symbolic link
        // still matches.
        QCOMPARE(QFileInfo(editor.window->currentPath()).canonicalFilePath(), QFileInfo(chosen).canonicalFilePath());
        // A fresh load checks opGameList3, the option that lists every game (see the "All" row of
        // regionOptionsAndSearch).
        QVERIFY(editor.get<QRadioButton>("opGameList3")->isChecked());
    }
}

void BrowseWindowTest::fileOpenAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<bool>("unsaved");
    // QMessageBox::NoButton marks the rows where no question should be asked.
    QTest::addColumn<int>("reply"); // to the question, when there are unsaved changes
    QTest::addColumn<bool>("chooseFile");

    QTest::newRow("nothing unsaved: no question") << false << int(QMessageBox::NoButton) << true;
    QTest::newRow("nothing unsaved, dialog cancelled") << false << int(QMessageBox::NoButton) << false;
    QTest::newRow("unsaved, Cancel keeps everything") << true << int(QMessageBox::Cancel) << true;
    QTest::newRow("unsaved, Yes saves, then opens") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("unsaved, Yes saves, dialog cancelled") << true << int(QMessageBox::Yes) << false;
    QTest::newRow("unsaved, No discards") << true << int(QMessageBox::No) << true;
    QTest::newRow("unsaved, No, dialog cancelled") << true << int(QMessageBox::No) << false;
}

void BrowseWindowTest::fileOpenAsksAboutUnsavedChanges()
{
    QFETCH(bool, unsaved);
    QFETCH(int, reply);
    QFETCH(bool, chooseFile);

    // Loaded at once, unlike the tests that pass false.
    Editor editor(sampleDatabase());
    // The other file ends with .end, so the whole text can be compared byte for byte after
    // loading.
    const QByteArray other = crlfLines({ "#Other Game#SLES-11111", "\"Other Cheat", "80010000 0001", ".end" });
    const QString otherPath = editor.dir.filePath(QStringLiteral("other.inf"));
    QVERIFY(writeFile(otherPath, other));
    const List games = editor.list("lstGames");
    const List cheats = editor.list("lstCheats");

    // A game is selected before the change, so the rows that do not load can check that the
    // selection survived.
    games.setCurrentRow(0);
    if (unsaved) {
        QVERIFY(selectCheat(editor, QStringLiteral("Infinite Time")));
        // Removing asks for confirmation; Yes lets it go ahead. This watch ends with the if block,
        // before the watch of the real test starts.
        ModalWatch removeWatch({ ModalWatch::button(QMessageBox::Yes) });
        editor.get<QPushButton>("btnRemove")->click();
        QVERIFY(editor.window->isModified());
    }
    const QByteArray textBefore = dbText(editor);
    const QStringList cheatsBefore = cheats.texts();
    QByteArray removed = sampleDatabase();
    // The expected text after saving: the sample without the description, comment and code lines
    // of the removed record.
    removed.replace("\"Infinite Time\r\n.Works in race mode only\r\n80012345 03E7\r\n", "");

    // e.g. unsaved with Cancel: nothing is saved, no dialog, no load. Unsaved with Yes and the
    // dialog cancelled: saved, dialog shown, no load. With nothing unsaved the dialog always comes
    // up.
    const bool saves = unsaved && reply == QMessageBox::Yes;
    const bool dialogShown = !unsaved || reply != QMessageBox::Cancel;
    const bool loads = dialogShown && chooseFile;
    QString dialogDir;
    QStringList dialogFilters;
    std::vector<ModalWatch::Answer> answers;
    // The reply to the save question is queued first, because the question comes before the
    // dialog.
    if (unsaved)
        answers.push_back(ModalWatch::button(QMessageBox::StandardButton(reply)));
    // Captures by reference, so the dialog's folder and filters are stored in the locals above
    // before the file answer closes it.
    answers.push_back([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialogDir = dialog->directory().absolutePath();
            dialogFilters = dialog->nameFilters();
        }
        ModalWatch::file(chooseFile ? otherPath : QString())(modal);
    });
    ModalWatch watch(answers);
    triggerAction(editor.window.get(), "mnuFileOpen");

    std::size_t next = 0;
    if (unsaved) {
        QVERIFY(watch.seen().size() > next);
        const ModalWatch::Seen& question = watch.seen()[next++];
        QCOMPARE(question.text, QStringLiteral("Do you want to save the changes?"));
        QCOMPARE(question.title, formZAMEditor::caption());
        QCOMPARE(question.icon, QMessageBox::Question);
    }
    if (dialogShown) {
        QVERIFY(watch.seen().size() > next);
        QCOMPARE(watch.seen()[next].className, QStringLiteral("QFileDialog"));
        QCOMPARE(watch.seen()[next++].title, QStringLiteral("Open Cheat Database"));
        // The dialog opens in the folder of the current database.
        QCOMPARE(QFileInfo(dialogDir).canonicalFilePath(), QFileInfo(editor.dir.path()).canonicalFilePath());
        QCOMPARE(dialogFilters,
            (QStringList { QStringLiteral("[zam] Database File (*.inf)"), QStringLiteral("All files (*.*)") }));
    }
    QCOMPARE(watch.seen().size(), next);

    // A load replaces the text exactly, empties the cheat list, returns to the option that lists
    // all games and counts as not modified, whatever reply came before.
    if (loads) {
        QCOMPARE(dbText(editor), other);
        QCOMPARE(QFileInfo(editor.window->currentPath()).canonicalFilePath(), QFileInfo(otherPath).canonicalFilePath());
        QCOMPARE(games.texts(), QStringList { QStringLiteral("Other Game") });
        QCOMPARE(cheats.count(), 0);
        QVERIFY(editor.get<QRadioButton>("opGameList3")->isChecked());
        QVERIFY(!editor.window->isModified());
    } else {
        // Without a load, Yes has still saved, so the document equals the file written. Otherwise
        // the text stays as it was, and e.g. No followed by a cancelled dialog keeps the changes
        // and the modified flag.
        QCOMPARE(dbText(editor), saves ? removed : textBefore);
        QCOMPARE(editor.window->currentPath(), editor.path());
        QCOMPARE(games.currentRow(), 0);
        QCOMPARE(cheats.texts(), cheatsBefore);
        QCOMPARE(editor.window->isModified(), unsaved && !saves);
    }
    // The file on disk changes only when the question was answered Yes.
    QCOMPARE(readFile(editor.path()), saves ? removed : sampleDatabase());
}

void BrowseWindowTest::everyByteValueSurvivesBrowsing()
{
    // Byte b sits at index b, from 0 to 255.
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    // Bytes 10 and 13 are present but never as the pair CR LF, so the whole array stays inside one
    // line of the database.
    QVERIFY(!every.contains("\r\n"));
    QByteArray everyButHash = every;
    // Index 35 holds '#'. Without it the bytes can form a title or id, where a hash would split
    // the header.
    everyButHash.remove(int('#'), 1);

    // Every kind of line carries all bytes: a remark, headers, a description, a comment, '&' and
    // '$' lines, a bare line, a joker line starting with byte 0xA7 and N, and bytes after .end
    // with no final CR LF.
    const QByteArray file = crlfLines({
                                ";" + every,
                                "#" + everyButHash + "#SLUS-00001",
                                "\"" + every,
                                "." + every,
                                "80010000 0001",
                                "&Values " + every,
                                "$01 " + every,
                                "#Plain Title#" + everyButHash,
                                every,
                                "\xA7"
                                "N " + every,
                                "D0010000 ????",
                                "#\xC0\xE9\x80\x9F Title#SCES-00003",
                                "\"" + everyButHash + " again",
                                ".end",
                            })
        + every;

    // Loaded at once; everything below only browses, so the text must come out exactly as written.
    Editor editor(file);
    const List games = editor.list("lstGames");
    const List cheats = editor.list("lstCheats");
    QCOMPARE(games.count(), 3);
    // zam::toBytes turns the listed title back into bytes, which must equal everyButHash, so no
    // byte was lost or changed on the way into the list.
    QCOMPARE(QByteArray::fromStdString(zam::toBytes(games.text(0))), everyButHash);
    QCOMPARE(QByteArray::fromStdString(zam::toBytes(editor.list("lstIDs").text(1))), everyButHash);
    // The third header's high bytes must be shown as exactly these four characters.
    QCOMPARE(games.text(2), QString::fromUtf16(u"\u00C0\u00E9\u20AC\u0178 Title"));

    // Game 0 lists the '"' and '&' records, game 1 only its joker line (the bare line of every
    // byte is not a cheat), and game 2 its one description.
    const QList<QList<QByteArray>> expectedCheats = {
        { every, "Values " + every },
        { every },
        { everyButHash + " again" },
    };
    for (int g = 0; g < games.count(); ++g) {
        games.setCurrentRow(g);
        QCOMPARE(cheats.count(), int(expectedCheats[g].size()));
        for (int c = 0; c < cheats.count(); ++c) {
            QCOMPARE(QByteArray::fromStdString(zam::toBytes(cheats.text(c))), expectedCheats[g][c]);
            cheats.setCurrentRow(c);
            // A filled description shows that the editor found the record again in the text from
            // the listed name.
            QVERIFY2(!editor.get<QLineEdit>("txtDescription")->text().isEmpty(), "the cheat is found again");
        }
    }
    // Includes the bytes after .end and the remark line: browsing wrote nothing.
    QCOMPARE(dbText(editor), file);
    QVERIFY(!editor.window->isModified());
}

// ---------------------------------------------------------------------------------------------
// Game list

void BrowseWindowTest::gameListLineScan_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    // The last header has no CR LF after it and is still listed.
    QTest::newRow("last header without CR LF")
        << crlfLines({ "#First#SLUS-00001", "\"A", "80010000 0001" }) + "#Second#SLUS-00002"
        << QStringList { QStringLiteral("First"), QStringLiteral("Second") }
        << QStringList { QStringLiteral("SLUS-00001"), QStringLiteral("SLUS-00002") };
    // With one hash the rest of the line is the title and the id is empty.
    QTest::newRow("header without second hash")
        << crlfLines({ "#Lonely Game", "\"L", "80010000 0001", "#Other#SLES-00002", "\"O", "80010000 0002" })
        << QStringList { QStringLiteral("Lonely Game"), QStringLiteral("Other") }
        << QStringList { QStringLiteral(""), QStringLiteral("SLES-00002") };
    // Remarks and a blank line before the first header list nothing; a hash after the start of a
    // line is no header.
    QTest::newRow("remark lines before the first header")
        << crlfLines({ ";Remark", "; #Not a game", "", "#Game#SLUS-00001", "\"A" })
        << QStringList { QStringLiteral("Game") } << QStringList { QStringLiteral("SLUS-00001") };
    QTest::newRow("end line") << crlfLines({ "#Game#SLUS-00001", "\"A", ".end" })
                              << QStringList { QStringLiteral("Game") } << QStringList { QStringLiteral("SLUS-00001") };
    // The end line is recognised in capitals as well.
    QTest::newRow("end line in capitals")
        << crlfLines({ "#Game#SLUS-00001", "\"A", ".END" }) << QStringList { QStringLiteral("Game") }
        << QStringList { QStringLiteral("SLUS-00001") };
    // Blanks are kept in both the title and the id.
    QTest::newRow("nothing trimmed") << crlfLines({ "# Spaced Title #SLUS-00001 ", "\"A" })
                                     << QStringList { QStringLiteral(" Spaced Title ") }
                                     << QStringList { QStringLiteral("SLUS-00001 ") };
    // Only the first two hashes split a header, e.g. "#A#B#C" gives title "A" and id "B#C".
    QTest::newRow("third hash stays in the id") << crlfLines({ "#A#B#C", "\"A" }) << QStringList { QStringLiteral("A") }
                                                << QStringList { QStringLiteral("B#C") };
    QTest::newRow("hash inside a line starts no game")
        << crlfLines({ "#Game#SLUS-00001", "\"Cheat #2#SLUS-00002", ".#comment" })
        << QStringList { QStringLiteral("Game") } << QStringList { QStringLiteral("SLUS-00001") };
    // A single header with no line break at all is still one game.
    QTest::newRow("no CR LF at all") << QByteArray("#Game#SLUS-00001") << QStringList { QStringLiteral("Game") }
                                     << QStringList { QStringLiteral("SLUS-00001") };
}

void BrowseWindowTest::gameListLineScan()
{
    QFETCH(QByteArray, database);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);

    Editor editor(database);
    const List games = editor.list("lstGames");
    const List idList = editor.list("lstIDs");
    QCOMPARE(games.texts(), titles);
    QCOMPARE(idList.texts(), ids);
    // lstIDs runs parallel to lstGames, one id per row, and stays hidden.
    QVERIFY(idList->isHidden());
    QCOMPARE(games->toolTip(), gamesListed(titles.size()));
    // Loading selects no game.
    QCOMPARE(games.currentRow(), -1);

    for (int row = 0; row < games.count(); ++row) {
        // e.g. "First\nSLUS-00001"; for "Lonely Game", whose id is empty, the tooltip is the title
        // alone.
        const QString tip = ids[row].isEmpty() ? titles[row] : titles[row] + QLatin1Char('\n') + ids[row];
        QCOMPARE(games.toolTip(row), tip);
    }

    // Selecting never puts a header into the text.
    for (int row = 0; row < games.count(); ++row) {
        games.setCurrentRow(row);
        QCOMPARE(editor.get<QLineEdit>("txtGameName")->text(), titles[row]);
        QCOMPARE(editor.get<QLineEdit>("txtID")->text(), ids[row]);
    }
    // Selecting every game changed no byte and set no modified flag.
    QCOMPARE(dbText(editor), database);
    QVERIFY(!editor.window->isModified());
    QCOMPARE(games.count(), int(titles.size()));
}

void BrowseWindowTest::regionOptionsAndSearch_data()
{
    QTest::addColumn<QStringList>("steps"); // "option:N", "find:text" (button) or "enter:text"
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<int>("checkedOption"); // -1: none

    const QStringList& t = kSampleTitles;
    // NTSC first and then All shows that All undoes an earlier region.
    QTest::newRow("All") << QStringList { QStringLiteral("option:0"), QStringLiteral("option:3") } << t
                         << QStringLiteral("8 games listed") << 3;
    QTest::newRow("NTSC") << QStringList { QStringLiteral("option:0") } << QStringList { t[0], t[3], t[6] }
                          << QStringLiteral("3 of 8 games listed") << 0;
    QTest::newRow("PAL") << QStringList { QStringLiteral("option:1") } << QStringList { t[1], t[5], t[7] }
                         << QStringLiteral("3 of 8 games listed") << 1;
    QTest::newRow("JAP leaves out SLPM") << QStringList { QStringLiteral("option:2") } << QStringList { t[2] }
                                         << QStringLiteral("1 of 8 games listed") << 2;
    // The Find button ignores letter case and matches the id: "slus" finds rows 0 and 6 but not
    // the SCUS id of row 3.
    QTest::newRow("search slus finds the ids")
        << QStringList { QStringLiteral("find:slus") } << QStringList { t[0], t[6] }
        << QStringLiteral("2 of 8 games listed") << -1;
    QTest::newRow("search finds a title piece") << QStringList { QStringLiteral("find:RACER") } << QStringList { t[7] }
                                                << QStringLiteral("1 of 8 games listed") << -1;
    // "#" matches every game. A search that lists all games uses the plain "8 games listed" form,
    // not "8 of 8".
    QTest::newRow("search matching every game")
        << QStringList { QStringLiteral("find:#") } << t << QStringLiteral("8 games listed") << -1;
    QTest::newRow("search matching nothing")
        << QStringList { QStringLiteral("find:zzz") } << QStringList {} << QStringLiteral("0 of 8 games listed") << -1;
    // Return in the search box runs the same search as the button: "es-" matches the SLES and SCES
    // ids of rows 1, 5 and 7.
    QTest::newRow("Enter runs the search")
        << QStringList { QStringLiteral("enter:es-") } << QStringList { t[1], t[5], t[7] }
        << QStringLiteral("3 of 8 games listed") << -1;
    // A region option replaces an earlier search: after "zzz" lists nothing, JAP lists row 2
    // alone.
    QTest::newRow("region after a search") << QStringList { QStringLiteral("find:zzz"), QStringLiteral("option:2") }
                                           << QStringList { t[2] } << QStringLiteral("1 of 8 games listed") << 2;
    QTest::newRow("All after a search") << QStringList { QStringLiteral("find:slus"), QStringLiteral("option:3") } << t
                                        << QStringLiteral("8 games listed") << 3;
}

void BrowseWindowTest::regionOptionsAndSearch()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, titles);
    QFETCH(QString, tooltip);
    QFETCH(int, checkedOption);

    // Loaded at once, with every game listed.
    Editor editor(sampleDatabase());
    const List games = editor.list("lstGames");
    auto* find = editor.get<QLineEdit>("txtFind");
    // A selected game with a shown cheat, which every listing clears.
    games.setCurrentRow(1);
    // "Max Gold" belongs to row 1, the game selected just above.
    QVERIFY(selectCheat(editor, QStringLiteral("Max Gold")));

    for (const QString& step : steps) {
        // e.g. "option:3" gives kind "option" and arg "3"; section(..., 1) keeps everything after
        // the first colon.
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("option")) {
            // The arg names the button, e.g. "opGameList2" for JAP.
            editor.get<QRadioButton>(QStringLiteral("opGameList%1").arg(arg).toLatin1().constData())->click();
        } else {
            find->setText(arg);
            if (kind == QLatin1String("find"))
                editor.get<QPushButton>("btnFind")->click();
            else
                QTest::keyClick(find, Qt::Key_Return);
        }
    }

    QCOMPARE(games.texts(), titles);
    QCOMPARE(games->toolTip(), tooltip);
    QCOMPARE(editor.list("lstIDs").count(), int(titles.size()));
    // The four options opGameList0 to opGameList3: exactly the expected one is checked, or none
    // after a search (checkedOption -1).
    for (int i = 0; i < 4; ++i)
        QCOMPARE(editor.get<QRadioButton>(QStringLiteral("opGameList%1").arg(i).toLatin1().constData())->isChecked(),
            i == checkedOption);
    // Every listing leaves no game selected, an empty cheat list and a cleared, locked
    // description.
    QCOMPARE(games.currentRow(), -1);
    QCOMPARE(editor.list("lstCheats").count(), 0);
    QVERIFY(editor.get<QLineEdit>("txtDescription")->text().isEmpty());
    QCOMPARE(boxState(editor.get<QLineEdit>("txtDescription")), QStringLiteral("locked"));
    // Listing and searching leave the document text as loaded.
    QCOMPARE(dbText(editor), sampleDatabase());
}

void BrowseWindowTest::incrementalSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");

    // "alpha" matches rows 0 and 2; the first match is chosen.
    QTest::newRow("first entry and a later one match: the first") << "alpha" << 0;
    // Letter case is ignored, and only "alpha two" at row 2 begins with "alpha t".
    QTest::newRow("any letter case") << "ALPHA T" << 2;
    QTest::newRow("a middle entry") << "be" << 1;
    QTest::newRow("only the last entry") << "gam" << 3;
    // Only the start of a title counts, not text inside it.
    QTest::newRow("no title begins with it") << "lpha" << -1;
    // Unlike the Find button, typing searches the titles only, so text after a title's end matches
    // nothing.
    QTest::newRow("the id is not part of a title") << "Beta#" << -1;
}

void BrowseWindowTest::incrementalSearch()
{
    QFETCH(QString, typed);
    QFETCH(int, row);

    const QStringList titles { QStringLiteral("Alpha One"), QStringLiteral("Beta"), QStringLiteral("alpha two"),
        QStringLiteral("Gamma") };
    const QByteArray database = crlfLines({ "#Alpha One#SLUS-00001", "\"A1", "#Beta#SLUS-00002", "\"B1",
        "#alpha two#SLUS-00003", "\"A2", "#Gamma#SLUS-00004", "\"G1" });
    const QStringList firstCheat { QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("A2"),
        QStringLiteral("G1") };
    Editor editor(database);
    const List games = editor.list("lstGames");
    auto* find = editor.get<QLineEdit>("txtFind");
    // Start away from the answer, so that the search has to move.
    games.setCurrentRow(row == 3 ? 1 : 3);

    // Each typed letter runs the search again.
    QTest::keyClicks(find, typed);

    QCOMPARE(find->text(), typed);
    QCOMPARE(games.currentRow(), row);
    // Red for nothing found and blue for a game, in the shade that the palette lets be read.
    const QColor colour = find->palette().color(QPalette::Active, QPalette::Text);
    // Only the hue is compared: 0 for red, 240 for blue. That lets the palette change lightness
    // and saturation.
    QCOMPARE(colour.hslHue(), row < 0 ? 0 : 240);
    if (row < 0) {
        QVERIFY(!games.hasSelection());
    } else {
        // A game found by typing fills the fields and the cheat list as a click does.
        QCOMPARE(editor.get<QLineEdit>("txtGameName")->text(), titles[row]);
        QCOMPARE(editor.list("lstCheats").texts(), QStringList { firstCheat[row] });
    }
    QCOMPARE(games.count(), 4);
}

// Each letter typed searches on from the last answer; a deleted letter or a rebuilt list must
// search from the top again.
void BrowseWindowTest::incrementalSearchFollowsEditsAndListings()
{
    // Rows 0 to 2 have SLES ids, rows 3 and 4 SLUS ids.
    Editor editor(crlfLines({ "#Alpha One#SLES-00001", "#Beta#SLES-00002", "#alpha two#SLES-00003", "#Gamma#SLUS-00004",
        "#Alpha Three#SLUS-00005" }));
    const List games = editor.list("lstGames");
    auto* find = editor.get<QLineEdit>("txtFind");

    QTest::keyClicks(find, QStringLiteral("alpha t"));
    // "alpha t" finds "alpha two", row 2.
    QCOMPARE(games.currentRow(), 2);
    QTest::keyClicks(find, QStringLiteral("x"));
    // "alpha tx" matches nothing and clears the selection.
    QCOMPARE(games.currentRow(), -1);
    QTest::keyClick(find, Qt::Key_Backspace);
    QTest::keyClick(find, Qt::Key_Backspace);
    // Two Backspaces leave "alpha ", which searches from the top again and finds row 0, not row 2
    // or 4.
    QCOMPARE(games.currentRow(), 0);
    QTest::keyClicks(find, QStringLiteral("th"));
    // "alpha th" goes on past row 0 to "Alpha Three" at row 4.
    QCOMPARE(games.currentRow(), 4);

    // The NTSC games only: "Alpha Three" is now the second and last row.
    editor.get<QRadioButton>("opGameList0")->click();
    // "alpha thr" is looked up in the rebuilt list of Gamma and Alpha Three, not at the old row 4.
    QTest::keyClicks(find, QStringLiteral("r"));
    QCOMPARE(games.currentText(), QStringLiteral("Alpha Three"));
    QCOMPARE(games.currentRow(), 1);
}

void BrowseWindowTest::searchBoxKeysMoveTheSelection_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedRow");

    // Up from row 0 clears the selection rather than staying put.
    QTest::newRow("Up from the first clears") << 0 << int(Qt::Key_Up) << -1;
    QTest::newRow("Up with none stays none") << -1 << int(Qt::Key_Up) << -1;
    QTest::newRow("Down from none selects the first") << -1 << int(Qt::Key_Down) << 0;
    QTest::newRow("Down at the last changes nothing") << 7 << int(Qt::Key_Down) << 7;
    QTest::newRow("Down moves one") << 2 << int(Qt::Key_Down) << 3;
    // The Page keys move one row, like the arrow keys.
    QTest::newRow("Page Down moves one") << 2 << int(Qt::Key_PageDown) << 3;
    QTest::newRow("Page Up moves one") << 2 << int(Qt::Key_PageUp) << 1;
    QTest::newRow("Up moves one") << 5 << int(Qt::Key_Up) << 4;
}

void BrowseWindowTest::searchBoxKeysMoveTheSelection()
{
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(int, expectedRow);

    Editor editor(sampleDatabase());
    const List games = editor.list("lstGames");
    const List cheats = editor.list("lstCheats");
    auto* description = editor.get<QLineEdit>("txtDescription");
    // -1 clears the selection for the rows that start with none.
    games.setCurrentRow(startRow);
    // With a game, its first cheat is shown, so the description has text that a move must clear.
    if (startRow >= 0)
        cheats.setCurrentRow(0);
    const QString shownBefore = description->text();

    // Keys go to the search box, not to the list.
    QTest::keyClick(editor.get<QLineEdit>("txtFind"), Qt::Key(key));

    QCOMPARE(games.currentRow(), expectedRow);
    if (expectedRow == startRow) {
        // Nothing was clicked: the shown cheat stays.
        QCOMPARE(description->text(), shownBefore);
    } else if (expectedRow >= 0) {
        // A move selects the new game as a click would: its cheats are listed and no cheat is
        // shown yet.
        QCOMPARE(editor.get<QLineEdit>("txtGameName")->text(), kSampleTitles[expectedRow]);
        QVERIFY(cheats.count() > 0);
        QVERIFY(description->text().isEmpty());
    } else {
        // Leaving the list with Up also locks the cheat fields.
        QVERIFY(!games.hasSelection());
        QVERIFY(description->text().isEmpty());
        QCOMPARE(boxState(description), QStringLiteral("locked"));
    }
}

// The Edit menu of a right click acts on the game under the pointer: Delete Game from it must
// never take the game that was selected before.
void BrowseWindowTest::rightClickSelectsTheGamePointedAt()
{
    Editor editor(sampleDatabase());
    const List games = editor.list("lstGames");
    auto* editMenu = editor.get<QMenu>("mnuEdit");
    auto* title = editor.get<QLineEdit>("txtGameName");
    // Row 2 with its cheat "Start Level" shown.
    games.setCurrentRow(2);
    QVERIFY(selectCheat(editor, QStringLiteral("Start Level")));

    // On the selected game the cheat shown stays.
    QTest::mouseClick(games->viewport(), Qt::RightButton, {}, games.itemRect(2).center());
    // The menu is hidden again, so that the next click reaches the list.
    QVERIFY2(editMenu->isVisible(), "the right click pops up the Edit menu");
    editMenu->hide();
    QCOMPARE(editor.get<QLineEdit>("txtDescription")->text(), QStringLiteral("Start Level"));

    const QPoint onAnother = games.itemRect(5).center();
    // Row 5 must lie inside the viewport, or the click would miss it.
    QVERIFY(games->viewport()->rect().contains(onAnother));
    QTest::mouseClick(games->viewport(), Qt::RightButton, {}, onAnother);
    QVERIFY(editMenu->isVisible());
    // The right click selects row 5 as a left click would: its title and its only cheat are shown.
    QCOMPARE(games.currentRow(), 5);
    QVERIFY(games->selectionModel()->isSelected(games->model()->index(5, 0)));
    QCOMPARE(title->text(), kSampleTitles[5]);
    QCOMPARE(editor.list("lstCheats").texts(), QStringList { QStringLiteral("All Boards") });

    // Delete Game chosen in that menu asks about and deletes the game pointed at.
    auto* deleteGame = editor.window->findChild<QAction*>(QStringLiteral("mnuEditDelete"));
    // The action must exist, or the menu cannot be clicked on it.
    QVERIFY(deleteGame);
    // Yes confirms the deletion.
    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
    QTest::mouseClick(editMenu, Qt::LeftButton, {}, editMenu->actionGeometry(deleteGame).center());
    // QTRY_COMPARE processes events until the confirmation has been seen, since the menu click may
    // trigger the action only once events are handled.
    QTRY_COMPARE(watch.seen().size(), std::size_t(1));
    // The question names row 5's header as title#id, proving that the game pointed at, not row 2,
    // is deleted.
    QCOMPARE(
        watch.seen()[0].text, QStringLiteral("Do you want to delete '%1#%2'?").arg(kSampleTitles[5], kSampleIds[5]));
    QStringList left = kSampleTitles;
    left.removeAt(5);
    // The remaining list is the sample without row 5.
    QCOMPARE(games.texts(), left);
}

// ---------------------------------------------------------------------------------------------
// Cheat list and fields

void BrowseWindowTest::sampleGameListsItsCheatsLocked_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cheats");

    // Each row is named after the game it checks.
    QTest::newRow(qPrintable(kSampleTitles[0]))
        << 0
        << QStringList { QStringLiteral("Infinite Time"), QStringLiteral("Select Kart"), QStringLiteral("Kart Names"),
               QStringLiteral("Super Boost") };
    QTest::newRow(qPrintable(kSampleTitles[1]))
        << 1
        << QStringList { QStringLiteral("Max Gold"), QStringLiteral("Weapons\\Sword of Ages"),
               QStringLiteral("Skip Battles") };
    QTest::newRow(qPrintable(kSampleTitles[2]))
        << 2 << QStringList { QStringLiteral("Infinite Food"), QStringLiteral("Start Level") };
    QTest::newRow(qPrintable(kSampleTitles[3]))
        << 3 << QStringList { QStringLiteral("Infinite Shields"), QStringLiteral("Unlock All Missions") };
    QTest::newRow(qPrintable(kSampleTitles[4]))
        << 4 << QStringList { QStringLiteral("Infinite Energy"), QStringLiteral("Power Level") };
    QTest::newRow(qPrintable(kSampleTitles[5])) << 5 << QStringList { QStringLiteral("All Boards") };
    QTest::newRow(qPrintable(kSampleTitles[6]))
        << 6 << QStringList { QStringLiteral("Infinite Ammo"), QStringLiteral("Save Anywhere") };
    QTest::newRow(qPrintable(kSampleTitles[7])) << 7 << QStringList { QStringLiteral("Always First Place") };
}

void BrowseWindowTest::sampleGameListsItsCheatsLocked()
{
    QFETCH(int, row);
    QFETCH(QStringList, cheats);

    Editor editor(sampleDatabase());
    const List games = editor.list("lstGames");
    // A cheat of another game is shown first, so that the fields have something to clear.
    games.setCurrentRow(row == 0 ? 1 : 0);
    // The first cheat of that other game fills the fields.
    editor.list("lstCheats").setCurrentRow(0);

    games.setCurrentRow(row);

    const List cheatList = editor.list("lstCheats");
    QCOMPARE(cheatList.texts(), cheats);
    QCOMPARE(cheatList->toolTip(), cheatsListed(cheats.size()));
    // A new game shows no cheat yet.
    QCOMPARE(cheatList.currentRow(), -1);
    for (int i = 0; i < cheatList.count(); ++i)
        QCOMPARE(cheatList.toolTip(i), cheats[i]);

    auto* title = editor.get<QLineEdit>("txtGameName");
    auto* id = editor.get<QLineEdit>("txtID");
    QCOMPARE(title->text(), kSampleTitles[row]);
    QCOMPARE(id->text(), kSampleIds[row]);
    // The title and id are filled but locked while browsing.
    QCOMPARE(boxState(title), QStringLiteral("locked"));
    QCOMPARE(boxState(id), QStringLiteral("locked"));
    for (const char* name : { "txtDescription", "txtComments" }) {
        auto* box = editor.get<QLineEdit>(name);
        QVERIFY2(box->text().isEmpty(), name);
        QCOMPARE(boxState(box), QStringLiteral("locked"));
    }
    auto* codes = editor.get<QPlainTextEdit>("txtCodes");
    QVERIFY(codes->toPlainText().isEmpty());
    QCOMPARE(boxState(codes), QStringLiteral("locked"));
    auto* extensions = editor.get<QPlainTextEdit>("txtExtensions");
    QVERIFY(extensions->toPlainText().isEmpty());
    // Only the base colour is checked for the extension box.
    QCOMPARE(baseOf(extensions), lockedBase());
    QVERIFY(!editor.get<QCheckBox>("chkExtensions")->isChecked());
    QVERIFY(!editor.get<QCheckBox>("chkJoker")->isChecked());
    // With no cheat shown, the joker box and its two options are unchecked and disabled.
    QVERIFY(!editor.get<QCheckBox>("chkJoker")->isEnabled());
    for (const char* name : { "optJoker0", "optJoker1" }) {
        QVERIFY2(!editor.get<QRadioButton>(name)->isChecked(), name);
        QVERIFY2(!editor.get<QRadioButton>(name)->isEnabled(), name);
    }
    // Update needs a cheat, while Remove works with only a game selected; Add keeps its browsing
    // label "&Add", not the "&Save" of adding mode.
    QVERIFY(!editor.get<QPushButton>("btnUpdate")->isEnabled());
    QVERIFY(editor.get<QPushButton>("btnRemove")->isEnabled());
    QCOMPARE(editor.get<QPushButton>("btnAdd")->text(), QStringLiteral("&Add"));
}

void BrowseWindowTest::cheatListBounds_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cheats");
    QTest::addColumn<QStringList>("shown"); // the description each one shows when selected, "" if not found

    // ";\"Not a cheat" is a remark, not a cheat, while a '&' line is one; the '$' line under it
    // adds no row.
    QTest::newRow("remark lines are not cheats")
        << crlfLines({ "#G#SLUS-00001", ";Remark", "\"A", "80010000 0001", ";\"Not a cheat", "&B", "$01 One" }) << 0
        << QStringList { QStringLiteral("A"), QStringLiteral("B") }
        << QStringList { QStringLiteral("A"), QStringLiteral("B") };
    // The decoder compares trimmed lines, so neither record is found again.
    QTest::newRow("plain keeps its blanks, joker is trimmed")
        << crlfLines({ "#G#SLUS-00001", "\"  Spaced  ", "80010000 0001",
               "\xA7"
               "N   Joker  ",
               "D0010000 ????" })
        << 0 << QStringList { QStringLiteral("  Spaced  "), QStringLiteral("Joker") }
        << QStringList { QStringLiteral(""), QStringLiteral("") };
    // The end line closes the last game: "Ghost" after it is not listed.
    QTest::newRow("end line ends the last block")
        << crlfLines({ "#G#SLUS-00001", "\"A", "80010000 0001", ".END", "\"Ghost", "80010000 0002" }) << 0
        << QStringList { QStringLiteral("A") } << QStringList { QStringLiteral("A") };
    // A final description without CR LF is listed and found.
    QTest::newRow("final line without CR LF") << crlfLines({ "#G#SLUS-00001", "\"A", "80010000 0001" }) + "\"Partial"
                                              << 0 << QStringList { QStringLiteral("A"), QStringLiteral("Partial") }
                                              << QStringList { QStringLiteral("A"), QStringLiteral("Partial") };
    // A header with one hash still lists only the descriptions up to the next header.
    QTest::newRow("header without second hash lists its own block")
        << crlfLines({ "#First#SLUS-00001", "\"A", "#Lonely", "\"L1", "\"L2", "#Last#SLES-00003", "\"Z" }) << 1
        << QStringList { QStringLiteral("L1"), QStringLiteral("L2") }
        << QStringList { QStringLiteral("L1"), QStringLiteral("L2") };
    // "#Racer#SLUS-000012" begins with the wanted header and must not be taken for it.
    QTest::newRow("game found by its whole header, not a longer one")
        << crlfLines({ "#Racer#SLUS-000012", "\"Wrong", "#Racer#SLUS-00001", "\"Right" }) << 1
        << QStringList { QStringLiteral("Right") } << QStringList { QStringLiteral("Right") };
    // The same header inside a description line must not be taken for the game.
    QTest::newRow("game found by its whole header, not inside a line")
        << crlfLines({ "#Other#SLES-00001", "\"See #Racer#SLUS-00001", "#Racer#SLUS-00001", "\"Right" }) << 1
        << QStringList { QStringLiteral("Right") } << QStringList { QStringLiteral("Right") };
    // A block with no description lines lists nothing, and the tooltip reads "0 cheats listed".
    QTest::newRow("block without description lines")
        << crlfLines({ "#G#SLUS-00001", "80010000 0001", ".comment", "#H#SLUS-00002", "\"X" }) << 0 << QStringList {}
        << QStringList {};
    QTest::newRow("hash inside a description")
        << crlfLines({ "#G#SLUS-00001", "\"Cheat #2", "80010000 0001" }) << 0
        << QStringList { QStringLiteral("Cheat #2") } << QStringList { QStringLiteral("Cheat #2") };
}

void BrowseWindowTest::cheatListBounds()
{
    QFETCH(QByteArray, database);
    QFETCH(int, row);
    QFETCH(QStringList, cheats);
    QFETCH(QStringList, shown);

    Editor editor(database);
    // Selecting the game lists its cheats.
    editor.list("lstGames").setCurrentRow(row);
    const List cheatList = editor.list("lstCheats");
    auto* description = editor.get<QLineEdit>("txtDescription");
    QCOMPARE(cheatList.texts(), cheats);
    QCOMPARE(cheatList->toolTip(), cheatsListed(cheats.size()));
    for (int i = 0; i < cheatList.count(); ++i) {
        cheatList.setCurrentRow(i);
        // The shown description is either the found record or, for the rows of blanks and jokers,
        // empty.
        QCOMPARE(description->text(), shown[i]);
        // Found or not, the game is there: its fields are filled and the cheat fields editable.
        QVERIFY(!editor.get<QLineEdit>("txtGameName")->text().isEmpty());
        QCOMPARE(boxState(description), QStringLiteral("editable"));
        QVERIFY(editor.get<QPushButton>("btnUpdate")->isEnabled());
    }
    // Selecting every cheat leaves the text as it was loaded.
    QCOMPARE(dbText(editor), database);
    QVERIFY(!editor.window->isModified());
}

void BrowseWindowTest::selectingCheatFillsFields_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cheat");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<QString>("kind"); // plain, only, normal joker, reversed joker

    const QByteArray sample = sampleDatabase();
    const QStringList& t = kSampleTitles;
    const QStringList& i = kSampleIds;
    // Every code or extension line ends with "\n" in the boxes.
    QTest::newRow("plain with comment") << sample << 0 << "Infinite Time" << t[0] << i[0] << "Works in race mode only"
                                        << "80012345 03E7\n"
                                        << ""
                                        << "plain";
    // '?' in the codes marks wild cards, and the range line goes to the extension box.
    QTest::newRow("plain with wild cards and a range")
        << sample << 0 << "Select Kart" << t[0] << i[0] << "Choose the kart on the select screen"
        << "800A1234 00??\n"
        << "?00-0F\n"
        << "plain";
    // A list of extensions only: its '$' lines fill the extension box and the codes and comment
    // stay empty.
    QTest::newRow("list of code extensions") << sample << 0 << "Kart Names" << t[0] << i[0] << ""
                                             << ""
                                             << "$00 Red Comet\n$01 Blue Bolt\n$02 Green Goblin\n"
                                             << "only";
    // A joker shows its own line and the code line that follows it in the codes box.
    QTest::newRow("normal joker") << sample << 0 << "Super Boost" << t[0] << i[0] << "Hold the chosen buttons to boost"
                                  << "D0054321 ????\n80065432 0100\n"
                                  << ""
                                  << "normal joker";
    // A remark inside a record is skipped, and the comment and code around it still fill the
    // fields.
    QTest::newRow("remark inside a record") << sample << 1 << "Weapons\\Sword of Ages" << t[1] << i[1] << "Slot one"
                                            << "300B1000 0007\n"
                                            << ""
                                            << "plain";
    QTest::newRow("reversed joker") << sample << 1 << "Skip Battles" << t[1] << i[1] << ""
                                    << "D10C2000 ????\n800C2002 0000\n"
                                    << ""
                                    << "reversed joker";
    QTest::newRow("value lines") << sample << 2 << "Start Level" << t[2] << i[2] << ""
                                 << "300D0000 00??\n"
                                 << "$01 Level one\n$10 Level sixteen\n$63 Level ninety-nine\n"
                                 << "plain";
    QTest::newRow("range and value lines") << sample << 4 << "Power Level" << t[4] << i[4] << ""
                                           << "80112224 ????\n"
                                           << "?0000-270F\n$03E8 Low\n$2710 High\n"
                                           << "plain";
    QTest::newRow("last record before the end line") << sample << 7 << "Always First Place" << t[7] << i[7] << ""
                                                     << "30140000 0001\n"
                                                     << ""
                                                     << "plain";
    // A record runs from its '"' line to the next one. The code line before "Mixed" belongs to
    // "Other", the later '.' line "Second" wins, ";remark" is skipped, and the '$' and '?' lines
    // are kept in file order.
    QTest::newRow("lines in any order, the later comment")
        << crlfLines({ "#Mixed#SLUS-00001", "\"Other", ".Not this", "80000000 0001", "\"Mixed", "$01 One",
               "80010000 00??", ".First", ";remark", ".Second", "?00-01", "\"Next", ".Nor this" })
        << 0 << "Mixed"
        << "Mixed"
        << "SLUS-00001"
        << "Second"
        << "80010000 00??\n"
        << "$01 One\n?00-01\n"
        << "plain";
    // Characters such as * ? # [ in a description are matched as plain text.
    QTest::newRow("description with wild-card characters")
        << crlfLines({ "#G#SLUS-00001", "\"Max *?#[ Stuff", "80010000 0001" }) << 0 << "Max *?#[ Stuff"
        << "G"
        << "SLUS-00001"
        << ""
        << "80010000 0001\n"
        << ""
        << "plain";
    // A game without an id shows an empty id; its comment comes from the '.' line.
    QTest::newRow("game without an id") << crlfLines({ "#Lonely", "\"Only One", ".c", "80010000 0001" }) << 0
                                        << "Only One"
                                        << "Lonely"
                                        << ""
                                        << "c"
                                        << "80010000 0001\n"
                                        << ""
                                        << "plain";
}

void BrowseWindowTest::selectingCheatFillsFields()
{
    QFETCH(QByteArray, database);
    QFETCH(int, row);
    QFETCH(QString, cheat);
    QFETCH(QString, title);
    QFETCH(QString, id);
    QFETCH(QString, comment);
    QFETCH(QString, codes);
    QFETCH(QString, extensions);
    QFETCH(QString, kind);

    Editor editor(database);
    editor.list("lstGames").setCurrentRow(row);
    // The row must exist in the listed cheats, or the test stops here.
    QVERIFY(selectCheat(editor, cheat));

    auto* titleBox = editor.get<QLineEdit>("txtGameName");
    auto* idBox = editor.get<QLineEdit>("txtID");
    auto* descriptionBox = editor.get<QLineEdit>("txtDescription");
    auto* commentBox = editor.get<QLineEdit>("txtComments");
    auto* codesBox = editor.get<QPlainTextEdit>("txtCodes");
    auto* extensionsBox = editor.get<QPlainTextEdit>("txtExtensions");
    auto* only = editor.get<QCheckBox>("chkExtensions");
    auto* joker = editor.get<QCheckBox>("chkJoker");
    auto* normal = editor.get<QRadioButton>("optJoker0");
    auto* reversed = editor.get<QRadioButton>("optJoker1");

    QCOMPARE(titleBox->text(), title);
    QCOMPARE(idBox->text(), id);
    QCOMPARE(descriptionBox->text(), cheat);
    QCOMPARE(commentBox->text(), comment);
    QCOMPARE(codesBox->toPlainText(), codes);
    QCOMPARE(extensionsBox->toPlainText(), extensions);

    // Showing a cheat unlocks its fields but keeps the title and id locked.
    QCOMPARE(boxState(titleBox), QStringLiteral("locked"));
    QCOMPARE(boxState(idBox), QStringLiteral("locked"));
    QCOMPARE(boxState(descriptionBox), QStringLiteral("editable"));
    QVERIFY(editor.get<QPushButton>("btnUpdate")->isEnabled());
    QVERIFY(editor.get<QPushButton>("btnRemove")->isEnabled());
    // Selecting a cheat is browsing, not adding: Add keeps its label.
    QCOMPARE(editor.get<QPushButton>("btnAdd")->text(), QStringLiteral("&Add"));

    const bool isOnly = kind == QLatin1String("only");
    // "normal joker" and "reversed joker" both end in "joker".
    const bool isJoker = kind.endsWith(QLatin1String("joker"));
    QCOMPARE(only->isChecked(), isOnly);
    // A joker cannot also be an extension list, so each check box disables the other.
    QCOMPARE(only->isEnabled(), !isJoker);
    QCOMPARE(joker->isChecked(), isJoker);
    QCOMPARE(joker->isEnabled(), !isOnly);
    QCOMPARE(normal->isChecked(), kind == QLatin1String("normal joker"));
    QCOMPARE(reversed->isChecked(), kind == QLatin1String("reversed joker"));
    QCOMPARE(normal->isEnabled(), isJoker);
    QCOMPARE(reversed->isEnabled(), isJoker);
    // An extension list has no codes or comment, so both boxes are locked.
    QCOMPARE(boxState(codesBox), isOnly ? QStringLiteral("locked") : QStringLiteral("editable"));
    QCOMPARE(boxState(commentBox), isOnly ? QStringLiteral("locked") : QStringLiteral("editable"));
    // A list of code extensions is edited in the extension box; a plain cheat uses it only for
    // wild cards, a joker never.
    const bool extensionsEditable = isOnly || (!isJoker && codes.contains(QLatin1Char('?')));
    QCOMPARE(boxState(extensionsBox), extensionsEditable ? QStringLiteral("editable") : QStringLiteral("locked"));

    // Showing a cheat writes nothing back.
    QCOMPARE(dbText(editor), database);
}

void BrowseWindowTest::browsingSampleLeavesTextUnchanged()
{
    Editor editor(sampleDatabase());
    const List games = editor.list("lstGames");
    const List cheats = editor.list("lstCheats");
    // Every cheat of every game is selected, then the games again backwards, so that no order of
    // selection changes the text.
    for (int g = 0; g < games.count(); ++g) {
        games.setCurrentRow(g);
        for (int c = 0; c < cheats.count(); ++c)
            cheats.setCurrentRow(c);
    }
    for (int g = games.count() - 1; g >= 0; --g)
        games.setCurrentRow(g);
    QCOMPARE(dbText(editor), sampleDatabase());
    QVERIFY(!editor.window->isModified());
}

void BrowseWindowTest::cheatWithoutGameLeavesFieldsLocked()
{
    Editor editor(sampleDatabase());
    const List games = editor.list("lstGames");
    const List cheats = editor.list("lstCheats");
    games.setCurrentRow(0);
    // Up from the first row clears the game selection but leaves its cheat list.
    QTest::keyClick(editor.get<QLineEdit>("txtFind"), Qt::Key_Up);
    QCOMPARE(games.currentRow(), -1);
    QVERIFY2(cheats.count() > 1, "clearing the game selection leaves the cheat list standing");

    // A cheat is selected while no game is.
    cheats.setCurrentRow(1);

    // Without a game, none of the fields fill or unlock, and Update stays off.
    for (const char* name : { "txtGameName", "txtID", "txtDescription", "txtComments" }) {
        auto* box = editor.get<QLineEdit>(name);
        QVERIFY2(box->text().isEmpty(), name);
        QCOMPARE(boxState(box), QStringLiteral("locked"));
    }
    QVERIFY(editor.get<QPlainTextEdit>("txtCodes")->toPlainText().isEmpty());
    QCOMPARE(boxState(editor.get<QPlainTextEdit>("txtCodes")), QStringLiteral("locked"));
    QVERIFY(!editor.get<QPushButton>("btnUpdate")->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Entry controls

void BrowseWindowTest::codeAndIdKeyFilters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("how"); // type, paste or set
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");

    // The codes box accepts hex digits, space and '?', and makes a to f capitals; g, '-', '.' and
    // characters above 126 are dropped.
    QTest::newRow("codes: g") << "txtCodes"
                              << "type"
                              << "g"
                              << "";
    QTest::newRow("codes: a") << "txtCodes"
                              << "type"
                              << "a"
                              << "A";
    QTest::newRow("codes: ?") << "txtCodes"
                              << "type"
                              << "?"
                              << "?";
    QTest::newRow("codes: -") << "txtCodes"
                              << "type"
                              << "-"
                              << "";
    QTest::newRow("codes: .") << "txtCodes"
                              << "type"
                              << "."
                              << "";
    QTest::newRow("codes: above 126") << "txtCodes"
                                      << "type" << QString(QChar(0xE9)) << "";
    QTest::newRow("codes: a whole code") << "txtCodes"
                                         << "type"
                                         << "8001a2b3 00ff"
                                         << "8001A2B3 00FF";
    // z, x and y are dropped and the space is kept: "80z1 xy" becomes "801 ".
    QTest::newRow("codes: letters past F") << "txtCodes"
                                           << "type"
                                           << "80z1 xy"
                                           << "801 ";
    // Pasting skips the key filter, so small letters stay as pasted.
    QTest::newRow("codes: pasted small letters stay") << "txtCodes"
                                                      << "paste"
                                                      << "8001a2b3 00ff"
                                                      << "8001a2b3 00ff";
    // The id box turns typed letters into capitals and drops nothing.
    QTest::newRow("id: slus") << "txtID"
                              << "type"
                              << "slus"
                              << "SLUS";
    QTest::newRow("id: nothing discarded") << "txtID"
                                           << "type"
                                           << "slus-01234 x.;"
                                           << "SLUS-01234 X.;";
    // Unlike the codes box, the id box also uppercases pasted text and text set by code.
    QTest::newRow("id: pasted") << "txtID"
                                << "paste"
                                << "scus-00001"
                                << "SCUS-00001";
    QTest::newRow("id: set from code") << "txtID"
                                       << "set"
                                       << "sles-00002"
                                       << "SLES-00002";
}

void BrowseWindowTest::codeAndIdKeyFilters()
{
    QFETCH(QString, box);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, shown);

    Editor editor(sampleDatabase());
    // Adding mode enables every box; if that failed, the rest would only test locked boxes.
    startNewEntry(editor);
    if (QTest::currentTestFailed())
        return;

    auto* codes = editor.get<QPlainTextEdit>("txtCodes");
    auto* id = editor.get<QLineEdit>("txtID");
    const bool isCodes = box == QLatin1String("txtCodes");
    if (how == QLatin1String("type")) {
        // The cast gives the conditional operator one common type.
        typeText(isCodes ? static_cast<QWidget*>(codes) : id, input);
    } else if (how == QLatin1String("paste")) {
        QApplication::clipboard()->setText(input);
        // Confirms the clipboard holds the text, so that a clipboard that refuses it fails here
        // rather than as a wrong box text.
        QCOMPARE(QApplication::clipboard()->text(), input);
        if (isCodes)
            codes->paste();
        else
            id->paste();
    } else {
        id->setText(input);
    }
    QCOMPARE(isCodes ? codes->toPlainText() : id->text(), shown);
}

void BrowseWindowTest::onlySwitchesToExtensionList()
{
    Editor editor(sampleDatabase());
    startNewEntry(editor);
    if (QTest::currentTestFailed())
        return;
    auto* only = editor.get<QCheckBox>("chkExtensions");
    auto* joker = editor.get<QCheckBox>("chkJoker");
    auto* codes = editor.get<QPlainTextEdit>("txtCodes");
    auto* comments = editor.get<QLineEdit>("txtComments");
    auto* extensions = editor.get<QPlainTextEdit>("txtExtensions");
    // A plain cheat with wild cards, so the extension box starts out editable.
    codes->setPlainText(QStringLiteral("800A1234 00??"));
    extensions->setPlainText(QStringLiteral("?00-0F"));
    comments->setText(QStringLiteral("Keep me"));
    QCOMPARE(boxState(extensions), QStringLiteral("editable"));

    only->click();

    QVERIFY(only->isChecked());
    QVERIFY(!joker->isChecked());
    QVERIFY(!joker->isEnabled());
    // Checking the box empties and locks the codes and locks the comment, while keeping the
    // comment's text; it also rules out a joker.
    QVERIFY(codes->toPlainText().isEmpty());
    QCOMPARE(boxState(codes), QStringLiteral("locked"));
    QCOMPARE(comments->text(), QStringLiteral("Keep me"));
    QCOMPARE(boxState(comments), QStringLiteral("locked"));
    // Emptying the codes took their wild cards away.
    QCOMPARE(boxState(extensions), QStringLiteral("locked"));
    QCOMPARE(extensions->toPlainText(), QStringLiteral("?00-0F"));

    // Unchecking unlocks the codes and comment. The extension box stays locked because the emptied
    // codes have no '?' left, and its text is kept throughout.
    only->click();

    QVERIFY(!only->isChecked());
    QVERIFY(joker->isEnabled());
    QCOMPARE(boxState(codes), QStringLiteral("editable"));
    QCOMPARE(boxState(comments), QStringLiteral("editable"));
    QCOMPARE(comments->text(), QStringLiteral("Keep me"));
    QCOMPARE(boxState(extensions), QStringLiteral("locked"));
    QCOMPARE(extensions->toPlainText(), QStringLiteral("?00-0F"));
}

void BrowseWindowTest::jokerSwitchesToJokerCommand()
{
    Editor editor(sampleDatabase());
    startNewEntry(editor);
    if (QTest::currentTestFailed())
        return;
    auto* only = editor.get<QCheckBox>("chkExtensions");
    auto* joker = editor.get<QCheckBox>("chkJoker");
    auto* normal = editor.get<QRadioButton>("optJoker0");
    auto* reversed = editor.get<QRadioButton>("optJoker1");
    auto* codes = editor.get<QPlainTextEdit>("txtCodes");
    auto* extensions = editor.get<QPlainTextEdit>("txtExtensions");
    // The codes hold '?' before the joker is checked, to show that a joker locks the extension box
    // anyway.
    codes->setPlainText(QStringLiteral("D0054321 ??"));
    extensions->setPlainText(QStringLiteral("?00-0F"));
    QVERIFY(!normal->isEnabled() && !reversed->isEnabled());

    joker->click();

    QVERIFY(joker->isChecked());
    // Checking the joker picks the normal option at once and disables the extension-list box.
    QVERIFY(normal->isChecked());
    QVERIFY(!reversed->isChecked());
    QVERIFY(normal->isEnabled() && reversed->isEnabled());
    QVERIFY(!only->isChecked());
    QVERIFY(!only->isEnabled());
    QCOMPARE(boxState(extensions), QStringLiteral("locked"));
    QCOMPARE(extensions->toPlainText(), QStringLiteral("?00-0F"));
    QCOMPARE(boxState(codes), QStringLiteral("editable"));

    codes->moveCursor(QTextCursor::End);
    QTest::keyClicks(codes, QStringLiteral("?"));
    // Another '?' typed into a joker's codes keeps the extension box locked.
    QCOMPARE(codes->toPlainText(), QStringLiteral("D0054321 ???"));
    QCOMPARE(boxState(extensions), QStringLiteral("locked"));

    reversed->click();
    QVERIFY(reversed->isChecked());
    QVERIFY(!normal->isChecked());

    // Unchecking clears and disables both options. The extension box unlocks again because the
    // codes still hold '?', and the text put in before is kept.
    joker->click();

    QVERIFY(!joker->isChecked());
    QVERIFY(!normal->isChecked() && !reversed->isChecked());
    QVERIFY(!normal->isEnabled() && !reversed->isEnabled());
    QVERIFY(only->isEnabled());
    QCOMPARE(boxState(extensions), QStringLiteral("editable"));
    QCOMPARE(extensions->toPlainText(), QStringLiteral("?00-0F"));
}

void BrowseWindowTest::wildCardTogglesExtensionBox()
{
    Editor editor(sampleDatabase());
    startNewEntry(editor);
    if (QTest::currentTestFailed())
        return;
    auto* codes = editor.get<QPlainTextEdit>("txtCodes");
    auto* extensions = editor.get<QPlainTextEdit>("txtExtensions");

    QTest::keyClicks(codes, QStringLiteral("80012345 00"));
    // No '?' yet, so there is nothing for the extension box to describe.
    QCOMPARE(boxState(extensions), QStringLiteral("locked"));

    QTest::keyClicks(codes, QStringLiteral("?"));
    QCOMPARE(boxState(extensions), QStringLiteral("editable"));
    extensions->setPlainText(QStringLiteral("$01 One"));

    // Deleting the only '?' locks the box again but leaves its text.
    QTest::keyClick(codes, Qt::Key_Backspace);
    QCOMPARE(codes->toPlainText(), QStringLiteral("80012345 00"));
    QCOMPARE(boxState(extensions), QStringLiteral("locked"));
    QCOMPARE(extensions->toPlainText(), QStringLiteral("$01 One"));
}

void BrowseWindowTest::focusSelectsWholeText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("selectsAll");

    // Line edits select their whole text on gaining focus; the plain text boxes of codes and
    // extensions do not.
    QTest::newRow("txtFind") << "txtFind" << true;
    QTest::newRow("txtGameName") << "txtGameName" << true;
    QTest::newRow("txtID") << "txtID" << true;
    QTest::newRow("txtDescription") << "txtDescription" << true;
    QTest::newRow("txtComments") << "txtComments" << true;
    QTest::newRow("txtCodes") << "txtCodes" << false;
    QTest::newRow("txtExtensions") << "txtExtensions" << false;
}

void BrowseWindowTest::focusSelectsWholeText()
{
    QFETCH(QString, box);
    QFETCH(bool, selectsAll);

    Editor editor(sampleDatabase());
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    startNewEntry(editor);
    if (QTest::currentTestFailed())
        return;
    editor.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("800A1234 00??"));
    editor.get<QPlainTextEdit>("txtExtensions")->setPlainText(QStringLiteral("?00-0F"));
    for (const char* name : { "txtFind", "txtGameName", "txtID", "txtDescription", "txtComments" })
        editor.get<QLineEdit>(name)->setText(QStringLiteral("ABC DEF"));

    // Focus is put elsewhere first, so the target gains it afresh.
    editor.get<QPushButton>("btnFind")->setFocus(Qt::OtherFocusReason);
    QWidget* target = editor.get<QWidget>(box.toLatin1().constData());
    QVERIFY(target->isEnabled());
    target->setFocus(Qt::OtherFocusReason);
    QVERIFY(target->hasFocus());

    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        QCOMPARE(line->selectedText(), selectsAll ? line->text() : QString());
    } else {
        auto* plain = qobject_cast<QPlainTextEdit*>(target);
        QVERIFY(plain);
        QCOMPARE(plain->textCursor().hasSelection(), selectsAll);
    }
}

void BrowseWindowTest::focusOnListKeepsNewEntry_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("gameRow"); // selected before the new entry is started, -1: none

    // Game 2 is selected first, so that its cheats are listed with none selected.
    QTest::newRow("game list, no game selected") << "lstGames" << -1;
    QTest::newRow("cheat list, no cheat selected") << "lstCheats" << 2;
}

// Tabbing through the window into a list without a selection must not select its first entry:
// that would run the click handler and wipe the entry being typed.
void BrowseWindowTest::focusOnListKeepsNewEntry()
{
    QFETCH(QString, list);
    QFETCH(int, gameRow);

    Editor editor(sampleDatabase());
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    // -1 leaves no game selected.
    editor.list("lstGames").setCurrentRow(gameRow);
    startNewEntry(editor);
    if (QTest::currentTestFailed())
        return;
    auto* description = editor.get<QLineEdit>("txtDescription");
    description->setText(QStringLiteral("New Cheat"));
    const List target = editor.list(list.toLatin1().constData());
    // The list must hold entries, or there would be no first entry to avoid selecting.
    QVERIFY(target.count() > 0);

    // The focus reason is the one a Tab key gives.
    target->setFocus(Qt::TabFocusReason);

    QVERIFY(target->hasFocus());
    // Neither list changed its selection, so the typed description survives and Add still reads
    // "&Save", the adding mode.
    QCOMPARE(target.currentRow(), -1);
    QCOMPARE(editor.list("lstGames").currentRow(), gameRow);
    QCOMPARE(description->text(), QStringLiteral("New Cheat"));
    QCOMPARE(editor.get<QPushButton>("btnAdd")->text(), QStringLiteral("&Save"));
}

// The moc file included below is needed because BrowseWindowTest declares Q_OBJECT inside this
// .cpp file.
ZAM_UI_TEST_MAIN(BrowseWindowTest)

#include "BrowseWindowTest.moc"
