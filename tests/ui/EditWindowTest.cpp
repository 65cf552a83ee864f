// Window tests of the edit commands: entry validation messages, Add in two clicks, Update, Remove,
// Delete Game and the keys of the lists, checked on the lists and on the bytes that Save writes.
#include "UiTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace zamtest;

namespace {

// A remark above every game, then three games and the end line. The first game holds a plain
// cheat, a list of code extensions and a cheat with a comment and a remark line.
const QByteArray kDatabase = QByteArrayLiteral(";Remark above every game\r\n"
                                               "#First Game#SLUS-00001\r\n"
                                               "\"Alpha\r\n"
                                               "80000001 0001\r\n"
                                               "&Levels\r\n"
                                               "$01 One\r\n"
                                               "$02 Two\r\n"
                                               "\"Beta\r\n"
                                               ".Beta comment\r\n"
                                               ";found by hand\r\n"
                                               "80000002 0002\r\n"
                                               "#Middle Game#SLES-00002\r\n"
                                               "\"Gamma\r\n"
                                               "80000003 0003\r\n"
                                               "#Last Game#SLPS-00003\r\n"
                                               "\"Delta\r\n"
                                               "80000004 0004\r\n"
                                               ".end\r\n");

// The header lines and record texts below are cut verbatim out of kDatabase, so that expected
// saved files can be built by replacing or inserting around them; each must occur in kDatabase
// byte for byte, or replaced() stops the run.
const QByteArray kFirstHeader = QByteArrayLiteral("#First Game#SLUS-00001\r\n");
const QByteArray kMiddleHeader = QByteArrayLiteral("#Middle Game#SLES-00002\r\n");
const QByteArray kLastHeader = QByteArrayLiteral("#Last Game#SLPS-00003\r\n");
// kBeta carries Beta's comment line and its remark line, so a test that removes or replaces kBeta
// also checks that those two lines leave together with the record.
const QByteArray kAlpha = QByteArrayLiteral("\"Alpha\r\n80000001 0001\r\n");
const QByteArray kLevels = QByteArrayLiteral("&Levels\r\n$01 One\r\n$02 Two\r\n");
const QByteArray kBeta = QByteArrayLiteral("\"Beta\r\n.Beta comment\r\n;found by hand\r\n80000002 0002\r\n");
const QByteArray kGamma = QByteArrayLiteral("\"Gamma\r\n80000003 0003\r\n");

// Replaces only the first occurrence of before. A missing fixture text ends the run through qFatal
// instead of comparing against unchanged bytes. For example, replaced(kDatabase, kGamma, {})
// leaves the Middle Game header followed directly by the Last Game header.
QByteArray replaced(QByteArray text, const QByteArray& before, const QByteArray& after)
{
    // indexOf returns the first match, so when a text occurs twice only the earlier copy is
    // touched.
    const qsizetype at = text.indexOf(before);
    if (at < 0)
        qFatal("fixture text not found: %s", before.constData());
    // text was taken by value, so the caller's array stays as it was and the edited copy is
    // returned.
    return text.replace(at, before.size(), after);
}

// Puts part right behind anchor. insertedAfter(kDatabase, kFirstHeader, rec) makes rec the first
// record of First Game, which is where Add writes a new cheat.
QByteArray insertedAfter(const QByteArray& text, const QByteArray& anchor, const QByteArray& part)
{
    return replaced(text, anchor, anchor + part);
}

// Puts part right in front of anchor. With kFirstHeader as anchor the new block lands below the
// remark line and above every game, which is where a newly created game is written.
QByteArray insertedBefore(const QByteArray& text, const QByteArray& anchor, const QByteArray& part)
{
    return replaced(text, anchor, part + anchor);
}

// The record kinds as the check boxes and options select them.
enum class Kind { Plain, JokerNormal, JokerReversed, ExtensionList };

// The cheat as fill() types it. codes and extensions hold lines ended by "\n" as a user types
// them, not the CR LF form the file stores.
struct Entry {
    QString description;
    QString comment;
    QString codes;
    QString extensions;
    // Plain unless a test asks for another kind, so five-field brace initialisers always name the
    // kind explicitly.
    Kind kind = Kind::Plain;
};

// The window's controls, found by their names.
struct Ui {
    // Looks each control up by its object name once, right after the Editor is built; the pointers
    // and List wrappers refer to that Editor's window.
    explicit Ui(const Editor& e)
        : lstGames(e.list("lstGames"))
        , lstIDs(e.list("lstIDs"))
        , lstCheats(e.list("lstCheats"))
        , txtGameName(e.get<QLineEdit>("txtGameName"))
        , txtID(e.get<QLineEdit>("txtID"))
        , txtDescription(e.get<QLineEdit>("txtDescription"))
        , txtComments(e.get<QLineEdit>("txtComments"))
        , txtCodes(e.get<QPlainTextEdit>("txtCodes"))
        , txtExtensions(e.get<QPlainTextEdit>("txtExtensions"))
        , chkExtensions(e.get<QCheckBox>("chkExtensions"))
        , chkJoker(e.get<QCheckBox>("chkJoker"))
        , optJoker0(e.get<QRadioButton>("optJoker0"))
        , optJoker1(e.get<QRadioButton>("optJoker1"))
        , btnAdd(e.get<QPushButton>("btnAdd"))
        , btnUpdate(e.get<QPushButton>("btnUpdate"))
        , btnRemove(e.get<QPushButton>("btnRemove"))
        , lblCredits(e.get<QLabel>("lblCredits"))
    {
    }

    // lstGames and lstIDs list the same games row for row; keyOfRow and the count checks in the
    // tests rely on the two staying aligned.
    List lstGames;
    List lstIDs;
    List lstCheats;
    QLineEdit* txtGameName;
    QLineEdit* txtID;
    QLineEdit* txtDescription;
    QLineEdit* txtComments;
    QPlainTextEdit* txtCodes;
    QPlainTextEdit* txtExtensions;
    QCheckBox* chkExtensions;
    QCheckBox* chkJoker;
    QRadioButton* optJoker0;
    QRadioButton* optJoker1;
    QPushButton* btnAdd;
    QPushButton* btnUpdate;
    QPushButton* btnRemove;
    QLabel* lblCredits;
};

// Selects the row with this text as a click would; a row that is already current is left first,
// so that the click handler runs in any case.
bool selectRow(const List& list, const QString& text)
{
    // find gives -1 when no row has this text, and then nothing is clicked.
    const int row = list.find(text);
    if (row < 0)
        return false;
    if (list.currentRow() == row)
        list.setCurrentRow(-1);
    list.setCurrentRow(row);
    // The final check also fails when the window moved or refused the selection in its handler.
    return list.currentRow() == row;
}

// A click on a check box or option the user could reach; false when it is disabled.
bool clickIfEnabled(QAbstractButton* button)
{
    if (!button->isEnabled())
        return false;
    button->click();
    return true;
}

// Sets the cheat fields as a user would: the kind is reset, the codes and extension lines typed
// and the kind chosen through the check boxes and options, whose handlers lock what the kind does
// not use; extension lines can only be typed into an unlocked box. Lines left over from a shown
// cheat are cleared directly, since the box may be locked for the new kind.
bool fill(const Ui& ui, const Entry& entry)
{
    // The kind is reset to Plain first by unchecking Joker and then Extensions. If a checked box
    // is disabled, fill gives up rather than leave a kind the entry did not ask for.
    if (ui.chkJoker->isChecked() && !clickIfEnabled(ui.chkJoker))
        return false;
    if (ui.chkExtensions->isChecked() && !clickIfEnabled(ui.chkExtensions))
        return false;
    // Description and comment are set as given, blanks included, so that trimming by the window
    // can be checked.
    ui.txtDescription->setText(entry.description);
    ui.txtComments->setText(entry.comment);
    // Cleared directly rather than typed over, because the box may already be locked for the kind
    // being set.
    ui.txtExtensions->clear();
    // Types the extension lines only when there are any. It reports false when the box is locked,
    // so that a test fails instead of pushing text into a control the user could not edit.
    auto typeExtensions = [&ui, &entry] {
        if (entry.extensions.isEmpty())
            return true;
        if (!ui.txtExtensions->isEnabled())
            return false;
        ui.txtExtensions->setPlainText(entry.extensions);
        return true;
    };
    // An extension list has no codes of its own: the codes box only serves to unlock the extension
    // box, and checking Extensions then empties it.
    if (entry.kind == Kind::ExtensionList) {
        // The extension box is locked while the codes hold no wild card; a "?" unlocks it, and
        // checking "Only" then empties the codes.
        if (!ui.txtExtensions->isEnabled())
            ui.txtCodes->setPlainText(QStringLiteral("?"));
        // The order matters: the lines are typed while the box is open, then the check box is
        // clicked. The result is false when the box stayed locked even after the "?" or when the
        // check box is disabled.
        return typeExtensions() && clickIfEnabled(ui.chkExtensions);
    }
    // Codes go in before the extension lines, because wild cards in the codes are what unlock the
    // extension box.
    ui.txtCodes->setPlainText(entry.codes);
    if (!typeExtensions())
        return false;
    // Only the joker kinds need further clicks; the box handlers decide what gets locked after
    // each one.
    switch (entry.kind) {
    case Kind::JokerNormal:
        // A normal joker relies on option 0 being chosen by default when the joker box is checked;
        // fill does not click it, so a different default fails here.
        return clickIfEnabled(ui.chkJoker) && ui.optJoker0->isChecked();
    case Kind::JokerReversed:
        // A reversed joker needs option 1 clicked explicitly, and only after the joker box is
        // checked, since the option is disabled before.
        return clickIfEnabled(ui.chkJoker) && clickIfEnabled(ui.optJoker1);
    // Plain cheats need nothing more; ExtensionList has already returned above.
    default:
        return true;
    }
}

// File > Save to the current file; no box may come up.
bool save(const Editor& e)
{
    // A watch with no handlers answers no box, so any box that appears counts against the save.
    // Success needs zero boxes and the modified flag cleared afterwards.
    ModalWatch watch;
    triggerAction(e.window.get(), "mnuFileSave");
    return watch.seen().empty() && !e.window->isModified();
}

// Tests that check QApplication::focusWidget call this first, since focus is only tracked inside
// the active window; the result is false when activation never arrives.
bool activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// The full text of the bad-opcode box, with its lines joined by CR LF. line is the code line as
// the window quotes it: capitals with the blank removed, so "9009c6e4 0000" appears as
// "9009C6E40000".
QString opcodeMessage(const QString& line)
{
    return QStringList { QStringLiteral("Invalid game shark opcode in '") + line + QLatin1Char('\''),
        QStringLiteral("Valid opcodes are:"), QStringLiteral("80 - 16-Bit Constant Write"),
        QStringLiteral("30 - 8-Bit Constant Write"), QStringLiteral("10 - 16-Bit Increment Once"),
        QStringLiteral("11 - 16-Bit Decrement Once"), QStringLiteral("20 - 8-Bit Increment Once"),
        QStringLiteral("21 - 8-Bit Decrement Once"), QStringLiteral("50 - Serial Repeater"),
        QStringLiteral("D0 - 16-Bit If Equal To"), QStringLiteral("D1 - 16-Bit If Not Equal To"),
        QStringLiteral("D2 - 16-Bit If Less Than"), QStringLiteral("D3 - 16-Bit If Greater Than"),
        QStringLiteral("E0 - 8-Bit If Equal To"), QStringLiteral("E1 - 8-Bit If Not Equal To"),
        QStringLiteral("E2 - 8-Bit If Less Than"), QStringLiteral("E3 - 8-Bit If Greater Than") }
        .join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------------------------------------
// The saved text read back: every game block by its key, with the records found by description.

struct SavedGame {
    // Counts the header lines that gave this key, so a game written twice shows as headers > 1
    // instead of being merged silently.
    int headers = 0;
    QList<QByteArray> lines; // the block's lines after its header, without CR LF
};

// Splits at CR LF. A last line without CR LF is skipped, and so are lines before the first header
// (the remark) and after an end line, because current is null there. Keys are headers without
// their '#', e.g. "First Game#SLUS-00001". Two equal headers share one entry, and their lines are
// appended in file order.
std::map<QByteArray, SavedGame> parseGames(const QByteArray& text)
{
    std::map<QByteArray, SavedGame> games;
    SavedGame* current = nullptr;
    qsizetype from = 0;
    // Each pass searches from the byte after the previous CR LF; the loop ends when no CR LF is
    // left.
    for (qsizetype end = text.indexOf("\r\n", from); end >= 0; end = text.indexOf("\r\n", from)) {
        const QByteArray line = text.mid(from, end - from);
        // Skips both bytes of the CR LF, so the next line starts clean.
        from = end + 2;
        if (line.startsWith('#')) {
            current = &games[line.mid(1)];
            ++current->headers;
        } else if (line.toLower() == ".end") {
            current = nullptr;
        } else if (current) {
            current->lines << line;
        }
    }
    return games;
}

// Lines that start a record or a game, i.e. the lines that end the body of the record before them.
bool startsRecord(const QByteArray& line)
{
    return line.startsWith('"') || line.startsWith('&') || line.startsWith('\xA7') || line.startsWith('#');
}

// Matches the four description forms exactly, including the blank after N or R, so a description
// that is only a prefix of another never matches.
bool isDescriptionLine(const QByteArray& line, const QByteArray& description)
{
    return line == '"' + description || line == '&' + description || line == "\xA7N " + description
        || line == "\xA7R " + description;
}

// Descriptions in block order with repeats kept, so a cheat written twice shows twice and fails
// the sorted comparison at the end of the random test.
QList<QByteArray> descriptionsOf(const SavedGame& game)
{
    QList<QByteArray> descriptions;
    for (const QByteArray& line : game.lines) {
        if (line.startsWith('"') || line.startsWith('&'))
            descriptions << line.mid(1);
        else if (line.startsWith("\xA7N ") || line.startsWith("\xA7R "))
            descriptions << line.mid(3);
    }
    return descriptions;
}

// Every record of the block with this description, each as its lines joined with CR LF.
QList<QByteArray> recordsOf(const SavedGame& game, const QByteArray& description)
{
    // Each match takes the description line plus every following line up to the next record start,
    // with CR LF put back. For "Beta" in kDatabase this gives exactly kBeta.
    QList<QByteArray> records;
    for (qsizetype i = 0; i < game.lines.size(); ++i) {
        if (!isDescriptionLine(game.lines[i], description))
            continue;
        QByteArray record = game.lines[i] + "\r\n";
        for (qsizetype j = i + 1; j < game.lines.size() && !startsRecord(game.lines[j]); ++j)
            record += game.lines[j] + "\r\n";
        records << record;
    }
    return records;
}

// ---------------------------------------------------------------------------------------------
// The seeded random edit sequence: what the window should have written, kept alongside it.

// Every record of every game, the untouched ones of the sample included, so that an edit that
// damages a neighbour shows as well as a lost edit or a removed record that came back.
struct Model {
    // std::map keeps descriptions sorted, which the final check relies on when it compares against
    // sorted saved descriptions. One record per description per game matches the window, which
    // asks before writing a second one.
    std::map<QByteArray, std::map<QByteArray, QByteArray>> games; // key, description, record

    // Overwrites silently; the window's Replace question is checked by the caller, not here.
    void write(const QByteArray& key, const QByteArray& description, const QByteArray& record)
    {
        games[key][description] = record;
    }
    // Leaves the game in the model even when its last record goes, as the window keeps the header
    // of an emptied game. A key that is absent is created empty by operator[].
    void remove(const QByteArray& key, const QByteArray& description) { games[key].erase(description); }
    // Only Delete Game drops a key; after this the saved file must no longer hold that block.
    void drop(const QByteArray& key) { games.erase(key); }
};

// The entry to type, paired with the exact bytes its record should have in the saved file.
struct GeneratedEntry {
    Entry entry;
    QByteArray record;
};

// Draws count capital hex digits, each as rng() % 16.
QString hexDigits(std::mt19937& rng, int count)
{
    // Capital letters here, because the stored form is compared byte for byte against what the
    // window writes.
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1Char(digits[rng() % 16]);
    return out;
}

// A code line as the record holds it, and how a user might have typed it: small letters, blanks
// between the pairs.
std::pair<QString, QString> randomCode(std::mt19937& rng, const QString& valueTail)
{
    // Only opcodes from the accepted list in opcodeMessage, so the generated codes always pass
    // validation.
    static const char* const opcodes[] = { "80", "30", "D0", "E1", "50" };
    // Opcode plus six digits gives the eight-character address part.
    const QString address = QLatin1String(opcodes[rng() % 5]) + hexDigits(rng, 6);
    const QString value = hexDigits(rng, 4 - int(valueTail.size())) + valueTail;
    const QString stored = address + QLatin1Char(' ') + value;
    QString typed;
    // One of three typing styles is chosen at random; the window must normalise each of them to
    // the stored form.
    switch (rng() % 3) {
    case 0:
        typed = stored;
        break;
    case 1:
        typed = stored.toLower();
        break;
    default:
        for (qsizetype i = 0; i < 12; i += 2)
            typed += (address + value).mid(i, 2) + QLatin1Char(' ');
        break;
    }
    return { stored, typed };
}

// roll 0–3 gives an extension list; 4–5 a normal joker; 6–7 a reversed joker; 8–10 a plain cheat
// with a wild card and one extension line; 11–19 a plain cheat with no wild cards.
GeneratedEntry randomEntry(std::mt19937& rng, const QString& description)
{
    GeneratedEntry out;
    Entry& entry = out.entry;
    entry.description = description;
    const auto roll = rng() % 20;
    QString codes;
    QString extensions;
    // Plain records start with a double quote; the other kinds replace this marker below.
    QByteArray marker = "\"";
    if (roll < 4) {
        entry.kind = Kind::ExtensionList;
        marker = "&";
        // One to three lines per list.
        const int lines = 1 + int(rng() % 3);
        for (int i = 0; i < lines; ++i) {
            // Each line is '$', one to three hex digits and a numbered name, e.g. "$A3 Name 0".
            const QString line
                = QLatin1Char('$') + hexDigits(rng, 1 + int(rng() % 3)) + QStringLiteral(" Name %1").arg(i);
            // Typed with two leading blanks and "\n", stored bare with CR LF, so the window is
            // expected to trim each line.
            entry.extensions += QStringLiteral("  ") + line + QStringLiteral("\n");
            extensions += line + QStringLiteral("\r\n");
        }
    } else {
        // joker covers rolls 4–7, and wild covers rolls 4–10: jokers also carry a wild card in
        // their first code.
        const bool joker = roll < 8;
        const bool wild = joker || roll < 11;
        if (joker) {
            entry.kind = roll < 6 ? Kind::JokerNormal : Kind::JokerReversed;
            // N marks the normal joker and R the reversed one, each after the 0xA7 byte and before
            // a blank.
            marker = roll < 6 ? "\xA7N " : "\xA7R ";
        }
        // Half the cheats get a comment padded with blanks on both sides; the record stores it
        // trimmed after a dot.
        if (rng() % 2)
            entry.comment = QStringLiteral(" Note %1 ").arg(rng() % 100);
        const int lines = 1 + int(rng() % 2);
        for (int i = 0; i < lines; ++i) {
            const auto [stored, typed] = randomCode(rng, wild && i == 0 ? QStringLiteral("??") : QString());
            codes += stored + QStringLiteral("\r\n");
            // The typed form goes into the entry while the stored form goes into the expected
            // record.
            entry.codes += typed + QStringLiteral("\n");
        }
        // Jokers get no extension line, since the window refuses extensions on a joker. Other wild
        // cheats get one line: either a range "?00-" plus two digits or "$" plus two digits and "
        // Pick".
        if (wild && !joker) {
            const QString line = rng() % 2 ? QStringLiteral("?00-") + hexDigits(rng, 2)
                                           : QLatin1Char('$') + hexDigits(rng, 2) + QStringLiteral(" Pick");
            // Typed between an empty line and a trailing blank; the stored line is bare, so empty
            // lines and padding must be dropped.
            entry.extensions = QStringLiteral("\n ") + line + QStringLiteral(" \n");
            extensions = line + QStringLiteral("\r\n");
        }
    }
    // The record order is marker line, optional comment line, codes, extensions. A normal joker
    // "Moon Jump" with comment " Note 7 " starts "\xA7N Moon Jump\r\n.Note 7\r\n" and is followed
    // by its code lines.
    out.record = marker + description.toLatin1() + "\r\n";
    if (!entry.comment.trimmed().isEmpty())
        out.record += '.' + entry.comment.trimmed().toLatin1() + "\r\n";
    out.record += codes.toLatin1() + extensions.toLatin1();
    return out;
}

// Builds the parseGames key of a listed row from the same row of both lists.
QByteArray keyOfRow(const Ui& ui, int row)
{
    return (ui.lstGames.text(row) + QLatin1Char('#') + ui.lstIDs.text(row)).toLatin1();
}

} // namespace

// Each slot with a _data partner runs once per row added there, and QFETCH reads that row's
// columns.
class EditWindowTest : public QObject {
    Q_OBJECT

private slots:
    void validationShowsMessageAndMovesFocus_data();
    void validationShowsMessageAndMovesFocus();
    void validationKeepsTrimmedTitleWhenLaterStageFails();

    void addFirstClickEntersAddingState_data();
    void addFirstClickEntersAddingState();
    void addSecondClickWritesIntoExistingGame_data();
    void addSecondClickWritesIntoExistingGame();
    void addCreatesNewGameBeforeFirstHeader_data();
    void addCreatesNewGameBeforeFirstHeader();
    void addBackToSelectedGameAfterAnotherGame();
    void addOverAnExistingDescriptionAsks_data();
    void addOverAnExistingDescriptionAsks();
    void addNewGameWithAnIdInUseAsks_data();
    void addNewGameWithAnIdInUseAsks();
    void escapeLeavesTheAddingState_data();
    void escapeLeavesTheAddingState();
    void enterInDescriptionOrCommentPresses_data();
    void enterInDescriptionOrCommentPresses();
    void longTextsAreShownCutAndKeptWhole();
    void insertKeyAddsInTwoPressesAndF5Relists();

    void updateReplacesInPlace_data();
    void updateReplacesInPlace();
    void removeAsksAndCutsRecord_data();
    void removeAsksAndCutsRecord();
    void removeCheatThatCannotBeShown();
    void writtenCheatStaysSelected_data();
    void writtenCheatStaysSelected();

    void deleteGameCutsBlock_data();
    void deleteGameCutsBlock();
    void deleteGameWithoutSelection_data();
    void deleteGameWithoutSelection();
    void deleteGameStoresWorkingCopyFirst();
    void deleteOneOfTwoEqualHeaders();

    void randomEditsSurviveSaveAndReload();
};

// ---------------------------------------------------------------------------------------------
// Validation in the window

void EditWindowTest::validationShowsMessageAndMovesFocus_data()
{
    // title goes into the game box, the next four into the cheat fields, message is the exact box
    // text, and focus is the object name expected to hold focus after the box closes.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<bool>("joker");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // A title of blanks only counts as no title.
    QTest::newRow("blank title") << "   "
                                 << "Desc"
                                 << "80000001 0001"
                                 << "" << false << "You should provide the name of the game."
                                 << "txtGameName";
    QTest::newRow("slash in description") << "First Game"
                                          << "Weapons/Sword"
                                          << "80000001 0001"
                                          << "" << false << "For path in description use \\ instead of / character."
                                          << "txtDescription";
    // The first code line is valid; the second has opcode 90, which is not in the list, and the
    // message quotes it in capitals with the blank removed.
    QTest::newRow("opcode") << "First Game"
                            << "Desc"
                            << "80000001 0001\n9009c6e4 0000"
                            << "" << false << opcodeMessage(QStringLiteral("9009C6E40000")) << "txtCodes";
    // The window rejects this extension for codes that carry two wild cards.
    QTest::newRow("extension size") << "First Game"
                                    << "Desc"
                                    << "8009C6E4 00??"
                                    << "?0-63" << false
                                    << "The code extension '?0-63' does not match with the number of wild cards in "
                                       "the Game Shark code."
                                    << "txtExtensions";
    // The extension box of a joker command is locked: the message opens it, so that the user can
    // clear it.
    QTest::newRow("joker with extensions")
        << "First Game"
        << "Desc"
        << "D0012345 ????"
        << "?0000-FFFF" << true << "You have specified a joker code.\r\nCode extensions are not valid."
        << "txtExtensions";
}

// Each row starts from a fresh editor on kDatabase with First Game selected, in the adding state.
void EditWindowTest::validationShowsMessageAndMovesFocus()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, codes);
    QFETCH(QString, extensions);
    QFETCH(bool, joker);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Editor e(kDatabase);
    Ui ui(e);
    // The window must be active for the focus check at the end.
    QVERIFY(activate(e.window.get()));
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    // The first click only enters the adding state; the second one, further down, runs the checks.
    ui.btnAdd->click();
    ui.txtGameName->setText(title);
    // The joker column maps to JokerNormal so that fill checks the joker box; fill must succeed,
    // or the row would be testing the wrong setup.
    QVERIFY(fill(ui, { description, QString(), codes, extensions, joker ? Kind::JokerNormal : Kind::Plain }));
    // Focus is placed away from every expected field, so the final check proves the message moved
    // it.
    ui.txtComments->setFocus();

    // The single expected box is answered with Ok.
    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
    ui.btnAdd->click();

    // Exactly one box: validation stops at the first failing check.
    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text, message);
    QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Information);
    // The box has given the activation back, as a window manager would.
    QVERIFY(activate(e.window.get()));
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Nothing was written and the adding state stays for the correction.
    QVERIFY(!e.window->isModified());
    // The document text still equals the input byte for byte.
    QCOMPARE(QByteArray::fromStdString(e.window->document().flatText()), kDatabase);
    // The button still reads &Save, so a second click after the correction saves.
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Save"));
    // First Game's cheats are unchanged, in their order.
    QCOMPARE(ui.lstCheats.texts(),
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") }));
}

// Stages before the id check have already trimmed the title and normalised the id when the id
// check refuses; the description, checked later, keeps its blanks.
void EditWindowTest::validationKeepsTrimmedTitleWhenLaterStageFails()
{
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    ui.btnAdd->click();
    ui.txtGameName->setText(QStringLiteral("  Trim Me  "));
    // Four digits after the dash, which the window's id format refuses.
    ui.txtID->setText(QStringLiteral(" slus-0001 "));
    QVERIFY(
        fill(ui, { QStringLiteral("  Desc  "), QString(), QStringLiteral("80000001 0001"), QString(), Kind::Plain }));

    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
    ui.btnAdd->click();

    QCOMPARE(watch.seen().size(), std::size_t(1));
    // Only the start of the message is fixed here; the full text is printed when it differs.
    QVERIFY2(watch.seen()[0].text.startsWith(QStringLiteral("The game id is invalid. It should have the format")),
        qPrintable(watch.seen()[0].text));
    QCOMPARE(ui.txtGameName->text(), QStringLiteral("Trim Me"));
    QCOMPARE(ui.txtID->text(), QStringLiteral("SLUS-0001"));
    // The description stage was not reached.
    QCOMPARE(ui.txtDescription->text(), QStringLiteral("  Desc  "));
}

// ---------------------------------------------------------------------------------------------
// Add

void EditWindowTest::addFirstClickEntersAddingState_data()
{
    // game is the row selected before Add ("" for none); title and id are what Add must place in
    // the game boxes.
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("insertKey");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");

    QTest::newRow("button, cheat shown") << "Middle Game" << false << "Middle Game"
                                         << "SLES-00002";
    QTest::newRow("Insert key, cheat shown") << "Middle Game" << true << "Middle Game"
                                             << "SLES-00002";
    QTest::newRow("button, no game selected") << "" << false << ""
                                              << "";
}

// Checks the adding state that the first Add click or Insert key enters, and that nothing is
// written yet.
void EditWindowTest::addFirstClickEntersAddingState()
{
    QFETCH(QString, game);
    QFETCH(bool, insertKey);
    QFETCH(QString, title);
    QFETCH(QString, id);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(activate(e.window.get()));
    // With a game given, Gamma is shown first, so Add has to clear a cheat that is on screen.
    if (!game.isEmpty()) {
        QVERIFY(selectRow(ui.lstGames, game));
        QVERIFY(selectRow(ui.lstCheats, QStringLiteral("Gamma")));
        QCOMPARE(ui.txtDescription->text(), QStringLiteral("Gamma"));
    }

    // Insert in the cheat list acts like the Add button.
    if (insertKey)
        QTest::keyClick(ui.lstCheats, Qt::Key_Insert);
    else
        ui.btnAdd->click();

    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Save"));
    // The adding state colours the button pure green.
    QCOMPARE(ui.btnAdd->palette().color(QPalette::Button), QColor(0, 255, 0));
    QVERIFY(!ui.btnUpdate->isEnabled());
    QVERIFY(!ui.btnRemove->isEnabled());
    QCOMPARE(ui.txtGameName->text(), title);
    QCOMPARE(ui.txtID->text(), id);
    // Both game boxes and all cheat fields are editable while adding.
    for (QWidget* box : std::initializer_list<QWidget*> {
             ui.txtGameName, ui.txtID, ui.txtDescription, ui.txtComments, ui.txtCodes, ui.chkExtensions, ui.chkJoker })
        QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
    // Every cheat field is emptied and both kind boxes are unchecked, whatever was shown before.
    QVERIFY(ui.txtDescription->text().isEmpty());
    QVERIFY(ui.txtComments->text().isEmpty());
    QVERIFY(ui.txtCodes->toPlainText().isEmpty());
    QVERIFY(!ui.chkExtensions->isChecked() && !ui.chkJoker->isChecked());
    QCOMPARE(ui.lblCredits->text(), QStringLiteral("Adding new cheat"));
    // QTRY waits, since the focus may only move once pending events are processed.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.txtGameName));
    // The first click writes nothing.
    QVERIFY(!e.window->isModified());
}

void EditWindowTest::addSecondClickWritesIntoExistingGame_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("cheats");
    QTest::addColumn<QByteArray>("saved");

    // plain shortens the rows that use Kind::Plain.
    const int plain = int(Kind::Plain);
    // The comment " Note " is stored trimmed as ".Note", and the new cheat becomes the first
    // record of the game.
    QTest::newRow("new cheat goes first")
        << "First Game"
        << "SLUS-00001"
        << "Omega"
        << " Note "
        << "80000009 0009" << QStringLiteral("") << plain
        << QStringList { QStringLiteral("Omega"), QStringLiteral("Alpha"), QStringLiteral("Levels"),
               QStringLiteral("Beta") }
        << insertedAfter(kDatabase, kFirstHeader, "\"Omega\r\n.Note\r\n80000009 0009\r\n");
    // Small letters in the code are stored in capitals; the padded range and the empty line in the
    // extensions are dropped, leaving two clean lines.
    QTest::newRow("wild cards with extensions")
        << "First Game"
        << "SLUS-00001"
        << "Wild"
        << ""
        << "800a1234 00??" << QStringLiteral("  ?00-0F  \n\n$0A Ten") << plain
        << QStringList { QStringLiteral("Wild"), QStringLiteral("Alpha"), QStringLiteral("Levels"),
               QStringLiteral("Beta") }
        << insertedAfter(kDatabase, kFirstHeader, "\"Wild\r\n800A1234 00??\r\n?00-0F\r\n$0A Ten\r\n");
    // A reversed joker is marked R; both code lines are stored in capitals.
    QTest::newRow("joker reversed") << "First Game"
                                    << "SLUS-00001"
                                    << "Joker"
                                    << ""
                                    << "d0000007 ????\n80000008 0001"
                                    << "" << int(Kind::JokerReversed)
                                    << QStringList { QStringLiteral("Joker"), QStringLiteral("Alpha"),
                                           QStringLiteral("Levels"), QStringLiteral("Beta") }
                                    << insertedAfter(kDatabase, kFirstHeader,
                                           "\xA7R Joker\r\nD0000007 ????\r\n80000008 0001\r\n");
    // A list of code extensions has no codes and is marked '&'; its lines are kept as typed,
    // including "$0001".
    QTest::newRow("list of code extensions")
        << "First Game"
        << "SLUS-00001"
        << "Names"
        << ""
        << "" << QStringLiteral("$00 Zero\n$0001 One") << int(Kind::ExtensionList)
        << QStringList { QStringLiteral("Names"), QStringLiteral("Alpha"), QStringLiteral("Levels"),
               QStringLiteral("Beta") }
        << insertedAfter(kDatabase, kFirstHeader, "&Names\r\n$00 Zero\r\n$0001 One\r\n");
    // lstGames keeps its selection while lstCheats shows the game that received the cheat.
    QTest::newRow("another existing game") << "Last Game"
                                           << "slps-00003"
                                           << "Epsilon"
                                           << ""
                                           << "D0000006 0006" << QStringLiteral("") << plain
                                           << QStringList { QStringLiteral("Epsilon"), QStringLiteral("Delta") }
                                           << insertedAfter(kDatabase, kLastHeader, "\"Epsilon\r\nD0000006 0006\r\n");
}

// First Game is always selected, whichever game the title and id name.
void EditWindowTest::addSecondClickWritesIntoExistingGame()
{
    QFETCH(QString, title);
    QFETCH(QString, id);
    QFETCH(QString, description);
    QFETCH(QString, comment);
    QFETCH(QString, codes);
    QFETCH(QString, extensions);
    QFETCH(int, kind);
    QFETCH(QStringList, cheats);
    QFETCH(QByteArray, saved);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    ui.btnAdd->click();
    ui.txtGameName->setText(title);
    ui.txtID->setText(id);
    QVERIFY(fill(ui, { description, comment, codes, extensions, Kind(kind) }));

    // No handlers, so any box makes the QVERIFY2 below fail with that box's text.
    ModalWatch watch;
    ui.btnAdd->click();

    QVERIFY2(watch.seen().empty(), qPrintable(watch.seen().empty() ? QString() : watch.seen()[0].text));
    QCOMPARE(ui.lstCheats.texts(), cheats);
    // The selection stays on First Game even when another game received the cheat.
    QCOMPARE(ui.lstGames.currentText(), QStringLiteral("First Game"));
    QCOMPARE(ui.lstGames.texts(),
        (QStringList { QStringLiteral("First Game"), QStringLiteral("Middle Game"), QStringLiteral("Last Game") }));
    QVERIFY(e.window->isModified());
    // The adding state stays, so that the next click saves again; the list marks what it wrote.
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Save"));
    // The description stays in the box and is current in the list, so the written cheat is marked.
    QCOMPARE(ui.txtDescription->text(), description);
    QCOMPARE(ui.lstCheats.currentText(), description);
    // Save writes to the editor's file, which is read back and compared byte for byte.
    QVERIFY(save(e));
    QCOMPARE(readFile(e.path()), saved);
}

void EditWindowTest::addCreatesNewGameBeforeFirstHeader_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("games");
    QTest::addColumn<QStringList>("firstGameCheats");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QByteArray>("saved");

    // The games expected after the add: the three sample games, then Brand New, which is listed
    // last even though its block is written first.
    const QStringList three { QStringLiteral("First Game"), QStringLiteral("Middle Game"), QStringLiteral("Last Game"),
        QStringLiteral("Brand New") };
    const QStringList firstCheats { QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") };
    // The new block goes before the first header and below the remark line; the tooltip of the
    // game list counts four games.
    QTest::newRow("plain cheat") << kDatabase << "Middle Game"
                                 << "80000010 0010"
                                 << "" << int(Kind::Plain) << three << firstCheats << "4 games listed"
                                 << insertedBefore(kDatabase, kFirstHeader,
                                        "#Brand New#SCES-00042\r\n\"Fresh\r\n80000010 0010\r\n");
    // A joker added as a new game keeps its N marker and its wild card.
    QTest::newRow("joker keeps its kind")
        << kDatabase << "First Game"
        << "D0000010 ??01"
        << "" << int(Kind::JokerNormal) << three << firstCheats << "4 games listed"
        << insertedBefore(kDatabase, kFirstHeader, "#Brand New#SCES-00042\r\n\xA7N Fresh\r\nD0000010 ??01\r\n");
    // An extension list added as a new game keeps its '&' marker and has no code lines.
    QTest::newRow("extension list keeps its kind")
        << kDatabase << "First Game"
        << ""
        << "$7 Seven" << int(Kind::ExtensionList) << three << firstCheats << "4 games listed"
        << insertedBefore(kDatabase, kFirstHeader, "#Brand New#SCES-00042\r\n&Fresh\r\n$7 Seven\r\n");
    // A file with only an end line and nothing selected: the block goes in front of the end line,
    // and the tooltip uses the singular form.
    QTest::newRow("no game yet") << QByteArray(".end\r\n") << ""
                                 << "80000010 0010" << QStringLiteral("") << int(Kind::Plain)
                                 << QStringList { QStringLiteral("Brand New") }
                                 << QStringList { QStringLiteral("Fresh") } << "1 game listed"
                                 << QByteArray("#Brand New#SCES-00042\r\n\"Fresh\r\n80000010 0010\r\n.end\r\n");
}

// The new game is named "Brand New" with id SCES-00042 in every row; the rows differ only in the
// kind and in the starting file.
void EditWindowTest::addCreatesNewGameBeforeFirstHeader()
{
    QFETCH(QByteArray, database);
    QFETCH(QString, selected);
    QFETCH(QString, codes);
    QFETCH(QString, extensions);
    QFETCH(int, kind);
    QFETCH(QStringList, games);
    QFETCH(QStringList, firstGameCheats);
    QFETCH(QString, tooltip);
    QFETCH(QByteArray, saved);

    Editor e(database);
    Ui ui(e);
    if (!selected.isEmpty())
        QVERIFY(selectRow(ui.lstGames, selected));
    ui.btnAdd->click();
    // Blanks around the title and small letters in the id must not reach the file.
    ui.txtGameName->setText(QStringLiteral("  Brand New  "));
    ui.txtID->setText(QStringLiteral("sces-00042"));
    QVERIFY(fill(ui, { QStringLiteral("Fresh"), QString(), codes, extensions, Kind(kind) }));

    ModalWatch watch;
    ui.btnAdd->click();

    QVERIFY2(watch.seen().empty(), qPrintable(watch.seen().empty() ? QString() : watch.seen()[0].text));
    QCOMPARE(ui.lstGames.texts(), games);
    // The id list gains the normalised id in its last row, in step with the game list.
    QCOMPARE(ui.lstIDs.text(ui.lstIDs.count() - 1), QStringLiteral("SCES-00042"));
    QCOMPARE(ui.lstIDs.count(), ui.lstGames.count());
    QCOMPARE(ui.lstGames->toolTip(), tooltip);
    // The first game is listed and the edit area is locked.
    QCOMPARE(ui.lstGames.currentRow(), 0);
    QCOMPARE(ui.lstCheats.texts(), firstGameCheats);
    // Creating a game ends the adding state, unlike an add into an existing game.
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Add"));
    QVERIFY(!ui.txtDescription->isEnabled());
    QVERIFY(!ui.btnUpdate->isEnabled());
    QVERIFY(save(e));
    QCOMPARE(readFile(e.path()), saved);
}

// After a cheat went to another game, lstGames still selects the first game while the working
// copy holds the other one; a second save into the selected game must reach the selected game.
void EditWindowTest::addBackToSelectedGameAfterAnotherGame()
{
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    ui.btnAdd->click();
    // Typing another game's title and id sends the cheat to that game.
    ui.txtGameName->setText(QStringLiteral("Last Game"));
    ui.txtID->setText(QStringLiteral("SLPS-00003"));
    QVERIFY(
        fill(ui, { QStringLiteral("Epsilon"), QString(), QStringLiteral("80000006 0006"), QString(), Kind::Plain }));
    ModalWatch watch;
    ui.btnAdd->click();
    // The cheat list now shows Last Game, while the selection stays on First Game.
    QCOMPARE(ui.lstCheats.texts(), (QStringList { QStringLiteral("Epsilon"), QStringLiteral("Delta") }));

    // Without leaving the adding state, the next cheat names the selected game again.
    ui.txtGameName->setText(QStringLiteral("First Game"));
    ui.txtID->setText(QStringLiteral("SLUS-00001"));
    QVERIFY(fill(ui, { QStringLiteral("Zeta"), QString(), QStringLiteral("80000007 0007"), QString(), Kind::Plain }));
    // This second click must write into First Game, not into the game the cheat list last showed.
    ui.btnAdd->click();

    QVERIFY2(watch.seen().empty(), qPrintable(watch.seen().empty() ? QString() : watch.seen()[0].text));
    QCOMPARE(ui.lstCheats.texts(),
        (QStringList {
            QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") }));
    QCOMPARE(ui.lstGames.texts(),
        (QStringList { QStringLiteral("First Game"), QStringLiteral("Middle Game"), QStringLiteral("Last Game") }));
    QVERIFY(save(e));
    // Both records, each at the head of its own game.
    QCOMPARE(readFile(e.path()),
        insertedAfter(insertedAfter(kDatabase, kLastHeader, "\"Epsilon\r\n80000006 0006\r\n"), kFirstHeader,
            "\"Zeta\r\n80000007 0007\r\n"));
}

void EditWindowTest::addOverAnExistingDescriptionAsks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("answer");
    // saved is empty in the rows where nothing may be written.
    QTest::addColumn<QByteArray>("saved"); // empty when nothing may be written

    // The whole Beta record is replaced, so its comment and remark lines go with it.
    const QByteArray newBeta = replaced(kDatabase, kBeta, "\"Beta\r\n30000005 00FF\r\n");
    QTest::newRow("Yes replaces in place") << "First Game"
                                           << "SLUS-00001"
                                           << "Beta" << int(QMessageBox::Yes) << newBeta;
    QTest::newRow("No writes nothing") << "First Game"
                                       << "SLUS-00001"
                                       << "Beta" << int(QMessageBox::No) << QByteArray();
    QTest::newRow("Cancel writes nothing") << "First Game"
                                           << "SLUS-00001"
                                           << "Beta" << int(QMessageBox::Cancel) << QByteArray();
    // A list of code extensions is overwritten by a plain cheat in the same place; the marker
    // changes from '&' to a double quote.
    QTest::newRow("a list of code extensions")
        << "First Game"
        << "SLUS-00001"
        << "Levels" << int(QMessageBox::Yes) << replaced(kDatabase, kLevels, "\"Levels\r\n30000005 00FF\r\n");
    // The game named by the boxes, not the selected one, is searched for the description.
    QTest::newRow("a game that is not selected")
        << "Last Game"
        << "SLPS-00003"
        << "Delta" << int(QMessageBox::Yes)
        << replaced(kDatabase, "\"Delta\r\n80000004 0004\r\n", "\"Delta\r\n30000005 00FF\r\n");
}

// Save while adding writes over the cheat of the same description, as Update would refuse to:
// it asks first, and anything but Yes goes back to the description with nothing written.
void EditWindowTest::addOverAnExistingDescriptionAsks()
{
    QFETCH(QString, title);
    QFETCH(QString, id);
    QFETCH(QString, description);
    QFETCH(int, answer);
    QFETCH(QByteArray, saved);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(activate(e.window.get()));
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    ui.btnAdd->click();
    ui.txtGameName->setText(title);
    ui.txtID->setText(id);
    // The code is typed in small letters; the expected record holds "00FF".
    QVERIFY(fill(ui, { description, QString(), QStringLiteral("30000005 00ff"), QString(), Kind::Plain }));

    // The question box is answered with this row's button.
    ModalWatch watch({ ModalWatch::button(QMessageBox::StandardButton(answer)) });
    ui.btnAdd->click();

    QCOMPARE(watch.seen().size(), std::size_t(1));
    // The question names the description.
    QCOMPARE(watch.seen()[0].text,
        QStringLiteral("A cheat named '%1' already exists in this game. Replace it?").arg(description));
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Question);
    // The adding state stays, whatever the answer.
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Save"));
    // For No and Cancel nothing changed, and the description box takes focus for a new name.
    if (saved.isEmpty()) {
        QVERIFY(!e.window->isModified());
        QCOMPARE(flatText(e), kDatabase);
        QCOMPARE(ui.txtDescription->text(), description);
        // The box has given the activation back, as a window manager would.
        QVERIFY(activate(e.window.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.txtDescription));
        return;
    }
    QVERIFY(save(e));
    QCOMPARE(readFile(e.path()), saved);
}

void EditWindowTest::addNewGameWithAnIdInUseAsks_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("added");

    // Yes creates a second block with the same id.
    QTest::newRow("Yes adds the second game") << "SLES-00002" << int(QMessageBox::Yes) << true;
    QTest::newRow("No adds nothing") << "SLES-00002" << int(QMessageBox::No) << false;
    // An id typed in small letters still matches the existing game's id, so the question still
    // comes up.
    QTest::newRow("id typed in small letters") << "sles-00002" << int(QMessageBox::No) << false;
}

// The cheat's name typed over the title of the selected game makes a new game with that game's
// id: Save names the game that has the id and asks before adding a second one.
void EditWindowTest::addNewGameWithAnIdInUseAsks()
{
    // The test starts from Middle Game selected, so Add first fills in that game's title and id.
    QFETCH(QString, id);
    QFETCH(int, answer);
    QFETCH(bool, added);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(activate(e.window.get()));
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("Middle Game")));
    ui.btnAdd->click();
    // Add filled in the selected game's id.
    QCOMPARE(ui.txtID->text(), QStringLiteral("SLES-00002"));
    // The title is replaced by the cheat's name while the id is left as Middle Game's.
    ui.txtGameName->setText(QStringLiteral("Infinite Time"));
    ui.txtID->setText(id);
    QVERIFY(fill(
        ui, { QStringLiteral("Infinite Time"), QString(), QStringLiteral("80000010 0010"), QString(), Kind::Plain }));

    ModalWatch watch({ ModalWatch::button(QMessageBox::StandardButton(answer)) });
    ui.btnAdd->click();

    // The question names the game that owns the id and the title about to be added.
    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text,
        QStringLiteral("The game 'Middle Game' already has the id SLES-00002. Add 'Infinite Time' as a second game "
                       "with this id?"));
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Question);
    // When refused, nothing is written, the list is unchanged, adding continues and focus returns
    // to the title.
    if (!added) {
        QVERIFY(!e.window->isModified());
        QCOMPARE(flatText(e), kDatabase);
        QCOMPARE(ui.lstGames.texts(),
            (QStringList { QStringLiteral("First Game"), QStringLiteral("Middle Game"), QStringLiteral("Last Game") }));
        QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Save"));
        // The box has given the activation back, as a window manager would.
        QVERIFY(activate(e.window.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.txtGameName));
        return;
    }
    // A second game with the id is listed last.
    QCOMPARE(ui.lstGames.texts(),
        (QStringList { QStringLiteral("First Game"), QStringLiteral("Middle Game"), QStringLiteral("Last Game"),
            QStringLiteral("Infinite Time") }));
    QVERIFY(save(e));
    // Its block is written before the first header, the same as any new game.
    QCOMPARE(readFile(e.path()),
        insertedBefore(kDatabase, kFirstHeader, "#Infinite Time#SLES-00002\r\n\"Infinite Time\r\n80000010 0010\r\n"));
}

void EditWindowTest::escapeLeavesTheAddingState_data()
{
    QTest::addColumn<QString>("shown"); // the cheat shown before Add, or none
    QTest::addColumn<QString>("field"); // where Esc is pressed

    QTest::newRow("description, cheat shown") << "Gamma"
                                              << "txtDescription";
    QTest::newRow("codes, cheat shown") << "Gamma"
                                        << "txtCodes";
    QTest::newRow("joker box, cheat shown") << "Gamma"
                                            << "chkJoker";
    QTest::newRow("title, no cheat shown") << ""
                                           << "txtGameName";
}

// Esc in the cheat fields while adding puts back what Add found: the cheat shown before, or the
// locked fields; nothing is written. Out of the adding state it changes nothing.
void EditWindowTest::escapeLeavesTheAddingState()
{
    // Esc is pressed in the control named by field, after the cheat fields have been filled while
    // adding.
    QFETCH(QString, shown);
    QFETCH(QString, field);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(activate(e.window.get()));
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("Middle Game")));
    if (!shown.isEmpty())
        QVERIFY(selectRow(ui.lstCheats, shown));
    // The credits text from before Add, which Esc must restore.
    const QString credits = ui.lblCredits->text();
    ui.btnAdd->click();
    QVERIFY(fill(ui,
        { QStringLiteral("Omega"), QStringLiteral("Note"), QStringLiteral("80000009 0009"), QString(), Kind::Plain }));
    // Looks the control up by the row's object name and gives it focus the way the keyboard would.
    auto* control = e.get<QWidget>(qPrintable(field));
    control->setFocus(Qt::OtherFocusReason);

    ModalWatch watch;
    QTest::keyClick(control, Qt::Key_Escape);

    QVERIFY(watch.seen().empty());
    // The button text and colour return to those of the other buttons.
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Add"));
    QCOMPARE(ui.btnAdd->palette().color(QPalette::Button), ui.btnUpdate->palette().color(QPalette::Button));
    QCOMPARE(ui.lblCredits->text(), credits);
    QVERIFY(!ui.txtGameName->isEnabled() && !ui.txtID->isEnabled());
    // The game boxes are locked again, and the title is back to Middle Game only when a cheat had
    // been shown.
    QCOMPARE(ui.txtGameName->text(), shown.isEmpty() ? QString() : QStringLiteral("Middle Game"));
    QCOMPARE(ui.txtDescription->text(), shown);
    QCOMPARE(ui.txtComments->text(), QString());
    // The codes box again shows Gamma's stored code, with a trailing newline.
    QCOMPARE(ui.txtCodes->toPlainText(), shown.isEmpty() ? QString() : QStringLiteral("80000003 0003\n"));
    // Description and Update are only usable when a cheat was shown before Add.
    QCOMPARE(ui.txtDescription->isEnabled(), !shown.isEmpty());
    QCOMPARE(ui.btnUpdate->isEnabled(), !shown.isEmpty());
    // Remove is enabled in both cases once Esc has run.
    QVERIFY(ui.btnRemove->isEnabled());
    QVERIFY(!e.window->isModified());
    QCOMPARE(flatText(e), kDatabase);

    // Out of the adding state Esc leaves the fields alone.
    if (!shown.isEmpty()) {
        ui.txtDescription->setText(QStringLiteral("Typed"));
        QTest::keyClick(ui.txtDescription, Qt::Key_Escape);
        QCOMPARE(ui.txtDescription->text(), QStringLiteral("Typed"));
        QVERIFY(ui.btnUpdate->isEnabled());
    }
}

void EditWindowTest::enterInDescriptionOrCommentPresses_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("saved");

    // Enter in the comment updates Gamma with the new comment and code.
    QTest::newRow("Update from the comment")
        << false << "txtComments" << replaced(kDatabase, kGamma, "\"Gamma\r\n.Note\r\n80000009 0009\r\n");
    QTest::newRow("Update from the description")
        << false << "txtDescription" << replaced(kDatabase, kGamma, "\"Gamma\r\n.Note\r\n80000009 0009\r\n");
    // While adding, Enter saves a new cheat, "Gamma 2", at the head of Middle Game.
    QTest::newRow("Save from the description while adding")
        << true << "txtDescription"
        << insertedAfter(kDatabase, kMiddleHeader, "\"Gamma 2\r\n.Note\r\n80000009 0009\r\n");
    QTest::newRow("Save from the comment while adding")
        << true << "txtComments" << insertedAfter(kDatabase, kMiddleHeader, "\"Gamma 2\r\n.Note\r\n80000009 0009\r\n");
}

// Return in a line box acts as Update, or as Save while adding, without any box.
void EditWindowTest::enterInDescriptionOrCommentPresses()
{
    QFETCH(bool, adding);
    QFETCH(QString, field);
    QFETCH(QByteArray, saved);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(activate(e.window.get()));
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("Middle Game")));
    // Gamma is shown first, so Update has a record to write over.
    QVERIFY(selectRow(ui.lstCheats, QStringLiteral("Gamma")));
    if (adding)
        ui.btnAdd->click();
    // Updating keeps the name Gamma; adding needs a name that no cheat of the game uses, so no
    // Replace question comes up.
    QVERIFY(fill(ui,
        { adding ? QStringLiteral("Gamma 2") : QStringLiteral("Gamma"), QStringLiteral("Note"),
            QStringLiteral("80000009 0009"), QString(), Kind::Plain }));
    auto* box = e.get<QLineEdit>(qPrintable(field));
    box->setFocus(Qt::OtherFocusReason);

    ModalWatch watch;
    QTest::keyClick(box, Qt::Key_Return);

    QVERIFY(watch.seen().empty());
    QVERIFY(e.window->isModified());
    // Save leaves the adding state in place; Update never enters it.
    QCOMPARE(ui.btnAdd->text(), adding ? QStringLiteral("&Save") : QStringLiteral("&Add"));
    QVERIFY(save(e));
    QCOMPARE(readFile(e.path()), saved);
}

// A title and a description of 10 MB: the lists, the boxes, the status line and the undo step
// show them cut, the boxes cannot change what they do not show, and an update of another field
// writes both back whole.
void EditWindowTest::longTextsAreShownCutAndKeptWhole()
{
    // 10 << 20 is 10,485,760 filler bytes; the words at both ends let the cut form be recognised.
    const QByteArray title = "Long Title " + QByteArray(10 << 20, 't') + " End";
    const QByteArray description = "Long Cheat " + QByteArray(10 << 20, 'd') + " End";
    const QByteArray header = '#' + title + "#SLUS-00009\r\n";
    const QByteArray database
        = header + '"' + description + "\r\n80000001 0001\r\n\"Short\r\n80000002 0002\r\n.end\r\n";
    // The most characters a cut text may show.
    constexpr qsizetype shown = 1000;
    // A cut text holds at most 1000 characters, keeps the first and the last 20 bytes of the whole
    // text, and has an ellipsis (U+2026) in between.
    auto isCut = [](const QString& text, const QByteArray& whole) {
        return text.size() <= shown && text.startsWith(QString::fromLatin1(whole.left(20)))
            && text.endsWith(QString::fromLatin1(whole.right(20))) && text.contains(QChar(0x2026));
    };

    Editor e(database);
    Ui ui(e);
    QVERIFY(isCut(ui.lstGames.text(0), title));
    // Only the first line of the game tooltip holds the title.
    QVERIFY(isCut(ui.lstGames.toolTip(0).section(QLatin1Char('\n'), 0, 0), title));
    ui.lstGames.setCurrentRow(0);
    QVERIFY(isCut(ui.txtGameName->text(), title));
    // Both records of the long game are listed.
    QCOMPARE(ui.lstCheats.count(), 2);
    QVERIFY(isCut(ui.lstCheats.text(0), description));
    QVERIFY(isCut(ui.lstCheats.toolTip(0), description));

    ui.lstCheats.setCurrentRow(0);
    QVERIFY(isCut(ui.txtDescription->text(), description));
    // Both boxes are read-only, so the cut form can never be written back in place of the whole
    // text.
    QVERIFY(ui.txtDescription->isReadOnly() && ui.txtGameName->isReadOnly());
    // The tooltip gives the full length as a number.
    QVERIFY(ui.txtDescription->toolTip().contains(QString::number(description.size())));
    // The comment stays editable, so a field other than the long ones can change.
    QVERIFY(!ui.txtComments->isReadOnly());
    ui.txtComments->setText(QStringLiteral("Note"));
    {
        ModalWatch watch;
        // Update must write the whole description back, although the box only holds its cut form.
        ui.btnUpdate->click();
        QVERIFY(watch.seen().empty());
    }
    QVERIFY(isCut(ui.lstCheats.text(0), description));
    auto* undo = e.window->findChild<QAction*>(QStringLiteral("mnuEditUndo"));
    // The undo step's text is also cut, with up to 20 characters for its wording.
    QVERIFY(undo && undo->text().size() <= shown + 20);
    QVERIFY(save(e));
    // The whole description is saved, followed by the new comment line.
    QCOMPARE(readFile(e.path()), replaced(database, description + "\r\n", description + "\r\n.Note\r\n"));

    // A short cheat makes the description box editable again, with its own tooltip.
    QVERIFY(selectRow(ui.lstCheats, QStringLiteral("Short")));
    QVERIFY(!ui.txtDescription->isReadOnly());
    QCOMPARE(ui.txtDescription->toolTip(), QStringLiteral("Use \\ to separate levels on cheat description"));
    // Handlers are used in order: No for the Delete Game question, then Ok for the later
    // validation box.
    ModalWatch watch({ ModalWatch::button(QMessageBox::No), ModalWatch::button(QMessageBox::Ok) });
    // The question names the long title, cut to at most 1040 characters.
    triggerAction(e.window.get(), "mnuEditDelete");
    QCOMPARE(watch.seen().size(), std::size_t(1));
    QVERIFY(watch.seen()[0].text.size() <= shown + 40);

    // A long text the user typed stays whole and editable, also where a check refuses it.
    ui.btnAdd->click();
    const QString typed = QString(2 * shown, QLatin1Char('y')) + QLatin1Char('\t');
    ui.txtDescription->setText(typed);
    ui.txtCodes->setPlainText(QStringLiteral("80000003 0003"));
    ui.btnAdd->click();
    // The tab is refused, and the long text stays whole and editable.
    QCOMPARE(watch.seen().size(), std::size_t(2));
    QCOMPARE(watch.seen()[1].text, QStringLiteral("Invalid characters in description."));
    QCOMPARE(ui.txtDescription->text(), typed);
    QVERIFY(!ui.txtDescription->isReadOnly());
}

void EditWindowTest::insertKeyAddsInTwoPressesAndF5Relists()
{
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    // The first Insert enters the adding state.
    QTest::keyClick(ui.lstCheats, Qt::Key_Insert);
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Save"));
    QVERIFY(fill(ui, { QStringLiteral("Omega"), QString(), QStringLiteral("80000009 0009"), QString(), Kind::Plain }));
    {
        ModalWatch watch;
        // The second Insert saves without any box.
        QTest::keyClick(ui.lstCheats, Qt::Key_Insert);
        QVERIFY(watch.seen().empty());
    }
    QCOMPARE(ui.lstCheats.texts(),
        (QStringList {
            QStringLiteral("Omega"), QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") }));

    // F5 relists in the same order and leaves no row current, whichever cheat was selected.
    QVERIFY(selectRow(ui.lstCheats, QStringLiteral("Levels")));
    QTest::keyClick(ui.lstCheats, Qt::Key_F5);
    QCOMPARE(ui.lstCheats.texts(),
        (QStringList {
            QStringLiteral("Omega"), QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") }));
    QCOMPARE(ui.lstCheats.currentRow(), -1);
    // The cheat list tooltip counts the four cheats.
    QCOMPARE(ui.lstCheats->toolTip(), QStringLiteral("4 cheats listed"));

    QVERIFY(save(e));
    QCOMPARE(readFile(e.path()), insertedAfter(kDatabase, kFirstHeader, "\"Omega\r\n80000009 0009\r\n"));
}

// ---------------------------------------------------------------------------------------------
// Update and Remove

void EditWindowTest::updateReplacesInPlace_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("cheats");
    QTest::addColumn<QByteArray>("saved");

    // A blank comment drops both Beta's comment line and its remark line.
    QTest::newRow("comment and remark dropped, codes changed")
        << "Beta"
        << "Beta"
        << ""
        << "80000002 0003" << QStringLiteral("") << int(Kind::Plain)
        << QStringList { QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") }
        << replaced(kDatabase, kBeta, "\"Beta\r\n80000002 0003\r\n");
    // A renamed record in the middle keeps its place, and a line is added to its list.
    QTest::newRow("middle record renamed keeps its place")
        << "Levels"
        << "Stages"
        << ""
        << "" << QStringLiteral("$01 One\n$02 Two\n$03 Three") << int(Kind::ExtensionList)
        << QStringList { QStringLiteral("Alpha"), QStringLiteral("Stages"), QStringLiteral("Beta") }
        << replaced(kDatabase, kLevels, "&Stages\r\n$01 One\r\n$02 Two\r\n$03 Three\r\n");
    // Alpha becomes a normal joker with a comment; its code is stored in capitals.
    QTest::newRow("first record renamed into a joker")
        << "Alpha"
        << "Alpha Joker"
        << "hold L1"
        << "d0000001 ??00" << QStringLiteral("") << int(Kind::JokerNormal)
        << QStringList { QStringLiteral("Alpha Joker"), QStringLiteral("Levels"), QStringLiteral("Beta") }
        << replaced(kDatabase, kAlpha, "\xA7N Alpha Joker\r\n.hold L1\r\nD0000001 ??00\r\n");
}

// Selects a cheat of First Game, retypes its fields and clicks Update; the record must change in
// place.
void EditWindowTest::updateReplacesInPlace()
{
    QFETCH(QString, selected);
    QFETCH(QString, description);
    QFETCH(QString, comment);
    QFETCH(QString, codes);
    QFETCH(QString, extensions);
    QFETCH(int, kind);
    QFETCH(QStringList, cheats);
    QFETCH(QByteArray, saved);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    QVERIFY(selectRow(ui.lstCheats, selected));
    // While a cheat is shown, Update is usable and the title is locked.
    QVERIFY(ui.btnUpdate->isEnabled());
    QVERIFY(!ui.txtGameName->isEnabled());
    QVERIFY(fill(ui, { description, comment, codes, extensions, Kind(kind) }));

    ModalWatch watch;
    ui.btnUpdate->click();

    QVERIFY2(watch.seen().empty(), qPrintable(watch.seen().empty() ? QString() : watch.seen()[0].text));
    // The list order matches the record order, renamed ones included.
    QCOMPARE(ui.lstCheats.texts(), cheats);
    QVERIFY(e.window->isModified());
    QVERIFY(save(e));
    QCOMPARE(readFile(e.path()), saved);
}

void EditWindowTest::removeAsksAndCutsRecord_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("cheat");
    // Selects how Remove is asked for.
    QTest::addColumn<int>("trigger"); // 0 btnRemove, 1 Delete in lstCheats, 2 Delete in lstCheats while adding
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("cheats");
    QTest::addColumn<QByteArray>("saved");

    // The question for cheats; lists of code extensions get their own wording.
    const QString cheat = QStringLiteral("Do you want to remove the selected cheat?");
    const int yes = QMessageBox::Yes;
    // Replacing with nothing cuts every line of the record.
    QTest::newRow("cheat, Yes") << "First Game" << QStringLiteral("Alpha") << 0 << yes << cheat
                                << QStringList { QStringLiteral("Levels"), QStringLiteral("Beta") }
                                << replaced(kDatabase, kAlpha, {});
    // The last record of a game can be removed like any other.
    QTest::newRow("last cheat of the game, Yes")
        << "First Game" << QStringLiteral("Beta") << 0 << yes << cheat
        << QStringList { QStringLiteral("Alpha"), QStringLiteral("Levels") } << replaced(kDatabase, kBeta, {});
    QTest::newRow("list of code extensions, Yes")
        << "First Game"
        << "Levels" << 0 << yes << "Do you want to remove the selected list of code extensions?"
        << QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") } << replaced(kDatabase, kLevels, {});
    // Removing the only cheat of a game leaves its header in the file.
    QTest::newRow("only cheat keeps the header")
        << "Middle Game"
        << "Gamma" << 0 << yes << cheat << QStringList {} << replaced(kDatabase, kGamma, {});
    // No and Cancel leave the file exactly as it was.
    QTest::newRow("No") << "First Game" << QStringLiteral("Beta") << 0 << int(QMessageBox::No) << cheat
                        << QStringList { QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") }
                        << kDatabase;
    QTest::newRow("Cancel") << "First Game"
                            << "Beta" << 0 << int(QMessageBox::Cancel) << cheat
                            << QStringList { QStringLiteral("Alpha"), QStringLiteral("Levels"), QStringLiteral("Beta") }
                            << kDatabase;
    QTest::newRow("Delete key") << "First Game"
                                << "Levels" << 1 << yes << "Do you want to remove the selected list of code extensions?"
                                << QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }
                                << replaced(kDatabase, kLevels, {});
    // The Delete key still removes while adding, even though btnRemove is disabled.
    QTest::newRow("Delete key while btnRemove is disabled")
        << "First Game" << QStringLiteral("Alpha") << 2 << yes << cheat
        << QStringList { QStringLiteral("Levels"), QStringLiteral("Beta") } << replaced(kDatabase, kAlpha, {});
}

// Checks the question, its default button, the list and the file after Remove.
void EditWindowTest::removeAsksAndCutsRecord()
{
    QFETCH(QString, game);
    QFETCH(QString, cheat);
    QFETCH(int, trigger);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, cheats);
    QFETCH(QByteArray, saved);

    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, game));
    QVERIFY(selectRow(ui.lstCheats, cheat));
    // Row 2 enters the adding state first, which must disable btnRemove.
    if (trigger == 2) {
        ui.btnAdd->click();
        QVERIFY(!ui.btnRemove->isEnabled());
    }

    // The handler records whether Cancel is the default button and then presses this row's answer.
    bool cancelIsDefault = false;
    ModalWatch watch({ [&cancelIsDefault, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        cancelIsDefault = box && box->defaultButton() == box->button(QMessageBox::Cancel);
        ModalWatch::button(QMessageBox::StandardButton(answer))(modal);
    } });
    if (trigger == 0)
        ui.btnRemove->click();
    else
        QTest::keyClick(ui.lstCheats, Qt::Key_Delete);

    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text, question);
    QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Question);
    // Cancel is the default, so pressing Enter in the question removes nothing.
    QVERIFY(cancelIsDefault);
    QCOMPARE(ui.lstCheats.texts(), cheats);
    // The window is marked modified only after Yes.
    QCOMPARE(e.window->isModified(), answer == QMessageBox::Yes);
    // Whatever the answer, the edit area ends locked.
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Add"));
    QVERIFY(!ui.txtDescription->isEnabled());
    QVERIFY(!ui.btnUpdate->isEnabled());
    QVERIFY(ui.txtDescription->text().isEmpty());
    // Saved through the menu without save(), so every row compares the file; for No and Cancel it
    // must equal kDatabase.
    triggerAction(e.window.get(), "mnuFileSave");
    QCOMPARE(readFile(e.path()), saved);
}

// A description line with blanks at its end is listed but not found when selected; Remove still
// names a cheat and cuts the record by its listed description.
void EditWindowTest::removeCheatThatCannotBeShown()
{
    // Two blanks end the description line.
    const QByteArray database = insertedAfter(kDatabase, kMiddleHeader, "\"Padded  \r\n80000005 0005\r\n");
    Editor e(database);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("Middle Game")));
    // The row is listed with its blanks, but nothing is shown for it.
    QVERIFY(selectRow(ui.lstCheats, QStringLiteral("Padded  ")));
    QVERIFY(ui.txtDescription->text().isEmpty());

    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
    ui.btnRemove->click();

    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text, QStringLiteral("Do you want to remove the selected cheat?"));
    // The row goes, and Remove uses the listed text, blanks included.
    QCOMPARE(ui.lstCheats.texts(), QStringList { QStringLiteral("Gamma") });
    QVERIFY(save(e));
    // The saved file is the sample again, so all of the padded record was cut.
    QCOMPARE(readFile(e.path()), kDatabase);
}

void EditWindowTest::writtenCheatStaysSelected_data()
{
    QTest::addColumn<QString>("write"); // "update" or "fix"
    QTest::addColumn<QString>("next"); // "remove" or "update"
    QTest::addColumn<QString>("cheat"); // the cheat written, then shown and selected
    QTest::addColumn<QByteArray>("saved");

    // Remove after Update must remove the record that Update wrote.
    QTest::newRow("Update, then Remove") << "update"
                                         << "remove"
                                         << "Beta" << replaced(kDatabase, kBeta, {});
    // The second Update keeps the codes from the first and adds the comment "again".
    QTest::newRow("Update, then Update") << "update"
                                         << "update"
                                         << "Beta"
                                         << replaced(kDatabase, kBeta, "\"Beta\r\n.again\r\n80000002 0009\r\n");
    // The later Remove cuts whatever the code fix wrote, so Beta is gone from the saved file.
    QTest::newRow("Split into Bytes, then Remove") << "fix"
                                                   << "remove"
                                                   << "Beta" << replaced(kDatabase, kBeta, {});
}

// After Update or a code fix the cheat written stays selected and shown, so that the next
// command acts on it: Remove removes it, Update writes it again.
void EditWindowTest::writtenCheatStaysSelected()
{
    QFETCH(QString, write);
    QFETCH(QString, next);
    QFETCH(QString, cheat);
    QFETCH(QByteArray, saved);
    Editor e(kDatabase);
    Ui ui(e);
    // The watch lives through the whole test and answers Yes; no box may come before Remove.
    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    QVERIFY(selectRow(ui.lstCheats, QStringLiteral("Beta")));
    // Which codes are typed depends on the row.
    ui.txtCodes->setPlainText(
        write == QStringLiteral("fix") ? QStringLiteral("80000003 0102") : QStringLiteral("80000002 0009"));
    // The comment is cleared, so the first write drops Beta's comment and remark lines.
    ui.txtComments->clear();
    if (write == QStringLiteral("fix"))
        e.get<QPushButton>("btnFixCode")->click();
    else
        ui.btnUpdate->click();
    QVERIFY2(watch.seen().empty(), qPrintable(watch.seen().empty() ? QString() : watch.seen()[0].text));
    QVERIFY(e.window->isModified());
    // The written cheat is still current, selected and shown, with Update usable.
    QCOMPARE(ui.lstCheats.currentText(), cheat);
    QVERIFY(ui.lstCheats.hasSelection());
    QCOMPARE(ui.txtDescription->text(), cheat);
    QVERIFY(ui.txtDescription->isEnabled());
    QCOMPARE(ui.btnAdd->text(), QStringLiteral("&Add"));
    QVERIFY(ui.btnUpdate->isEnabled());

    if (next == QStringLiteral("remove")) {
        ui.btnRemove->click();
        // Remove asks once and the row disappears.
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(ui.lstCheats.find(cheat), -1);
    } else {
        ui.txtComments->setText(QStringLiteral("again"));
        ui.btnUpdate->click();
        QVERIFY(watch.seen().empty());
        // A second Update keeps the same cheat current.
        QCOMPARE(ui.lstCheats.currentText(), cheat);
    }
    QVERIFY(save(e));
    QCOMPARE(readFile(e.path()), saved);
}

// ---------------------------------------------------------------------------------------------
// Delete Game

void EditWindowTest::deleteGameCutsBlock_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("deleteKey");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("games");
    QTest::addColumn<QByteArray>("saved");

    const int yes = QMessageBox::Yes;
    // The whole block goes: its header and its three records.
    QTest::newRow("first game") << kDatabase << "First Game" << false << yes
                                << "Do you want to delete 'First Game#SLUS-00001'?"
                                << QStringList { QStringLiteral("Middle Game"), QStringLiteral("Last Game") }
                                << replaced(kDatabase, kFirstHeader + kAlpha + kLevels + kBeta, {});
    // The Delete key in the game list acts like the menu.
    QTest::newRow("middle game, Delete key")
        << kDatabase << "Middle Game" << true << yes << "Do you want to delete 'Middle Game#SLES-00002'?"
        << QStringList { QStringLiteral("First Game"), QStringLiteral("Last Game") }
        << replaced(kDatabase, kMiddleHeader + kGamma, {});
    // The end line belongs to no game: in capitals it shows that it was never cut and appended anew.
    const QByteArray capitalEnd = replaced(kDatabase, "\r\n.end\r\n", "\r\n.END\r\n");
    // Only the last game's lines go, and the capital end line stays where it was.
    QTest::newRow("last game") << capitalEnd << "Last Game" << false << yes
                               << "Do you want to delete 'Last Game#SLPS-00003'?"
                               << QStringList { QStringLiteral("First Game"), QStringLiteral("Middle Game") }
                               << replaced(capitalEnd, kLastHeader + "\"Delta\r\n80000004 0004\r\n", {});
    // No keeps every game.
    QTest::newRow("No") << kDatabase << "Middle Game" << false << int(QMessageBox::No)
                        << "Do you want to delete 'Middle Game#SLES-00002'?"
                        << QStringList { QStringLiteral("First Game"), QStringLiteral("Middle Game"),
                               QStringLiteral("Last Game") }
                        << kDatabase;
}

// Checks the Delete Game question and the file, then the state after Yes.
void EditWindowTest::deleteGameCutsBlock()
{
    QFETCH(QByteArray, database);
    QFETCH(QString, game);
    QFETCH(bool, deleteKey);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, games);
    QFETCH(QByteArray, saved);

    Editor e(database);
    Ui ui(e);
    // The game must be selected before Delete Game.
    QVERIFY(selectRow(ui.lstGames, game));
    ModalWatch watch({ ModalWatch::button(QMessageBox::StandardButton(answer)) });
    if (deleteKey)
        QTest::keyClick(ui.lstGames, Qt::Key_Delete);
    else
        triggerAction(e.window.get(), "mnuEditDelete");

    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text, question);
    QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Question);
    // Both lists lose the row together.
    QCOMPARE(ui.lstGames.texts(), games);
    QCOMPARE(ui.lstIDs.count(), games.size());
    // After Yes nothing is selected, the cheat list and its tooltip are empty, and the working
    // copy holds no block.
    if (answer == QMessageBox::Yes) {
        QVERIFY(e.window->isModified());
        QCOMPARE(ui.lstGames.currentRow(), -1);
        QVERIFY(!ui.lstGames.hasSelection());
        QCOMPARE(ui.lstCheats.count(), 0);
        QVERIFY(ui.lstCheats->toolTip().isEmpty());
        QVERIFY(e.window->document().workingCopy().empty());
    } else {
        QVERIFY(!e.window->isModified());
    }
    // Saved through the menu in every row; after No the file must equal the input.
    triggerAction(e.window.get(), "mnuFileSave");
    QCOMPARE(readFile(e.path()), saved);
}

// Two games with the same header are one game to every command: the first block is the one
// shown and the one deleted, whichever row was selected, and the row left lists the second block.
void EditWindowTest::deleteOneOfTwoEqualHeaders()
{
    // Two blocks with the same header and one cheat each.
    const QByteArray first = QByteArrayLiteral("#Twin#SLUS-00001\r\n\"A\r\n80000001 0001\r\n");
    const QByteArray second = QByteArrayLiteral("#Twin#SLUS-00001\r\n\"B\r\n80000002 0002\r\n");
    Editor e(first + second);
    Ui ui(e);
    // Row 1 still lists the first block's cheat.
    ui.lstGames.setCurrentRow(1);
    QCOMPARE(ui.lstCheats.texts(), QStringList { QStringLiteral("A") });

    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
    // The first block is deleted, although row 1 was selected.
    triggerAction(e.window.get(), "mnuEditDelete");

    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(ui.lstGames.texts(), QStringList { QStringLiteral("Twin") });
    QCOMPARE(ui.lstIDs.texts(), QStringList { QStringLiteral("SLUS-00001") });
    ui.lstGames.setCurrentRow(0);
    // The one row left lists the second block.
    QCOMPARE(ui.lstCheats.texts(), QStringList { QStringLiteral("B") });
    QVERIFY(save(e));
    // Only the second block remains, followed by an end line that the input did not have.
    QCOMPARE(readFile(e.path()), second + ".end\r\n");
}

void EditWindowTest::deleteGameWithoutSelection_data()
{
    QTest::addColumn<bool>("deleteKey");
    QTest::newRow("menu") << false;
    QTest::newRow("Delete key in lstGames") << true;
}

void EditWindowTest::deleteGameWithoutSelection()
{
    QFETCH(bool, deleteKey);

    Editor e(kDatabase);
    Ui ui(e);
    // No game is selected at the start.
    QCOMPARE(ui.lstGames.currentRow(), -1);
    // The expected box is answered with Ok.
    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
    if (deleteKey)
        QTest::keyClick(ui.lstGames, Qt::Key_Delete);
    else
        triggerAction(e.window.get(), "mnuEditDelete");

    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text, QStringLiteral("Select a game."));
    QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Information);
    // All three games are still listed and nothing changed.
    QCOMPARE(ui.lstGames.count(), 3);
    QVERIFY(!e.window->isModified());
}

// A cheat added to another game sits in the working copy while lstGames still selects the first
// game; deleting that game must not lose it.
void EditWindowTest::deleteGameStoresWorkingCopyFirst()
{
    Editor e(kDatabase);
    Ui ui(e);
    QVERIFY(selectRow(ui.lstGames, QStringLiteral("First Game")));
    ui.btnAdd->click();
    ui.txtGameName->setText(QStringLiteral("Last Game"));
    ui.txtID->setText(QStringLiteral("SLPS-00003"));
    QVERIFY(
        fill(ui, { QStringLiteral("Epsilon"), QString(), QStringLiteral("80000006 0006"), QString(), Kind::Plain }));
    // This second click writes Epsilon into Last Game while First Game stays selected.
    ui.btnAdd->click();
    QCOMPARE(ui.lstCheats.texts(), (QStringList { QStringLiteral("Epsilon"), QStringLiteral("Delta") }));
    QCOMPARE(ui.lstGames.currentText(), QStringLiteral("First Game"));

    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
    // Deletes the selected First Game.
    triggerAction(e.window.get(), "mnuEditDelete");
    QCOMPARE(watch.seen().size(), std::size_t(1));
    QCOMPARE(watch.seen()[0].text, QStringLiteral("Do you want to delete 'First Game#SLUS-00001'?"));

    QVERIFY(save(e));
    const QByteArray withoutFirst = replaced(kDatabase, kFirstHeader + kAlpha + kLevels + kBeta, {});
    // First Game's block is gone, and Epsilon is still at the head of Last Game.
    QCOMPARE(readFile(e.path()), insertedAfter(withoutFirst, kLastHeader, "\"Epsilon\r\n80000006 0006\r\n"));
}

// ---------------------------------------------------------------------------------------------
// A seeded sequence of edits through the controls, checked against a model after a save; the
// document's own tests run a longer one below the window.

void EditWindowTest::randomEditsSurviveSaveAndReload()
{
    // The sample database comes from the test support code and must not be empty.
    const QByteArray sample = sampleDatabase();
    QVERIFY(!sample.isEmpty());
    Editor e(sample);
    Ui ui(e);

    // The model starts with every record of the sample, so damage to untouched records shows as
    // well.
    Model model;
    std::vector<QByteArray> knownKeys;
    // operator[] enters each game even when it has no records.
    for (const auto& [key, game] : parseGames(sample)) {
        knownKeys.push_back(key);
        model.games[key];
        // For a repeated description only its first record enters the model.
        for (const QByteArray& description : descriptionsOf(game))
            model.write(key, description, recordsOf(game, description).value(0));
    }
    // Three keys that are not in the sample, so some Adds create new games.
    for (const char* key : { "Nova Quest#SLUS-20001", "Pixel Racer#SLES-20002", "Deep Sea Hunt#SLPS-20003" })
        knownKeys.emplace_back(key);
    // The pool of descriptions; a backslash separates levels.
    const QStringList descriptions { QStringLiteral("Infinite Lives"), QStringLiteral("Max Money"),
        QStringLiteral("Weapons\\Laser"), QStringLiteral("Level Select"), QStringLiteral("Moon Jump"),
        QStringLiteral("Infinite Time"), QStringLiteral("Max Gold"), QStringLiteral("Infinite Food"),
        QStringLiteral("Start Level"), QStringLiteral("Debug Menu") };

    // A fixed seed, so every run repeats the same edits and a failure can be replayed.
    std::mt19937 rng(20240611u);
    QByteArray listed; // the game whose block lstCheats shows
    // Empty when no row is current.
    auto selectedKey = [&ui]() -> QByteArray {
        const int row = ui.lstGames.currentRow();
        return row < 0 ? QByteArray() : keyOfRow(ui, row);
    };
    // Selects a random row by its text and moves listed to that game; false when no game is listed
    // or the selection did not take.
    auto switchGame = [&]() -> bool {
        if (ui.lstGames.count() == 0)
            return false;
        if (!selectRow(ui.lstGames, ui.lstGames.text(int(rng() % unsigned(ui.lstGames.count())))))
            return false;
        listed = selectedKey();
        return true;
    };

    // 150 steps, followed by a final save and the checks.
    const int steps = 150;
    for (int step = 0; step < steps; ++step) {
        // action is 0–99: below 18 selection, below 52 Add, below 80 Update or Remove, below 92
        // Delete Game, the rest Save.
        const auto action = rng() % 100;
        // Printed with each failure, so the failing step can be found.
        const QString where = QStringLiteral("step %1, action %2").arg(step).arg(action);

        if (action < 18) {
            // A quarter of selection steps pick a region option from opGameList0–3.
            if (rng() % 4 == 0) {
                // A region option rebuilds the list and leaves no game selected.
                auto* option = e.get<QRadioButton>(qPrintable(QStringLiteral("opGameList%1").arg(rng() % 4)));
                // Only a real change clears listed; clicking the checked option leaves things as
                // they are.
                if (!option->isChecked()) {
                    option->click();
                    listed.clear();
                }
            } else {
                switchGame();
            }
        } else if (action < 52) {
            // Add: into the selected game, the listed one (they differ after a cheat went to
            // another game), any other known game or a new one.
            QByteArray key;
            // Target 0 is the selected game, 1 the listed game, 2 or an unavailable target any
            // known key.
            const auto target = rng() % 3;
            if (target == 0 && !selectedKey().isEmpty())
                key = selectedKey();
            else if (target == 1 && !listed.isEmpty())
                key = listed;
            else
                key = knownKeys[rng() % knownKeys.size()];
            // The key splits at its first '#' into title and id.
            const qsizetype hash = key.indexOf('#');
            const QString description = descriptions[qsizetype(rng() % unsigned(descriptions.size()))];
            const GeneratedEntry generated = randomEntry(rng, description);
            // Add is clicked only outside the adding state, because adding stays on after each
            // save.
            if (ui.btnAdd->text() != QStringLiteral("&Save"))
                ui.btnAdd->click();
            QVERIFY2(ui.txtGameName->isEnabled(), qPrintable(where));
            ui.txtGameName->setText(QString::fromLatin1(key.left(hash)));
            ui.txtID->setText(QString::fromLatin1(key.mid(hash + 1)));
            QVERIFY2(fill(ui, generated.entry), qPrintable(where));
            // A key the model lacks means Add creates a new game.
            const auto game = model.games.find(key);
            const bool created = game == model.games.end();
            // Writing over a cheat of the same description is asked first.
            const bool replaces = !created && game->second.count(description.toLatin1()) > 0;
            // Yes answers the Replace question.
            ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
            ui.btnAdd->click();
            // One box exactly when replacing, none otherwise.
            QVERIFY2(watch.seen().size() == (replaces ? 1u : 0u),
                qPrintable(where + QLatin1Char(' ') + (watch.seen().empty() ? QString() : watch.seen()[0].text)));
            // New and replaced records enter the model the same way.
            model.write(key, description.toLatin1(), generated.record);
            // A new game is listed last, and listed follows the selection the window leaves
            // behind.
            if (created) {
                QCOMPARE(ui.lstGames.text(ui.lstGames.count() - 1), QString::fromLatin1(key.left(hash)));
                listed = selectedKey();
            } else {
                // After an add into an existing game the cheat list shows that game.
                listed = key;
                QVERIFY2(ui.lstCheats.texts().contains(description), qPrintable(where));
            }
        } else if (action < 80) {
            // Update or Remove of a cheat of the selected game.
            if ((listed.isEmpty() || listed != selectedKey()) && !switchGame())
                continue;
            if (ui.lstCheats.count() == 0)
                continue;
            // A random cheat of those shown, selected and checked as shown.
            const QStringList shown = ui.lstCheats.texts();
            const QString old = shown[qsizetype(rng() % unsigned(shown.size()))];
            QVERIFY2(selectRow(ui.lstCheats, old), qPrintable(where));
            QCOMPARE(ui.txtDescription->text(), old);
            // Actions 52–67 update, and 68–79 remove.
            if (action < 68) {
                QString description = old;
                // A third of updates rename, but only to a name not already listed, so Update
                // never meets a duplicate.
                if (rng() % 3 == 0) {
                    const QString renamed = descriptions[qsizetype(rng() % unsigned(descriptions.size()))];
                    if (!shown.contains(renamed))
                        description = renamed;
                }
                const GeneratedEntry generated = randomEntry(rng, description);
                QVERIFY2(fill(ui, generated.entry), qPrintable(where));
                // Update must be usable after fill.
                QVERIFY2(ui.btnUpdate->isEnabled(), qPrintable(where));
                ModalWatch watch;
                ui.btnUpdate->click();
                QVERIFY2(watch.seen().empty(),
                    qPrintable(where + QLatin1Char(' ') + (watch.seen().empty() ? QString() : watch.seen()[0].text)));
                // A rename moves the record to the new description in the model.
                if (description != old)
                    model.remove(listed, old.toLatin1());
                model.write(listed, description.toLatin1(), generated.record);
                // The updated row keeps the old row's position.
                QVERIFY2(ui.lstCheats.texts().indexOf(description) == shown.indexOf(old), qPrintable(where));
            } else {
                // Four of five questions are answered Yes.
                const bool yes = rng() % 5 != 0;
                ModalWatch watch({ ModalWatch::button(yes ? QMessageBox::Yes : QMessageBox::No) });
                ui.btnRemove->click();
                QVERIFY2(watch.seen().size() == 1, qPrintable(where));
                if (yes) {
                    model.remove(listed, old.toLatin1());
                    QVERIFY2(!ui.lstCheats.texts().contains(old), qPrintable(where));
                }
            }
        } else if (action < 92) {
            // Delete Game, through the menu or the Delete key.
            if (!switchGame())
                continue;
            // The key of the game about to be deleted.
            const QByteArray key = selectedKey();
            const bool yes = rng() % 5 != 0;
            ModalWatch watch({ ModalWatch::button(yes ? QMessageBox::Yes : QMessageBox::No) });
            // Half the deletes come from the Delete key, the rest from the menu.
            if (rng() % 2)
                QTest::keyClick(ui.lstGames, Qt::Key_Delete);
            else
                triggerAction(e.window.get(), "mnuEditDelete");
            QVERIFY2(watch.seen().size() == 1, qPrintable(where));
            if (yes) {
                // After Yes the game leaves the model, and no cheat list is shown.
                model.drop(key);
                listed.clear();
            }
        } else {
            // Saves in the middle of the sequence, so later edits build on a saved file.
            QVERIFY2(save(e), qPrintable(where));
        }
    }

    // A final save, then the file is parsed and compared with the model.
    QVERIFY(save(e));
    const QByteArray saved = readFile(e.path());
    // The sample's remark line must survive at the top.
    QVERIFY(saved.startsWith(";Sample cheat list for the editor - every code here is made up\r\n"));
    // The file ends with the end line.
    QVERIFY(saved.endsWith("\r\n.end\r\n"));
    const auto games = parseGames(saved);
    // The same number of games, so deleted games stay gone and none are added.
    QCOMPARE(games.size(), model.games.size());
    for (const auto& [key, records] : model.games) {
        const auto game = games.find(key);
        QVERIFY2(game != games.end(), key.constData());
        // Each game is written once.
        QVERIFY2(game->second.headers == 1, key.constData());
        QList<QByteArray> expected;
        // The model's sorted order makes expected sorted.
        for (const auto& [description, record] : records) {
            expected << description;
            const QList<QByteArray> found = recordsOf(game->second, description);
            // Each description occurs once, with exactly the model's bytes.
            QVERIFY2(found.size() == 1, (key + " / " + description).constData());
            QCOMPARE(found.constFirst(), record);
        }
        // No record beyond the model's: removed ones stay removed.
        QList<QByteArray> present = descriptionsOf(game->second);
        // Sorting makes extra or missing records show, whatever their order.
        std::sort(present.begin(), present.end());
        QCOMPARE(present, expected);
    }

    // A fresh window lists the same games, and their cheats, from the saved file.
    Editor reloaded(saved);
    Ui again(reloaded);
    // Catches a game listed twice.
    std::set<QByteArray> listedKeys;
    for (int row = 0; row < again.lstGames.count(); ++row) {
        const QByteArray key = keyOfRow(again, row);
        QVERIFY2(listedKeys.insert(key).second, key.constData());
        const auto records = model.games.find(key);
        QVERIFY2(records != model.games.end(), key.constData());
        // Selecting the row lists its cheats.
        again.lstGames.setCurrentRow(row);
        QStringList cheats = again.lstCheats.texts();
        // Sorted, since the list keeps block order while the model's map sorts descriptions.
        cheats.sort();
        QStringList expected;
        for (const auto& [description, record] : records->second)
            expected << QString::fromLatin1(description);
        QCOMPARE(cheats, expected);
    }
    // Every game of the model is listed once.
    QCOMPARE(listedKeys.size(), model.games.size());
}

ZAM_UI_TEST_MAIN(EditWindowTest)
#include "EditWindowTest.moc"
