// The code box's reading under it: the words for every code type, following what is typed, the
// warnings that Add and Update tell in the status line, and the fix of an odd 16-bit write.
#include "UiTestSupport.h"
#include "codes/CodeWarnings.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace zamtest;

namespace {

// One game with two cheats: "Max HP" holds a 16-bit write at the odd address 0x801A98E7, which
// enables Fix, and "Plain" holds only an even-address write. Tests compare flatText with these
// exact bytes to show nothing was written.
const QByteArray kDatabase = QByteArrayLiteral("#Hero Quest#SLUS-00001\r\n"
                                               "\"Max HP\r\n"
                                               "80012344 0001\r\n"
                                               "801A98E7 0258\r\n"
                                               "\"Plain\r\n"
                                               "80012344 0001\r\n"
                                               ".end\r\n");

// Looks up the editor's widgets by object name once, so each test reads them as fields. The status
// line is the label named lblCredits.
struct Ui {
    // The raw pointers come from the Editor, so a Ui is only used while that Editor is alive.
    explicit Ui(const Editor& e)
        : lstGames(e.list("lstGames"))
        , lstCheats(e.list("lstCheats"))
        , txtDescription(e.get<QLineEdit>("txtDescription"))
        , txtCodes(e.get<QPlainTextEdit>("txtCodes"))
        , txtCodeMeaning(e.get<QPlainTextEdit>("txtCodeMeaning"))
        , btnFixCode(e.get<QPushButton>("btnFixCode"))
        , btnAdd(e.get<QPushButton>("btnAdd"))
        , btnUpdate(e.get<QPushButton>("btnUpdate"))
        , status(e.get<QLabel>("lblCredits"))
    {
    }

    // Selects whatever row find returns for the text, then checks the shown row. The result is
    // true only when that row has exactly this text, so a name that is not listed fails the
    // caller's QVERIFY.
    static bool pick(const List& list, const char* text)
    {
        list.setCurrentRow(list.find(QLatin1String(text)));
        return list.currentText() == QLatin1String(text);
    }
    // The && stops at a game that is not found, so the cheat is looked up only after its game is
    // the current row.
    bool select(const char* game, const char* cheat) const { return pick(lstGames, game) && pick(lstCheats, cheat); }
    // The panel with the warning marker written out, whichever one the font can draw.
    QString meaning() const { return txtCodeMeaning->toPlainText().replace(QChar(0x26A0), QStringLiteral("warning:")); }

    List lstGames, lstCheats;
    QLineEdit* txtDescription;
    QPlainTextEdit *txtCodes, *txtCodeMeaning;
    QPushButton *btnFixCode, *btnAdd, *btnUpdate;
    QLabel* status;
};

} // namespace

// Qt Test runs each slot as its own test. A slot ending in _data fills a table first, and the slot
// of the same name then runs once per row.
class CodeMeaningWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyCodeTypeInWords_data();
    void everyCodeTypeInWords();
    void recordKindsAndNoCheat();
    void followsTyping();
    void addAndUpdateTellTheirWarnings();
    void notesAndTheGamesId();
    void fixSplitsAnOddWriteAsOneUndoStep();
    void markedAsUpdateRefuses_data();
    void markedAsUpdateRefuses();
};

// Each row pairs the text typed into Plain's code box with the panel's exact reading. Lines are
// numbered from 1, and an error, warning or note sits indented on the next line.
void CodeMeaningWindowTest::everyCodeTypeInWords_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("meaning");

    // The row name is the tag Qt Test prints when that row fails.
    const auto row = [](const char* name, const char* codes, const char* meaning) {
        QTest::newRow(name) << QString::fromLatin1(codes) << QString::fromLatin1(meaning);
    };
    // The first two digits pick the type and the other six follow 0x80, so 30012345 reads as the
    // address 0x80012345.
    row("30", "30012345 0005", "1: 8-bit write of 0x05 to 0x80012345");
    row("80", "80012344 03E7", "1: 16-bit write of 0x03E7 to 0x80012344");
    // Word operations show four value digits and byte operations two, so the value 0002 reads as
    // 0x02 for types 20 and 21.
    row("10", "10012344 0001", "1: add 0x0001 to the word at 0x80012344");
    row("11", "11012344 0001", "1: subtract 0x0001 from the word at 0x80012344");
    row("20", "20012345 0002", "1: add 0x02 to the byte at 0x80012345");
    row("21", "21012345 0002", "1: subtract 0x02 from the byte at 0x80012345");
    // The conditionals, each guarding a byte write: the type's second digit picks the test.
    const char* const tests[] = { "equals", "does not equal", "is less than", "is greater than" };
    // The second code line, 30012345 0001, is the byte write that each conditional guards.
    const QString guarded = QStringLiteral(", then the next line\n2: 8-bit write of 0x01 to 0x80012345");
    // The loop runs the second digit from 0 to 3. For example, D20A1234 0005 reads "if the word at
    // 0x800A1234 is less than 0x0005", while the E rows test a byte and show 0x05.
    for (int i = 0; i < 4; ++i) {
        const QString digit = QString::number(i);
        const QString test = QLatin1String(tests[i]);
        // addRow's format names these rows D0 to D3 and E0 to E3.
        QTest::addRow("D%d", i) << QLatin1Char('D') + digit + QStringLiteral("0A1234 0005\n30012345 0001")
                                << QStringLiteral("1: if the word at 0x800A1234 ") + test + QStringLiteral(" 0x0005")
                + guarded;
        QTest::addRow("E%d", i) << QLatin1Char('E') + digit + QStringLiteral("0A1235 0005\n30012345 0001")
                                << QStringLiteral("1: if the byte at 0x800A1235 ") + test + QStringLiteral(" 0x05")
                + guarded;
    }
    // The types that later devices added are read, and marked as Update refuses them.
    row("D4", "D4000000 FFFE\n30012345 0001",
        "1: while the buttons 0xFFFE are held, the next line\n"
        "   error: Invalid game shark opcode in 'D4000000FFFE'\n2: 8-bit write of 0x01 to 0x80012345");
    // The error repeats the code with its blank removed: D5000000 0100 appears as 'D50000000100'.
    row("D5", "D5000000 0100",
        "1: the buttons 0x0100 turn all codes on\n   error: Invalid game shark opcode in 'D50000000100'");
    row("D6", "D6000000 0200",
        "1: the buttons 0x0200 turn all codes off\n   error: Invalid game shark opcode in 'D60000000200'");
    row("C0", "C0012344 0005",
        "1: all codes start once the word at 0x80012344 equals 0x0005\n"
        "   error: Invalid game shark opcode in 'C00123440005'");
    row("C1", "C1000000 4000",
        "1: wait 0x4000 before the codes start\n   error: Invalid game shark opcode in 'C10000004000'");
    row("C2 and its target", "C207AF9C 0010\n8009A29C 0000",
        "1: copy 0x0010 bytes from 0x8007AF9C to 0x8009A29C\n"
        "   error: Invalid game shark opcode in 'C207AF9C0010'\n2: the target 0x8009A29C of the copy above");
    // 50000602 0001 reads as six repeats that step the address by 0x02 and the value by 0x0001.
    // The repeated write gets no error.
    row("50 and its write", "50000602 0001\n8003DA7E 0101",
        "1: repeat the next write 6 times, stepping the address by 0x02 and the value by 0x0001\n"
        "2: 16-bit write of 0x0101 to 0x8003DA7E, repeated as the line above says");
    // Type 1F keeps the whole address 0x1F800130 instead of putting 0x80 in front.
    row("1F", "1F800130 0007",
        "1: 16-bit write of 0x0007 to 0x1F800130 in the scratchpad\n"
        "   error: Invalid game shark opcode in '1F8001300007'");
    row("separator", "00000000 0000",
        "1: nothing: the pause between two serial repeaters\n   error: Invalid game shark opcode in '000000000000'");
    // A type no device has is still named by its two digits before the error.
    row("a type no device has", "90012344 0001",
        "1: type 90, which the classic devices do not have\n"
        "   error: Invalid game shark opcode in '900123440001'");
    // Wild-card digits stay in the value as written. A closing sentence is added instead of an
    // error line.
    row("wild cards", "800A1234 00??",
        "1: 16-bit write of 0x00?? to 0x800A1234\nThe \"?\" digits take their values from the code extensions.");
    // Seven address digits fail the shape check, which gives a different message from the opcode
    // error.
    row("not a code line", "8001234 0001",
        "1: not a code line: a code is 8 hex digits, a blank and 4 hex digits\n"
        "   error: The game shark codes should be valid hex codes.");
    // Blank lines keep their numbers. The trailing newline adds no fourth line.
    row("a blank line between codes, and one at the end", "30012345 0001\n\n30012346 0002\n",
        "1: 8-bit write of 0x01 to 0x80012345\n2: blank: left out when the cheat is written\n"
        "3: 8-bit write of 0x02 to 0x80012346");
    row("no codes", "", "No code lines.");
    row("a warning under its line", "30012344 0001\n801A98E7 0258",
        "1: 8-bit write of 0x01 to 0x80012344\n2: 16-bit write of 0x0258 to 0x801A98E7\n"
        "   warning: odd-address - a 16-bit code at an odd address: works in emulators, likely crashes on a console");
    row("numbers of one width", "30000001 0001\n\n\n\n\n\n\n\n\n30000002 0002",
        " 1: 8-bit write of 0x01 to 0x80000001\n"
        " 2: blank: left out when the cheat is written\n 3: blank: left out when the cheat is written\n"
        " 4: blank: left out when the cheat is written\n 5: blank: left out when the cheat is written\n"
        " 6: blank: left out when the cheat is written\n 7: blank: left out when the cheat is written\n"
        " 8: blank: left out when the cheat is written\n 9: blank: left out when the cheat is written\n"
        "10: 8-bit write of 0x02 to 0x80000002");
}

// Every row starts a fresh editor, and the reading is compared right after setPlainText, with no
// other step.
void CodeMeaningWindowTest::everyCodeTypeInWords()
{
    QFETCH(QString, codes);
    QFETCH(QString, meaning);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(ui.select("Hero Quest", "Plain"));
    ui.txtCodes->setPlainText(codes);
    QCOMPARE(ui.meaning(), meaning);
}

// With a game selected and no cheat, the panel is empty.
void CodeMeaningWindowTest::recordKindsAndNoCheat()
{
    Editor e(sampleDatabase());
    Ui ui(e);
    QVERIFY(ui.pick(ui.lstGames, "Turbo Kart Mayhem"));
    QCOMPARE(ui.txtCodeMeaning->toPlainText(), QString());

    // A list of extensions gets a single sentence and no Fix.
    QVERIFY(ui.pick(ui.lstCheats, "Kart Names"));
    QCOMPARE(ui.meaning(), QStringLiteral("A list of code extensions: value and range lines only, no code lines."));
    QVERIFY(!ui.btnFixCode->isEnabled());

    // The joker header comes first. The conditional on the odd address 0x80054321 gets the
    // odd-address warning like a 16-bit write.
    QVERIFY(ui.pick(ui.lstCheats, "Super Boost"));
    QCOMPARE(ui.meaning(),
        QStringLiteral("A joker command (normal); its \"?\" digits take no code extensions.\n"
                       "1: if the word at 0x80054321 equals 0x????, then the next line\n"
                       "   warning: odd-address - a 16-bit code at an odd address: works in emulators, likely "
                       "crashes on a console\n"
                       "2: 16-bit write of 0x0100 to 0x80065432"));
    // Emptying the box keeps the header and reports no code lines.
    ui.txtCodes->clear();
    QCOMPARE(ui.meaning(),
        QStringLiteral("A joker command (normal); its \"?\" digits take no code extensions.\nNo code lines."));
    // Clicking the joker option changes the header at once, so the panel follows the option as
    // well as the text.
    e.get<QAbstractButton>("optJoker1")->click();
    QVERIFY(ui.meaning().startsWith(QStringLiteral("A joker command (reversed)")));

    // Remove empties the fields, and the reading goes with them.
    ModalWatch watch({ ModalWatch::button(QMessageBox::No) });
    e.get<QPushButton>("btnRemove")->click();
    QCOMPARE(ui.txtCodeMeaning->toPlainText(), QString());
}

// The panel is checked between keystrokes, not only after whole texts are set.
void CodeMeaningWindowTest::followsTyping()
{
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(ui.select("Hero Quest", "Plain"));
    QCOMPARE(ui.meaning(), QStringLiteral("1: 16-bit write of 0x0001 to 0x80012344"));

    ui.txtCodes->setFocus();
    ui.txtCodes->moveCursor(QTextCursor::End);
    // Eleven characters are not yet a code, and the lowercase type letter is typed on purpose.
    QTest::keyClicks(ui.txtCodes, QStringLiteral("e0012344 00"));
    QCOMPARE(ui.meaning(),
        QStringLiteral("1: 16-bit write of 0x0001 to 0x80012344\n"
                       "2: not a code line: a code is 8 hex digits, a blank and 4 hex digits\n"
                       "   error: The game shark codes should be valid hex codes."));
    // Completed, e0012344 0005 reads like E0. Being the last line, it is a dangling conditional.
    QTest::keyClicks(ui.txtCodes, QStringLiteral("05"));
    QCOMPARE(ui.meaning(),
        QStringLiteral(
            "1: 16-bit write of 0x0001 to 0x80012344\n"
            "2: if the byte at 0x80012344 equals 0x05, then the next line\n"
            "   warning: dangling-conditional - a conditional as the last line of a cheat, with nothing to guard"));
    // Adding a guarded line clears the dangling warning, and the new 16-bit write at odd
    // 0x80012345 gets its own warning.
    QTest::keyClick(ui.txtCodes, Qt::Key_Return);
    QTest::keyClicks(ui.txtCodes, QStringLiteral("80012345 0001"));
    QCOMPARE(ui.meaning(),
        QStringLiteral("1: 16-bit write of 0x0001 to 0x80012344\n"
                       "2: if the byte at 0x80012344 equals 0x05, then the next line\n"
                       "3: 16-bit write of 0x0001 to 0x80012345\n"
                       "   warning: odd-address - a 16-bit code at an odd address: works in emulators, likely crashes "
                       "on a console"));
    // The guarded line cannot be split: its second byte would be written whatever the test says.
    QVERIFY(!ui.btnFixCode->isEnabled());
}

void CodeMeaningWindowTest::addAndUpdateTellTheirWarnings()
{
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(ui.select("Hero Quest", "Plain"));
    ui.txtCodes->setPlainText(QStringLiteral("80012344 0001\n801A98E7 0258"));
    // The watch holds no answers, and the test later checks that no box opened at all.
    ModalWatch watch;
    ui.btnUpdate->click();
    // The status names the cheat, the warning count, and each rule with its line.
    QCOMPARE(ui.status->text(), QStringLiteral("Updated 'Plain': 1 warning: odd-address on line 2"));

    // Blank lines are left out of what is written, so the lines counted are the written ones.
    ui.btnAdd->click();
    ui.txtDescription->setText(QStringLiteral("Twice Odd"));
    ui.txtCodes->setPlainText(QStringLiteral("\n80012345 0001\n\nD0012345 0001"));
    // The earlier Add click opened a new entry; this click writes it.
    ui.btnAdd->click();
    QCOMPARE(ui.status->text(),
        QStringLiteral("Added 'Twice Odd': 3 warnings: odd-address on line 1, odd-address on line 2, "
                       "dangling-conditional on line 2"));

    // Writing a clean code into Plain afterwards leaves no warning in the status.
    QVERIFY(ui.select("Hero Quest", "Plain"));
    ui.txtCodes->setPlainText(QStringLiteral("80012344 0001"));
    ui.btnUpdate->click();
    QVERIFY2(!ui.status->text().contains(QStringLiteral("warning")), qPrintable(ui.status->text()));
    QVERIFY2(watch.seen().empty(), qPrintable(watch.seen().empty() ? QString() : watch.seen()[0].text));
    // The written cheat has no blank lines and uses CRLF endings.
    QVERIFY(flatText(e).contains("\"Twice Odd\r\n80012345 0001\r\nD0012345 0001\r\n"));
}

// A mirror of main RAM is often meant: a note, not a warning. The id in the ID box is the one a
// line that copies a disc id's digits is compared with.
void CodeMeaningWindowTest::notesAndTheGamesId()
{
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(ui.select("Hero Quest", "Plain"));
    // 0x80200000 lies in the mirror, and the note ends with the rule's own description.
    ui.txtCodes->setPlainText(QStringLiteral("80200000 0001"));
    QVERIFY2(ui.meaning().endsWith(QStringLiteral("\n   note: ram-mirror - ")
                 + QString::fromUtf8(zam::findCodeRule("ram-mirror")->description)),
        qPrintable(ui.meaning()));
    ModalWatch watch;
    ui.btnUpdate->click();
    // Notes are counted apart from warnings in the status.
    QCOMPARE(ui.status->text(), QStringLiteral("Updated 'Plain': 1 note: ram-mirror on line 1"));

    QVERIFY(ui.select("Hero Quest", "Plain"));
    // The line is not flagged while the ID box does not hold matching digits.
    ui.txtCodes->setPlainText(QStringLiteral("01234000 0000"));
    QVERIFY(!ui.meaning().contains(QStringLiteral("id-like-line")));
    e.get<QLineEdit>("txtID")->setText(QStringLiteral("SLUS-01234"));
    // The codes are set again, differing by a trailing newline, after the ID box holds SLUS-01234.
    ui.txtCodes->setPlainText(QStringLiteral("01234000 0000\n"));
    QVERIFY2(ui.meaning().contains(QStringLiteral("warning: id-like-line")), qPrintable(ui.meaning()));
}

void CodeMeaningWindowTest::fixSplitsAnOddWriteAsOneUndoStep()
{
    Editor e(kDatabase);
    Ui ui(e);
    // The undo stack is found by its object name under the window.
    auto* undo = e.window->findChild<QUndoStack*>(QStringLiteral("undoStack"));
    QVERIFY(ui.select("Hero Quest", "Plain"));
    // Plain has no odd 16-bit write, so Fix stays off; Max HP has one.
    QVERIFY(!ui.btnFixCode->isEnabled());
    QVERIFY(ui.select("Hero Quest", "Max HP"));
    QVERIFY(ui.btnFixCode->isEnabled());

    ModalWatch watch;
    ui.btnFixCode->click();
    QVERIFY(watch.seen().empty());
    // 801A98E7 0258 splits into the low byte 0x58 at 0x801A98E7 and the high byte 0x02 at the next
    // address, 0x801A98E8.
    const QByteArray fixed = QByteArrayLiteral("\"Max HP\r\n80012344 0001\r\n301A98E7 0058\r\n301A98E8 0002\r\n");
    QVERIFY2(flatText(e).contains(fixed), flatText(e).constData());
    // The split is a single undo step, named after the cheat.
    QCOMPARE(undo->count(), 1);
    QCOMPARE(undo->undoText(), QStringLiteral("Fix 'Max HP'"));
    // The box shows the text as written back, ending in a newline.
    QCOMPARE(ui.txtCodes->toPlainText(), QStringLiteral("80012344 0001\n301A98E7 0058\n301A98E8 0002\n"));
    QVERIFY(!ui.meaning().contains(QStringLiteral("warning")));
    QVERIFY(!ui.btnFixCode->isEnabled());
    QCOMPARE(ui.status->text(), QStringLiteral("Split 1 odd 16-bit write of 'Max HP' into byte writes"));

    // Undo brings back the file's exact bytes, keeps Max HP selected and turns Fix on again.
    undo->undo();
    QCOMPARE(flatText(e), kDatabase);
    QCOMPARE(ui.lstCheats.currentText(), QStringLiteral("Max HP"));
    QCOMPARE(ui.txtCodes->toPlainText(), QStringLiteral("80012344 0001\n801A98E7 0258\n"));
    QVERIFY(ui.btnFixCode->isEnabled());

    // While adding there is no cheat to write yet: only the box changes.
    ui.btnAdd->click();
    // 80000003 1234 gives 30000003 0034 and 30000004 0012, with no trailing newline because
    // nothing was written.
    ui.txtCodes->setPlainText(QStringLiteral("80000003 1234"));
    ui.btnFixCode->click();
    QCOMPARE(ui.txtCodes->toPlainText(), QStringLiteral("30000003 0034\n30000004 0012"));
    QCOMPARE(flatText(e), kDatabase);
    // No step was pushed, so the index stays where the undo left it.
    QCOMPARE(undo->index(), 0);
}

// Each line follows a good first line, and refused says whether Update must stop at it.
void CodeMeaningWindowTest::markedAsUpdateRefuses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("refused");
    const auto row
        = [](const char* line, bool refused) { QTest::newRow(line) << QString::fromLatin1(line) << refused; };
    // Read in plain words by the panel, refused by Update: the panel must say so.
    row("C009564C 0100", true);
    row("00000000 FFFF", true);
    row("D5000000 0100", true);
    row("1F800130 0007", true);
    // Seven address digits.
    row("8001234 0001", true);
    // Five value digits.
    row("80012344 00011", true);
    // G is not a hex digit.
    row("8001234G 0001", true);
    // A dash stands where the blank should be.
    row("80012344-0001", true);
    row("80012344 0001", false);
    // Update takes digits split by blanks, so the panel must not mark them.
    row("8 0 0 1 2 3 4 4 0 0 0 1", false);
    // A lowercase type letter is accepted too.
    row("e0012344 0001", false);
}

// The panel marks exactly the lines that Update stops at, with the first line of Update's message.
void CodeMeaningWindowTest::markedAsUpdateRefuses()
{
    QFETCH(QString, line);
    QFETCH(bool, refused);
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(ui.select("Hero Quest", "Plain"));
    // A good line first, so that the mark must stand under the line it is about.
    ui.txtCodes->setPlainText(QStringLiteral("80012344 0001\n") + line);
    // The panel's lines are split so the error lines can be found by their prefix.
    const QStringList shown = ui.meaning().split(QLatin1Char('\n'));
    QStringList errors;
    // The seven characters of "error: " are cut off, leaving the message to compare with Update's
    // box.
    for (const QString& text : shown)
        if (text.trimmed().startsWith(QStringLiteral("error: ")))
            errors << text.trimmed().mid(7);
    // A refused line yields exactly one error, and an accepted one yields none.
    QCOMPARE(errors.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY2(shown.indexOf(QStringLiteral("   error: ") + errors[0])
                > shown.indexOf(QRegularExpression(QStringLiteral("^2: .*"))),
            qPrintable(ui.meaning()));

    ModalWatch watch;
    ui.btnUpdate->click();
    // A refused line opens exactly one box, whose first line matches the panel's error.
    QCOMPARE(watch.seen().size(), std::size_t(refused ? 1 : 0));
    if (refused)
        QCOMPARE(watch.seen()[0].text.split(QLatin1Char('\n')).first().trimmed(), errors[0]);
    // The window is marked modified only when Update wrote the cheat.
    QCOMPARE(e.window->isModified(), !refused);
}

ZAM_UI_TEST_MAIN(CodeMeaningWindowTest)
#include "CodeMeaningWindowTest.moc"
