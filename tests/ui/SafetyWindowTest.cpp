// Window tests of what keeps the user's work: the recovery journal (written, offered, restored, and
// the journal a killed editor leaves), text that is not CR LF, changes made by another program, and
// the traps of Update, locked boxes, Save As names and equal titles.
#include "UiTestSupport.h"

#include "session/RecoveryJournal.h"
#include "store/LineEnds.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

using namespace zamtest;

namespace {

const QByteArray kOtherProgram = QByteArrayLiteral("#Other Game#SLUS-00009\r\n"
                                                   "\"Delta\r\n"
                                                   "80000009 0009\r\n"
                                                   ".end\r\n");

bool select(const Editor& e, const QString& game, const QString& cheat = {})
{
    const List games = e.list("lstGames");
    games.setCurrentRow(games.find(game));
    if (games.currentText() != game)
        return false;
    if (cheat.isEmpty())
        return true;
    const List cheats = e.list("lstCheats");
    cheats.setCurrentRow(cheats.find(cheat));
    return cheats.currentText() == cheat;
}

// Gives the selected cheat a comment through Update.
bool updateComment(const Editor& e, const QString& game, const QString& cheat, const QString& comment)
{
    if (!select(e, game, cheat))
        return false;
    e.get<QLineEdit>("txtComments")->setText(comment);
    ModalWatch watch;
    e.get<QPushButton>("btnUpdate")->click();
    return watch.seen().empty() && e.window->isModified();
}

void setFileTime(const QString& path, const QDateTime& when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Another program saves the file: new bytes and a later time.
void writeFromOutside(const QString& path, const QByteArray& bytes)
{
    const QDateTime before = QFileInfo(path).lastModified();
    QVERIFY(writeFile(path, bytes));
    setFileTime(path, before.addSecs(5));
}

// Clicks the box's button with this text (for boxes with buttons of their own).
ModalWatch::Answer click(const QString& text)
{
    return [text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == text) {
                    button->click();
                    return;
                }
            }
        }
        modal->close();
    };
}

QString describe(const std::vector<ModalWatch::Seen>& seen)
{
    QStringList out;
    for (const auto& one : seen)
        out << one.className + QStringLiteral(": ") + one.title + QStringLiteral(" / ") + one.text;
    return out.join(QStringLiteral("; "));
}

QString journalOf(const QString& databasePath)
{
    return zam::RecoveryJournal::journalPath(databasePath);
}

// What the next start would offer for the database as it is on disk now. The journal is replayed
// from a copy, so that looking never puts it aside or removes it.
std::optional<QByteArray> recoveryCopy(const QString& databasePath)
{
    QTemporaryDir look;
    if (!QFile::copy(journalOf(databasePath), zam::RecoveryJournal::journalPath(databasePath, look.path())))
        return std::nullopt;
    const auto found
        = zam::RecoveryJournal::find(databasePath, zam::FileStamp::take(databasePath), nullptr, look.path());
    if (!found)
        return std::nullopt;
    return QByteArray::fromStdString(found->bytes);
}

// The recovery folder is a file, so that no journal can be written; removed again on the way out.
struct BlockedRecoveryFolder {
    BlockedRecoveryFolder()
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        blocked = writeFile(folder, "in the way");
    }
    ~BlockedRecoveryFolder() { QFile::remove(folder); }
    const QString folder = zam::RecoveryJournal::defaultFolder();
    bool blocked = false;
};

bool activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class SafetyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void recoveryOfferedAfterDisclaimer_data();
    void recoveryOfferedAfterDisclaimer();
    void editsWriteCopyAndQuestionsFlushIt();
    void everyDialogTellsAFailedCopyFirst_data();
    void everyDialogTellsAFailedCopyFirst();
    void copyGoesWithCleanExitOrSave_data();
    void copyGoesWithCleanExitOrSave();
    void copyGoesWhenItsTextIsLeft_data();
    void copyGoesWhenItsTextIsLeft();
    void copyOfAChangedFileIsKeptAside();
    void copyThatCannotBeWrittenIsToldOnce();
    void killedEditorLeavesItsBytes();

    void textThatIsNotCrLf_data();
    void textThatIsNotCrLf();

    void outsideChangeBeforeSave_data();
    void outsideChangeBeforeSave();
    void outsideChangeOnActivation();

    void updateToTakenDescriptionRefused();
    void lockedBoxThatMessagePointsAtOpens();
    void saveAsAddsExtension_data();
    void saveAsAddsExtension();
    void equalTitlesToldApartByTooltip();
};

// ---------------------------------------------------------------------------------------------
// The recovery copy

void SafetyWindowTest::recoveryOfferedAfterDisclaimer_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("restored") << true << QMessageBox::Yes;
    QTest::newRow("declined") << true << QMessageBox::No;
    QTest::newRow("no copy") << false << QMessageBox::NoButton;
}

void SafetyWindowTest::recoveryOfferedAfterDisclaimer()
{
    QFETCH(bool, copy);
    QFETCH(QMessageBox::StandardButton, answer);

    Editor e(kTwoGamesThreeCheats, false);
    setFileTime(e.path(), QDateTime::currentDateTime().addSecs(-60));
    if (copy) {
        zam::RecoveryJournal journal;
        QVERIFY(journal.start(e.path(), zam::FileStamp::take(e.path()), zamtest::bytes(kOtherProgram)));
    }
    setDisclaimerShown(false);

    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok), ModalWatch::button(answer) });
    e.window->Form_Load();
    const auto& seen = watch.seen();
    QCOMPARE(int(seen.size()), copy ? 2 : 1);
    QVERIFY(seen[0].text.startsWith(QStringLiteral("VERY IMPORTANT")));
    const bool restored = answer == QMessageBox::Yes;
    if (copy) {
        const QString offer = QStringLiteral("Unsaved changes to ") + QDir::toNativeSeparators(e.path());
        QVERIFY2(seen[1].text.startsWith(offer), qPrintable(seen[1].text));
        QVERIFY(seen[1].text.endsWith(QStringLiteral(" were found. Restore them?")));
        QCOMPARE(seen[1].title, formZAMEditor::caption());
    }
    QCOMPARE(flatText(e), restored ? kOtherProgram : kTwoGamesThreeCheats);
    QCOMPARE(e.window->isModified(), restored);
    QCOMPARE(e.window->currentPath(), e.path());
    const QStringList listed = restored ? QStringList { QStringLiteral("Other Game") }
                                        : QStringList { QStringLiteral("First Game"), QStringLiteral("Second Game") };
    QCOMPARE(e.list("lstGames").texts(), listed);
    // A declined copy is gone; a restored one stays until the changes are saved.
    QTRY_COMPARE(recoveryCopy(e.path()).value_or(QByteArray()), restored ? kOtherProgram : QByteArray());
    QCOMPARE(readFile(e.path()), kTwoGamesThreeCheats);
}

// Every edit goes to the journal, off the window's thread; a question waits until it is on disk.
void SafetyWindowTest::editsWriteCopyAndQuestionsFlushIt()
{
    Editor e(kTwoGamesThreeCheats);
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Alpha"), QStringLiteral("one")));
    QTRY_COMPARE(recoveryCopy(e.path()).value_or(QByteArray()), flatText(e));
    QVERIFY(QFileInfo(journalOf(e.path())).absolutePath() != QFileInfo(e.path()).absolutePath());
    QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("codelist.inf") });

    QVERIFY(updateComment(e, QStringLiteral("Second Game"), QStringLiteral("Gamma"), QStringLiteral("two")));
    // Writing the copy leaves the lists and what is being typed as they are.
    QVERIFY(select(e, QStringLiteral("First Game"), QStringLiteral("Beta")));
    e.get<QLineEdit>("txtComments")->setText(QStringLiteral("still typing"));
    {
        std::optional<QByteArray> atQuestion;
        ModalWatch watch({ [&](QWidget* modal) {
            atQuestion = recoveryCopy(e.path());
            ModalWatch::button(QMessageBox::No)(modal);
        } });
        triggerAction(e.window.get(), "mnuEditDelete");
        QCOMPARE(int(watch.seen().size()), 1);
        QCOMPARE(atQuestion.value_or(QByteArray()), flatText(e));
    }
    QVERIFY(flatText(e).contains(".two\r\n"));
    QCOMPARE(e.list("lstGames").currentText(), QStringLiteral("First Game"));
    QCOMPARE(e.list("lstCheats").currentText(), QStringLiteral("Beta"));
    QCOMPARE(e.get<QLineEdit>("txtComments")->text(), QStringLiteral("still typing"));
    QCOMPARE(e.get<QLineEdit>("txtDescription")->text(), QStringLiteral("Beta"));
    QCOMPARE(readFile(e.path()), kTwoGamesThreeCheats);
}

// A journal that cannot be written is told before whichever modal dialog comes next, from the one
// place that watches the window: message boxes, file dialogs, the export and the find dialog alike.
void SafetyWindowTest::everyDialogTellsAFailedCopyFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialog"); // the class of the dialog that follows the warning
    QTest::newRow("question") << QStringLiteral("mnuEditDelete") << QStringLiteral("QMessageBox");
    QTest::newRow("file dialog") << QStringLiteral("mnuFileImportCheats") << QStringLiteral("QFileDialog");
    QTest::newRow("export dialog") << QStringLiteral("mnuFileExport") << QStringLiteral("QFileDialog");
    QTest::newRow("find dialog") << QStringLiteral("mnuEditFind") << QStringLiteral("QInputDialog");
}

void SafetyWindowTest::everyDialogTellsAFailedCopyFirst()
{
    QFETCH(QString, action);
    QFETCH(QString, dialog);
    BlockedRecoveryFolder blocked;
    QVERIFY(blocked.blocked);
    Editor e(kTwoGamesThreeCheats);
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Alpha"), QStringLiteral("one")));
    QTRY_VERIFY(e.get<QLabel>("lblCredits")->text().startsWith(QStringLiteral("The recovery copy ")));

    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok), ModalWatch::button(QMessageBox::No) });
    triggerAction(e.window.get(), action.toLatin1().constData());
    QTRY_COMPARE(int(watch.seen().size()), 2);
    QTest::qWait(20);
    QCOMPARE(int(watch.seen().size()), 2);
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Warning);
    QVERIFY(watch.seen()[0].text.startsWith(QStringLiteral("The recovery copy ")));
    QCOMPARE(watch.seen()[1].className, dialog);
}

void SafetyWindowTest::copyGoesWithCleanExitOrSave_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("copyLeft");
    QTest::newRow("close, changes dropped") << QStringLiteral("mnuFileExit") << QMessageBox::No << false;
    QTest::newRow("close, changes saved") << QStringLiteral("mnuFileExit") << QMessageBox::Yes << false;
    QTest::newRow("close cancelled") << QStringLiteral("mnuFileExit") << QMessageBox::Cancel << true;
    QTest::newRow("save") << QStringLiteral("mnuFileSave") << QMessageBox::NoButton << false;
}

void SafetyWindowTest::copyGoesWithCleanExitOrSave()
{
    QFETCH(QString, action);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, copyLeft);

    Editor e(kTwoGamesThreeCheats);
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Beta"), QStringLiteral("kept?")));
    QTRY_VERIFY(recoveryCopy(e.path()).has_value());
    ModalWatch watch({ ModalWatch::button(answer) });
    triggerAction(e.window.get(), action.toLatin1().constData());
    QTest::qWait(20);
    QCOMPARE(recoveryCopy(e.path()).has_value(), copyLeft);
}

// Undoing back to the saved text, or loading another file, leaves nothing that the next start
// could offer: the copy would put undone or dropped edits back over the file.
void SafetyWindowTest::copyGoesWhenItsTextIsLeft_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("undone to the saved text") << QStringLiteral("undo");
    QTest::newRow("another file opened, changes dropped") << QStringLiteral("open");
    QTest::newRow("the file reloaded, changes dropped") << QStringLiteral("reload");
}

void SafetyWindowTest::copyGoesWhenItsTextIsLeft()
{
    QFETCH(QString, leave);
    Editor e(kTwoGamesThreeCheats);
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Beta"), QStringLiteral("gone?")));
    QTRY_VERIFY(recoveryCopy(e.path()).has_value());
    const QString copyPath = journalOf(e.path());

    const QString other = e.dir.filePath(QStringLiteral("other.inf"));
    QVERIFY(writeFile(other, kOtherProgram));
    if (leave == u"undo") {
        triggerAction(e.window.get(), "mnuEditUndo");
        QVERIFY(!e.window->isModified());
        // Removed by the journal's thread; until then the journal replays to the file's own text,
        // which is never offered.
        QTRY_VERIFY(!QFile::exists(copyPath));
    } else {
        // Open: "Do you want to save the changes?" No, then the file. Reload: the change
        // question, then Reload, then "Your unsaved changes will be lost" Yes.
        const bool open = leave == u"open";
        if (!open)
            writeFromOutside(e.path(), kOtherProgram);
        ModalWatch watch(open
                ? std::vector<ModalWatch::Answer> { ModalWatch::button(QMessageBox::No), ModalWatch::file(other) }
                : std::vector<ModalWatch::Answer> {
                    click(QStringLiteral("Reload")), ModalWatch::button(QMessageBox::Yes) });
        triggerAction(e.window.get(), open ? "mnuFileOpen" : "mnuFileSave");
        QCOMPARE(int(watch.seen().size()), 2);
        QCOMPARE(e.window->currentPath(), open ? other : e.path());
        QVERIFY(!QFile::exists(copyPath));
    }
    {
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuFileExit");
        QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    }
    QTest::qWait(20); // a write that was still due would come now
    QVERIFY(!QFile::exists(copyPath));

    formZAMEditor next(e.dir.path());
    next.setDatabasePath(e.path());
    ModalWatch watch;
    next.Form_Load();
    QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    QCOMPARE(QByteArray::fromStdString(next.document().flatText()), readFile(e.path()));
}

// Another program saved the file after the copy was made from it, and the editor died: restoring
// the copy would put the older text over that save. It is moved aside and named, not offered.
void SafetyWindowTest::copyOfAChangedFileIsKeptAside()
{
    Editor e(kTwoGamesThreeCheats);
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Beta"), QStringLiteral("older")));
    QTRY_VERIFY(recoveryCopy(e.path()).has_value());
    const QString copyPath = journalOf(e.path());
    e.window.reset(); // killed: no exit that would remove the copy
    QVERIFY(QFile::exists(copyPath));
    // The other program's clock, or a copy tool, may give the file any time at all.
    QVERIFY(writeFile(e.path(), kOtherProgram));
    setFileTime(e.path(), QDateTime::currentDateTime().addSecs(-3600));

    formZAMEditor next(e.dir.path());
    next.setDatabasePath(e.path());
    ModalWatch watch;
    next.Form_Load();
    QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    QCOMPARE(QByteArray::fromStdString(next.document().flatText()), kOtherProgram);
    QVERIFY(!next.isModified());
    QVERIFY(!QFile::exists(copyPath));
    const QStringList aside = QDir(QFileInfo(copyPath).absolutePath())
                                  .entryList({ QFileInfo(e.path()).fileName() + QStringLiteral("-*.recovery-aside") });
    QCOMPARE(aside.size(), 1);
    const QString asidePath = QFileInfo(copyPath).absoluteDir().filePath(aside[0]);
    QVERIFY(readFile(asidePath).contains("older"));
    QCOMPARE(child<QLabel>(&next, "lblCredits")->text(),
        QStringLiteral("Unsaved changes to ") + QDir::toNativeSeparators(e.path())
            + QStringLiteral(" were found, but the file changed since; they were kept in ")
            + QDir::toNativeSeparators(asidePath) + QLatin1Char('.'));
    QVERIFY(QFile::remove(asidePath));
}

// The recovery folder is a file: the user hears of it once in the status line and once before
// the first question, and the editor keeps trying.
void SafetyWindowTest::copyThatCannotBeWrittenIsToldOnce()
{
    auto blocked = std::make_unique<BlockedRecoveryFolder>();
    QVERIFY(blocked->blocked);
    const QString folder = blocked->folder;

    Editor e(kTwoGamesThreeCheats);
    const QString told = QStringLiteral("The recovery copy ") + QDir::toNativeSeparators(journalOf(e.path()))
        + QStringLiteral(" cannot be written: ") + QDir::toNativeSeparators(folder)
        + QStringLiteral(" is a file, not a folder. Until it can, a crash loses every unsaved change.");
    auto* status = e.get<QLabel>("lblCredits");
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Alpha"), QStringLiteral("one")));
    QTRY_COMPARE(status->text(), told);

    // The question that should have been preceded by a copy is preceded by the news instead.
    QVERIFY(select(e, QStringLiteral("First Game")));
    const auto deleteGame = [&] {
        ModalWatch watch({ ModalWatch::button(QMessageBox::Ok), ModalWatch::button(QMessageBox::No) });
        triggerAction(e.window.get(), "mnuEditDelete");
        return watch.seen();
    };
    const auto first = deleteGame();
    QCOMPARE(int(first.size()), 2);
    QCOMPARE(first[0].text, told);
    QCOMPARE(first[0].icon, QMessageBox::Warning);
    QCOMPARE(first[0].title, formZAMEditor::caption());
    QCOMPARE(first[1].icon, QMessageBox::Question);

    // Once is enough: later failures go unannounced.
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Beta"), QStringLiteral("two")));
    const auto second = deleteGame();
    QCOMPARE(int(second.size()), 1);
    QCOMPARE(second[0].icon, QMessageBox::Question);
    QVERIFY(status->text() != told);

    // A journal that lost a step could not give the text back, so it waits for a fresh start:
    // mended, the next save starts it, and the next edit is kept.
    blocked.reset();
    triggerAction(e.window.get(), "mnuFileSave");
    QVERIFY(!e.window->isModified());
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Alpha"), QStringLiteral("three")));
    QCOMPARE(int(deleteGame().size()), 1);
    QCOMPARE(recoveryCopy(e.path()).value_or(QByteArray()), flatText(e));
}

// A child editor makes edits, waits at a question (so the copy holds every edit) and is killed;
// the next start offers exactly the bytes it had.
void SafetyWindowTest::killedEditorLeavesItsBytes()
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("codelist.inf"));
    const QString expected = dir.filePath(QStringLiteral("expected.bin"));
    QVERIFY(writeFile(database, sampleDatabase()));
    setFileTime(database, QDateTime::currentDateTime().addSecs(-60));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(ZAM_CRASH_CHILD), { dir.path(), database, expected });
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("waiting"), 60000);
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const QByteArray edited = readFile(expected);
    QVERIFY(!edited.isEmpty());
    QVERIFY(edited != sampleDatabase());
    QCOMPARE(readFile(database), sampleDatabase());

    setDisclaimerShown(true);
    formZAMEditor next(dir.path());
    next.setDatabasePath(database);
    ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
    next.Form_Load();
    QCOMPARE(int(watch.seen().size()), 1);
    QVERIFY(watch.seen()[0].text.startsWith(QStringLiteral("Unsaved changes to ")));
    QCOMPARE(QByteArray::fromStdString(next.document().flatText()), edited);
    QVERIFY(next.isModified());
}

// ---------------------------------------------------------------------------------------------
// Files that are not CR LF text

void SafetyWindowTest::textThatIsNotCrLf_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("loaded");

    const QByteArray lf = QByteArrayLiteral("#Lf Game#SLUS-00005\n\"Epsilon\n80000005 0005\n.end\n");
    QTest::newRow("LF converted") << lf << QMessageBox::Yes
                                  << QStringLiteral(" uses LF line ends. Convert them to CR LF?") << true;
    QTest::newRow("LF kept out") << lf << QMessageBox::No
                                 << QStringLiteral(" uses LF line ends. Convert them to CR LF?") << false;
    QTest::newRow("no database") << QByteArrayLiteral("just some\nnotes\n") << QMessageBox::Ok
                                 << QStringLiteral(" is not a cheat database.") << false;
    // A picture's signature holds a CR LF: that makes no database of it.
    QTest::newRow("picture renamed .inf") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\n#\x08\x06", 24)
                                          << QMessageBox::Ok << QStringLiteral(" is not a cheat database.") << false;
}

void SafetyWindowTest::textThatIsNotCrLf()
{
    QFETCH(QByteArray, file);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, message);
    QFETCH(bool, loaded);

    Editor e(kTwoGamesThreeCheats);
    const QString other = e.dir.filePath(QStringLiteral("other.inf"));
    QVERIFY(writeFile(other, file));
    ModalWatch watch({ ModalWatch::file(other), ModalWatch::button(answer) });
    triggerAction(e.window.get(), "mnuFileOpen");
    QCOMPARE(int(watch.seen().size()), 2);
    QCOMPARE(watch.seen()[1].text, QDir::toNativeSeparators(other) + message);

    QCOMPARE(
        flatText(e), loaded ? QByteArray::fromStdString(zam::lfToCrLf(zamtest::bytes(file))) : kTwoGamesThreeCheats);
    QCOMPARE(e.window->currentPath(), loaded ? other : e.path());
    QCOMPARE(e.window->isModified(), loaded);
    QCOMPARE(e.list("lstGames").count(), loaded ? 1 : 2);
    QCOMPARE(readFile(other), file);
    if (!loaded)
        return;
    // The converted text saves without a question about the file having changed.
    ModalWatch saving;
    triggerAction(e.window.get(), "mnuFileSave");
    QVERIFY2(saving.seen().empty(), qPrintable(describe(saving.seen())));
    QCOMPARE(readFile(other), flatText(e));
}

// ---------------------------------------------------------------------------------------------
// Changes made by another program

void SafetyWindowTest::outsideChangeBeforeSave_data()
{
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QMessageBox::StandardButton>("confirm");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("onDisk"); // "editor" or "other"
    QTest::addColumn<QString>("inEditor"); // "edited" or "other"

    QTest::newRow("unchanged file: no question") << false << QString() << QMessageBox::NoButton << 0 << "editor"
                                                 << "edited";
    QTest::newRow("overwrite") << true << "Overwrite" << QMessageBox::NoButton << 1 << "editor"
                               << "edited";
    QTest::newRow("cancel") << true << "Cancel" << QMessageBox::NoButton << 1 << "other"
                            << "edited";
    QTest::newRow("reload, edits dropped") << true << "Reload" << QMessageBox::Yes << 2 << "other"
                                           << "other";
    QTest::newRow("reload, edits kept") << true << "Reload" << QMessageBox::No << 2 << "other"
                                        << "edited";
}

void SafetyWindowTest::outsideChangeBeforeSave()
{
    QFETCH(bool, outside);
    QFETCH(QString, choice);
    QFETCH(QMessageBox::StandardButton, confirm);
    QFETCH(int, boxes);
    QFETCH(QString, onDisk);
    QFETCH(QString, inEditor);

    Editor e(kTwoGamesThreeCheats);
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Alpha"), QStringLiteral("mine")));
    const QByteArray edited = flatText(e);
    if (outside)
        writeFromOutside(e.path(), kOtherProgram);

    ModalWatch watch({ click(choice), ModalWatch::button(confirm) });
    triggerAction(e.window.get(), "mnuFileSave");
    QCOMPARE(int(watch.seen().size()), boxes);
    if (boxes > 0) {
        QCOMPARE(watch.seen()[0].text,
            QDir::toNativeSeparators(e.path()) + QStringLiteral(" was changed outside the editor."));
        QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
    }
    QCOMPARE(readFile(e.path()), onDisk == QLatin1String("editor") ? edited : kOtherProgram);
    QCOMPARE(flatText(e), inEditor == QLatin1String("edited") ? edited : kOtherProgram);
    QCOMPARE(e.window->isModified(), inEditor == QLatin1String("edited") && onDisk != QLatin1String("editor"));

    // After the editor's own save or reload the file is known again: saving asks nothing.
    if (readFile(e.path()) == flatText(e)) {
        const QString game = e.list("lstGames").text(0);
        QVERIFY(select(e, game));
        QVERIFY(updateComment(e, game, e.list("lstCheats").text(0), QStringLiteral("again")));
        ModalWatch again;
        triggerAction(e.window.get(), "mnuFileSave");
        QVERIFY2(again.seen().empty(), qPrintable(describe(again.seen())));
        QCOMPARE(readFile(e.path()), flatText(e));
    }
}

void SafetyWindowTest::outsideChangeOnActivation()
{
    Editor e(kTwoGamesThreeCheats);
    e.window->show();
    QVERIFY(activate(e.window.get()));
    // Another window takes the activation and goes away again. True when the editor is active
    // afterwards: a box that came up meanwhile has taken the activation with it.
    const auto comeBack = [&] {
        QWidget elsewhere;
        elsewhere.show();
        if (!QTest::qWaitForWindowExposed(&elsewhere) || !activate(&elsewhere))
            return false;
        elsewhere.hide();
        QTest::qWait(20);
        const bool active = activate(e.window.get());
        QTest::qWait(20);
        return active;
    };

    {
        ModalWatch watch;
        QVERIFY(comeBack());
        QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    }
    writeFromOutside(e.path(), kOtherProgram);
    {
        ModalWatch watch({ click(QStringLiteral("Cancel")) });
        comeBack();
        QTRY_COMPARE(int(watch.seen().size()), 1);
        QCOMPARE(watch.seen()[0].text,
            QDir::toNativeSeparators(e.path()) + QStringLiteral(" was changed outside the editor."));
        // Declined: not asked again while the file stays so.
        QVERIFY(comeBack());
        QCOMPARE(int(watch.seen().size()), 1);
    }
    QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    QByteArray third = kOtherProgram;
    third.replace("Delta", "Zeta");
    writeFromOutside(e.path(), third);
    {
        ModalWatch watch({ click(QStringLiteral("Reload")) });
        comeBack();
        QTRY_COMPARE(int(watch.seen().size()), 1);
    }
    QCOMPARE(flatText(e), third);
    QVERIFY(!e.window->isModified());
}

// ---------------------------------------------------------------------------------------------
// Traps

void SafetyWindowTest::updateToTakenDescriptionRefused()
{
    Editor e(kTwoGamesThreeCheats);
    e.window->show();
    QVERIFY(activate(e.window.get()));
    QVERIFY(select(e, QStringLiteral("First Game"), QStringLiteral("Beta")));
    auto* description = e.get<QLineEdit>("txtDescription");
    description->setText(QStringLiteral("  Alpha "));
    e.get<QLineEdit>("txtComments")->setText(QStringLiteral("lost?"));
    ModalWatch watch;
    e.get<QPushButton>("btnUpdate")->click();
    QCOMPARE(int(watch.seen().size()), 1);
    QCOMPARE(watch.seen()[0].text, QStringLiteral("A cheat named 'Alpha' already exists in this game."));
    QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    QVERIFY(!e.window->isModified());
    // The box has given the activation back, as a window manager would.
    QVERIFY(activate(e.window.get()));
    QCOMPARE(QApplication::focusWidget(), description);
    QCOMPARE(e.list("lstCheats").texts(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));

    // Another game's cheat of that name, or the cheat's own name, is no clash.
    description->setText(QStringLiteral("Gamma"));
    e.get<QPushButton>("btnUpdate")->click();
    QCOMPARE(int(watch.seen().size()), 1);
    QCOMPARE(e.list("lstCheats").texts(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Gamma") }));
}

// A wild card taken out of the codes locks the extension box with its range still in it; the
// message about that range must let the user correct it.
void SafetyWindowTest::lockedBoxThatMessagePointsAtOpens()
{
    Editor e(sampleDatabase());
    e.window->show();
    QVERIFY(activate(e.window.get()));
    QVERIFY(select(e, QStringLiteral("Turbo Kart Mayhem"), QStringLiteral("Select Kart")));
    auto* extensions = e.get<QPlainTextEdit>("txtExtensions");
    QVERIFY(extensions->isEnabled());
    e.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("800A1234 0000"));
    QVERIFY(!extensions->isEnabled());

    ModalWatch watch;
    e.get<QPushButton>("btnUpdate")->click();
    QCOMPARE(int(watch.seen().size()), 1);
    QVERIFY2(watch.seen()[0].text.contains(QStringLiteral("?00-0F")), qPrintable(watch.seen()[0].text));
    QVERIFY(extensions->isEnabled());
    QVERIFY(activate(e.window.get()));
    QCOMPARE(QApplication::focusWidget(), extensions);
    extensions->clear();
    e.get<QPushButton>("btnUpdate")->click();
    QCOMPARE(int(watch.seen().size()), 1);
    QVERIFY(e.window->isModified());
}

void SafetyWindowTest::saveAsAddsExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension, database filter") << "mine" << 0 << "mine.inf";
    QTest::newRow("no extension, all files") << "mine" << 1 << "mine";
    QTest::newRow("own extension kept") << "mine.txt" << 0 << "mine.txt";
}

void SafetyWindowTest::saveAsAddsExtension()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, saved);

    Editor e(kTwoGamesThreeCheats);
    const QString folder = e.dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    // The question about creating the file comes from inside the dialog's own accept.
    auto question = std::make_shared<BoxSeen>();
    whenModal([&, question](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        auto seen = answerBox(QMessageBox::Yes);
        dialog->selectNameFilter(dialog->nameFilters().at(filter));
        dialog->selectFile(QDir(folder).filePath(typed));
        static_cast<QDialog*>(dialog)->accept();
        *question = *seen;
    });
    triggerAction(e.window.get(), "mnuFileSaveAs");
    QVERIFY(question->shown);
    QVERIFY2(question->text.startsWith(QDir::toNativeSeparators(QDir(folder).filePath(saved)) + QStringLiteral("\r\n")),
        qPrintable(question->text));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { saved });
    QCOMPARE(e.window->currentPath(), QDir::toNativeSeparators(QDir(folder).filePath(saved)));
}

void SafetyWindowTest::equalTitlesToldApartByTooltip()
{
    Editor e(QByteArrayLiteral("#Space Saga#SLUS-00100\r\n\"A\r\n80000001 0001\r\n"
                               "#Space Saga#SLUS-00101\r\n\"B\r\n80000002 0002\r\n.end\r\n"));
    const List games = e.list("lstGames");
    QCOMPARE(games.texts(), (QStringList { QStringLiteral("Space Saga"), QStringLiteral("Space Saga") }));
    QCOMPARE(games.toolTip(0), QStringLiteral("Space Saga\nSLUS-00100"));
    QCOMPARE(games.toolTip(1), QStringLiteral("Space Saga\nSLUS-00101"));
}

ZAM_UI_TEST_MAIN(SafetyWindowTest)
#include "SafetyWindowTest.moc"
