// Window tests of what a crash left: every way of loading a file offers its journal the same way,
// journals of other files and of untitled texts are offered after start-up, and a journal that
// cannot be offered is kept aside with its reason; the recovery folder is the user's alone.
#include "UiTestSupport.h"

#include "edit/EditJournal.h"
#include "session/DatabaseFiles.h"
#include "session/RecoveryJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

using namespace zamtest;

namespace {

const QByteArray kRestored = QByteArrayLiteral("#Restored Game#SLUS-00007\r\n"
                                               "\"Kept\r\n"
                                               "80000007 0007\r\n"
                                               ".end\r\n");

QString describe(const std::vector<ModalWatch::Seen>& seen)
{
    QStringList out;
    for (const auto& one : seen)
        out << one.className + QStringLiteral(": ") + one.title + QStringLiteral(" / ") + one.text;
    return out.join(QStringLiteral("; "));
}

// Clicks the box's button with this text.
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

// Types the name into the file dialog's name box and presses Enter, as a user does.
ModalWatch::Answer typeFileName(const QString& name)
{
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* box = child<QLineEdit>(dialog, "fileNameEdit");
        QApplication::setActiveWindow(dialog);
        box->setFocus();
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    };
}

// A journal of `database` as it is on disk now, as a killed editor leaves it: it holds `text`.
bool leaveJournal(const QString& database, const QByteArray& text)
{
    zam::RecoveryJournal journal;
    return journal.start(database, zam::FileStamp::take(database), zamtest::bytes(text));
}

QString folder()
{
    return zam::RecoveryJournal::defaultFolder();
}

// Every journal in the recovery folder, kept aside ones included.
QStringList journalsLeft()
{
    return QDir(folder()).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

void emptyRecoveryFolder()
{
    QDir dir(folder());
    if (QFileInfo(folder()).isSymLink() || QFileInfo(folder()).isFile())
        QFile::remove(folder());
    chmod(QFile::encodeName(folder()).constData(), 0700);
    dir.removeRecursively();
}

bool updateComment(const Editor& e, const QString& game, const QString& cheat, const QString& comment)
{
    const List games = e.list("lstGames");
    games.setCurrentRow(games.find(game));
    const List cheats = e.list("lstCheats");
    cheats.setCurrentRow(cheats.find(cheat));
    if (cheats.currentText() != cheat)
        return false;
    e.get<QLineEdit>("txtComments")->setText(comment);
    e.get<QPushButton>("btnUpdate")->click();
    return e.window->isModified();
}

const QString kOffer = QStringLiteral("Unsaved changes to ");

} // namespace

class RecoveryPathsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { emptyRecoveryFolder(); }
    void cleanup() { emptyRecoveryFolder(); }

    void killedEditorsFileOfferedThroughTypedOpen();
    void everyLoadPathOffersTheSameJournal_data();
    void everyLoadPathOffersTheSameJournal();
    void otherFilesJournalsAskedOnceAfterStart_data();
    void otherFilesJournalsAskedOnceAfterStart();
    void untitledDatabaseIsJournalledAndOffered();
    void journalThatCannotBeOfferedIsKeptAsideWithItsReason_data();
    void journalThatCannotBeOfferedIsKeptAsideWithItsReason();
    void restoredJournalStaysUntilItsSuccessorIsWritten();
    void recoveryFolderMustBeTheUsersAlone_data();
    void recoveryFolderMustBeTheUsersAlone();
    void startFileThatCannotBeReadIsExplained_data();
    void startFileThatCannotBeReadIsExplained();
    void reloadOfAnOutsideChangeIsClean_data();
    void reloadOfAnOutsideChangeIsClean();
};

// The file a killed editor was editing is not the one the next start opens: File > Open, with its
// name typed into the real dialog, offers what the crash left instead of removing it.
void RecoveryPathsWindowTest::killedEditorsFileOfferedThroughTypedOpen()
{
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("mycopy.inf"));
    const QString expected = dir.filePath(QStringLiteral("expected.bin"));
    QVERIFY(writeFile(mine, sampleDatabase()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("codelist.inf")), kTwoGamesThreeCheats));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(ZAM_CRASH_CHILD), { dir.path(), mine, expected });
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("waiting"), 60000);
    child.kill();
    QVERIFY(child.waitForFinished());
    const QByteArray edited = readFile(expected);
    QVERIFY(!edited.isEmpty());

    // Started the usual way: codelist.inf; the other file's journal is asked about once, kept.
    setDisclaimerShown(true);
    formZAMEditor next(dir.path());
    {
        ModalWatch watch({ click(zam::ui::DatabaseFiles::laterButtonText()) });
        next.Form_Load();
        QCOMPARE(int(watch.seen().size()), 1);
        QVERIFY2(watch.seen()[0].text.contains(QDir::toNativeSeparators(mine)), qPrintable(describe(watch.seen())));
    }
    QCOMPARE(QByteArray::fromStdString(next.document().flatText()), kTwoGamesThreeCheats);

    ModalWatch watch({ typeFileName(QStringLiteral("mycopy.inf")), ModalWatch::button(QMessageBox::Yes) });
    triggerAction(&next, "mnuFileOpen");
    QCOMPARE(int(watch.seen().size()), 2);
    QCOMPARE(watch.seen()[0].className, QStringLiteral("QFileDialog"));
    QVERIFY2(
        watch.seen()[1].text.startsWith(kOffer + QDir::toNativeSeparators(mine)), qPrintable(describe(watch.seen())));
    QCOMPARE(next.currentPath(), mine);
    QCOMPARE(QByteArray::fromStdString(next.document().flatText()), edited);
    QVERIFY(next.isModified());
    QCOMPARE(readFile(mine), sampleDatabase());
}

void RecoveryPathsWindowTest::everyLoadPathOffersTheSameJournal_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    for (const char* path : { "start", "command line", "open", "reload", "switch" }) {
        QTest::newRow((std::string(path) + ", restored").c_str()) << QString::fromLatin1(path) << QMessageBox::Yes;
        QTest::newRow((std::string(path) + ", declined").c_str()) << QString::fromLatin1(path) << QMessageBox::No;
    }
}

// Whichever way the file comes in, the same question; Yes loads the journal's text unsaved, No
// loads the file and removes the journal.
void RecoveryPathsWindowTest::everyLoadPathOffersTheSameJournal()
{
    QFETCH(QString, path);
    QFETCH(QMessageBox::StandardButton, answer);
    Editor e(kTwoGamesThreeCheats, path != u"start" && path != u"command line");
    const QString other = e.dir.filePath(QStringLiteral("other.inf"));
    const QString favorites = e.dir.filePath(QStringLiteral("favorites.inf"));
    const QByteArray onDisk = kTwoGamesThreeCheats;
    QString loaded = e.path();
    std::vector<ModalWatch::Answer> answers;
    const char* action = nullptr;
    if (path == u"start") {
        QVERIFY(leaveJournal(e.path(), kRestored));
    } else if (path == u"command line") {
        QVERIFY(writeFile(other, onDisk));
        QVERIFY(leaveJournal(other, kRestored));
        e.window->setDatabasePath(other);
        loaded = other;
    } else if (path == u"open") {
        QVERIFY(writeFile(other, onDisk));
        QVERIFY(leaveJournal(other, kRestored));
        answers.push_back(ModalWatch::file(other));
        action = "mnuFileOpen";
        loaded = other;
    } else if (path == u"reload") {
        // Another program wrote the file, and a journal of it as it is now is there.
        QVERIFY(writeFile(e.path(), onDisk + ";\r\n"));
        QVERIFY(leaveJournal(e.path(), kRestored));
        answers.push_back(click(QStringLiteral("Reload")));
        action = "mnuFileSave";
    } else {
        // After the switch the database's path holds what favorites.inf held, and a journal of that.
        const QByteArray favorite = onDisk + ";fav\r\n";
        QVERIFY(writeFile(favorites, favorite));
        QVERIFY(writeFile(e.path(), favorite));
        QVERIFY(leaveJournal(e.path(), kRestored));
        QVERIFY(writeFile(e.path(), onDisk));
        action = "mnuEditSwitch";
    }
    answers.push_back(ModalWatch::button(answer));
    ModalWatch watch(std::move(answers));
    if (action)
        triggerAction(e.window.get(), action);
    else
        e.window->Form_Load();
    const auto& seen = watch.seen();
    QVERIFY2(!seen.empty(), qPrintable(path));
    const QString offer = seen.back().text;
    QVERIFY2(offer.startsWith(kOffer + QDir::toNativeSeparators(loaded)), qPrintable(describe(seen)));
    QVERIFY(offer.endsWith(QStringLiteral(" were found. Restore them?")));
    QCOMPARE(int(seen.size()), action && path != u"switch" ? 2 : 1);

    const bool restored = answer == QMessageBox::Yes;
    QCOMPARE(e.window->currentPath(), loaded);
    QCOMPARE(flatText(e) == kRestored, restored);
    QCOMPARE(e.window->isModified(), restored);
    QCOMPARE(e.list("lstGames").texts().contains(QStringLiteral("Restored Game")), restored);
    // Restored, the journal stays until a save; declined, it is gone.
    QTRY_COMPARE(QFile::exists(zam::RecoveryJournal::journalPath(loaded)), restored);
}

void RecoveryPathsWindowTest::otherFilesJournalsAskedOnceAfterStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("restore") << zam::ui::DatabaseFiles::restoreButtonText();
    QTest::newRow("later") << zam::ui::DatabaseFiles::laterButtonText();
    QTest::newRow("discard") << zam::ui::DatabaseFiles::discardButtonText();
}

// Two other files have journals, a third's file changed since: one question after start-up names
// the two and when they were last edited; the third is kept aside as always.
void RecoveryPathsWindowTest::otherFilesJournalsAskedOnceAfterStart()
{
    QFETCH(QString, answer);
    Editor e(kTwoGamesThreeCheats, false);
    const QString first = e.dir.filePath(QStringLiteral("first.inf"));
    const QString second = e.dir.filePath(QStringLiteral("second.inf"));
    const QString changed = e.dir.filePath(QStringLiteral("changed.inf"));
    for (const QString& file : { second, first, changed }) {
        QVERIFY(writeFile(file, kTwoGamesThreeCheats));
        QVERIFY(leaveJournal(file, kRestored + ";" + QFileInfo(file).fileName().toLatin1() + "\r\n"));
        QTest::qWait(5); // the newest is first.inf
    }
    QVERIFY(writeFile(changed, kTwoGamesThreeCheats + ";changed\r\n"));

    std::vector<ModalWatch::Seen> seen;
    {
        ModalWatch watch({ click(answer) });
        e.window->Form_Load();
        seen = watch.seen();
    }
    QCOMPARE(int(seen.size()), 1);
    const QString text = seen[0].text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(first) + QStringLiteral(", last edited ")), qPrintable(text));
    QVERIFY(text.contains(QDir::toNativeSeparators(second) + QStringLiteral(", last edited ")));
    QVERIFY(!text.contains(QStringLiteral("changed.inf")));
    QVERIFY(text.indexOf(QStringLiteral("first.inf")) < text.indexOf(QStringLiteral("second.inf")));
    QCOMPARE(seen[0].title, formZAMEditor::caption());
    QVERIFY(e.get<QLabel>("lblCredits")->text().contains(QStringLiteral("the file changed since")));

    const QString firstJournal = zam::RecoveryJournal::journalPath(first);
    const QString secondJournal = zam::RecoveryJournal::journalPath(second);
    if (answer == zam::ui::DatabaseFiles::restoreButtonText()) {
        QCOMPARE(e.window->currentPath(), first);
        QCOMPARE(flatText(e), kRestored + ";first.inf\r\n");
        QVERIFY(e.window->isModified());
        QVERIFY(QFile::exists(firstJournal));
    } else {
        QCOMPARE(e.window->currentPath(), e.path());
        QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    }
    const bool kept = answer != zam::ui::DatabaseFiles::discardButtonText();
    QCOMPARE(QFile::exists(secondJournal), kept);
    QCOMPARE(readFile(first), kTwoGamesThreeCheats);
    if (answer != zam::ui::DatabaseFiles::laterButtonText())
        return;
    // Later asks again at the next start.
    formZAMEditor next(e.dir.path());
    ModalWatch again({ click(zam::ui::DatabaseFiles::laterButtonText()) });
    next.Form_Load();
    QCOMPARE(int(again.seen().size()), 1);
    QVERIFY(again.seen()[0].text.contains(QStringLiteral("second.inf")));
}

// After a failed open, Add builds an untitled database: it is journalled under a name of its own
// and offered at the next start.
void RecoveryPathsWindowTest::untitledDatabaseIsJournalledAndOffered()
{
    QByteArray edited;
    {
        Editor e(QByteArray(), false);
        {
            ModalWatch cancel({ ModalWatch::file(QString()) });
            e.window->Form_Load();
        }
        QVERIFY(e.window->currentPath().isEmpty());
        e.get<QPushButton>("btnAdd")->click();
        e.get<QLineEdit>("txtGameName")->setText(QStringLiteral("Untitled Racer"));
        e.get<QLineEdit>("txtID")->setText(QStringLiteral("SLUS-01234"));
        e.get<QLineEdit>("txtDescription")->setText(QStringLiteral("Never Lost"));
        e.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80012345 0001"));
        e.get<QPushButton>("btnAdd")->click();
        QVERIFY(e.window->isModified());
        edited = flatText(e);
        QTRY_COMPARE(journalsLeft().filter(QStringLiteral("untitled-")).size(), 1);
        // Killed: nothing removes the journal.
        e.window.reset();
    }

    Editor e(kTwoGamesThreeCheats, false);
    {
        ModalWatch watch({ click(zam::ui::DatabaseFiles::restoreButtonText()) });
        e.window->Form_Load();
        QCOMPARE(int(watch.seen().size()), 1);
        QVERIFY2(watch.seen()[0].text.contains(QStringLiteral("an untitled database, last edited ")),
            qPrintable(watch.seen()[0].text));
    }
    QVERIFY(e.window->currentPath().isEmpty());
    QVERIFY(e.window->isModified());
    QCOMPARE(flatText(e), edited);
    QCOMPARE(e.list("lstGames").texts(), QStringList { QStringLiteral("Untitled Racer") });
    // The restored text has a journal again (a new one), and the old one is gone.
    QTRY_COMPARE(journalsLeft().filter(QStringLiteral("untitled-")).size(), 1);

    // Saved, it has a file and no untitled journal is left.
    const QString saved = e.dir.filePath(QStringLiteral("saved.inf"));
    ModalWatch saving({ [saved](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // "This file does not exist. Do you want to create it?" comes up inside the dialog.
        answerBox(QMessageBox::Yes);
        dialog->selectFile(saved);
        static_cast<QDialog*>(dialog)->accept();
    } });
    triggerAction(e.window.get(), "mnuFileSave");
    QVERIFY2(saving.seen().size() == 1, qPrintable(describe(saving.seen())));
    QCOMPARE(e.window->currentPath(), saved);
    QVERIFY(!e.window->isModified());
    QTRY_COMPARE(journalsLeft().filter(QStringLiteral("untitled-")).size(), 0);
}

void RecoveryPathsWindowTest::journalThatCannotBeOfferedIsKeptAsideWithItsReason_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("reason");
    QTest::newRow("garbage") << QStringLiteral("garbage")
                             << QStringLiteral("but their journal is not one the editor wrote");
    QTest::newRow("damaged in the middle")
        << QStringLiteral("damaged") << QStringLiteral("but their journal is damaged");
    QTest::newRow("no read rights") << QStringLiteral("mode 000")
                                    << QStringLiteral("but their journal cannot be read (");
    QTest::newRow("a folder in its place")
        << QStringLiteral("folder") << QStringLiteral("but their journal cannot be read (");
}

// A journal that cannot be offered is never removed: it is kept aside, and the status line says
// where and why (not "because the file changed since" when that is not so).
void RecoveryPathsWindowTest::journalThatCannotBeOfferedIsKeptAsideWithItsReason()
{
    QFETCH(QString, journal);
    QFETCH(QString, reason);
    if (journal == u"mode 000" && ::geteuid() == 0)
        QSKIP("root reads a file whatever its rights");
    Editor e(kTwoGamesThreeCheats, false);
    const QString path = zam::RecoveryJournal::journalPath(e.path());
    QByteArray kept;
    if (journal == u"garbage") {
        kept = QByteArray(300, '\x5a');
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(writeFile(path, kept));
    } else if (journal == u"damaged") {
        QVERIFY(leaveJournal(e.path(), kRestored));
        // One flipped byte in the length of the journal's text: no crash writes that.
        kept = readFile(path);
        const qsizetype length = kept.size() - kRestored.size() - qsizetype(zam::EditJournal::kRecordHeadSize) + 9;
        kept[length + 1] = char(kept[length + 1] ^ 0x10);
        QVERIFY(writeFile(path, kept));
    } else if (journal == u"mode 000") {
        QVERIFY(leaveJournal(e.path(), kRestored));
        kept = readFile(path);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    } else {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    }

    ModalWatch watch;
    e.window->Form_Load();
    QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    QVERIFY(!QFileInfo::exists(path));
    const QStringList aside = journalsLeft().filter(QStringLiteral(".recovery-aside"));
    const QStringList asideFolders = QDir(folder()).entryList({ QStringLiteral("*.recovery-aside") }, QDir::Dirs);
    QCOMPARE(aside.size() + asideFolders.size(), 1);
    const QString asidePath = QDir(folder()).filePath((aside + asideFolders).first());
    const QString status = e.get<QLabel>("lblCredits")->text();
    QVERIFY2(status.startsWith(kOffer + QDir::toNativeSeparators(e.path()) + QStringLiteral(" were found, ") + reason),
        qPrintable(status));
    QVERIFY(status.endsWith(
        QStringLiteral("; they were kept in ") + QDir::toNativeSeparators(asidePath) + QLatin1Char('.')));
    if (!kept.isEmpty()) {
        QFile::setPermissions(asidePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(asidePath), kept);
    }
}

// Yes to the restore loads the journal's text, whose own journal then replaces the old one. The
// old one must stay on the disk until the new one is there: a write that never lands (as in a
// kill before its rename) leaves it.
void RecoveryPathsWindowTest::restoredJournalStaysUntilItsSuccessorIsWritten()
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("codelist.inf"));
    QVERIFY(writeFile(database, kTwoGamesThreeCheats));
    QVERIFY(leaveJournal(database, kRestored));
    const QString path = zam::RecoveryJournal::journalPath(database);
    const QByteArray before = readFile(path);
    // The new journal's temporary file cannot be made.
    QVERIFY(QDir().mkpath(path + QStringLiteral(".zam-new/blocked")));

    zam::RecoveryJournal restored;
    QVERIFY(!restored.start(database, zam::FileStamp::take(database), zamtest::bytes(kRestored + ";more\r\n")));
    QCOMPARE(readFile(path), before);
    QVERIFY(QDir(path + QStringLiteral(".zam-new")).removeRecursively());
    QVERIFY(restored.start(database, zam::FileStamp::take(database), zamtest::bytes(kRestored + ";more\r\n")));
    const auto found = zam::RecoveryJournal::find(database, zam::FileStamp::take(database));
    QVERIFY(found);
    QCOMPARE(QByteArray::fromStdString(found->bytes), kRestored + ";more\r\n");
}

void RecoveryPathsWindowTest::recoveryFolderMustBeTheUsersAlone_data()
{
    QTest::addColumn<QString>("folderIs");
    QTest::addColumn<QString>("told");
    QTest::newRow("writable by others") << QStringLiteral("0777") << QStringLiteral(" can be written by other users");
    QTest::newRow("writable by the group")
        << QStringLiteral("0770") << QStringLiteral(" can be written by other users");
    QTest::newRow("a link to a folder") << QStringLiteral("link") << QStringLiteral(" is a link, not a folder");
    QTest::newRow("another user's") << QStringLiteral("owner") << QStringLiteral(" belongs to another user");
    QTest::newRow("made by the editor") << QStringLiteral("missing") << QString();
}

// Whoever can write to the recovery folder chooses what a restore puts back, and a link there
// sends the journal's bytes elsewhere: such a folder is refused, and a new one is the user's alone.
void RecoveryPathsWindowTest::recoveryFolderMustBeTheUsersAlone()
{
    QFETCH(QString, folderIs);
    QFETCH(QString, told);
    QTemporaryDir elsewhere;
    const QByteArray name = QFile::encodeName(folder());
    QVERIFY(QDir().mkpath(QFileInfo(folder()).absolutePath()));
    if (folderIs == u"link") {
        QVERIFY(QFile::link(elsewhere.path(), folder()));
    } else if (folderIs == u"owner") {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QVERIFY(QDir().mkpath(folder()));
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    } else if (folderIs != u"missing") {
        QVERIFY(QDir().mkpath(folder()));
        QCOMPARE(::chmod(name.constData(), mode_t(folderIs.toUInt(nullptr, 8))), 0);
    }

    Editor e(kTwoGamesThreeCheats);
    QVERIFY(updateComment(e, QStringLiteral("First Game"), QStringLiteral("Alpha"), QStringLiteral("one")));
    auto* status = e.get<QLabel>("lblCredits");
    if (told.isEmpty()) {
        QTRY_VERIFY(QFile::exists(zam::RecoveryJournal::journalPath(e.path())));
        struct stat info { };
        QCOMPARE(::lstat(name.constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
        return;
    }
    const QString expected = QStringLiteral(" cannot be written: ") + QDir::toNativeSeparators(folder()) + told;
    QTRY_VERIFY2(status->text().contains(expected), qPrintable(status->text()));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
    // Undone, the window closes without a question.
    triggerAction(e.window.get(), "mnuEditUndo");
    QVERIFY(!e.window->isModified());
    if (folderIs == u"link")
        QVERIFY(QFile::remove(folder()));
}

void RecoveryPathsWindowTest::startFileThatCannotBeReadIsExplained_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::newRow("0 bytes") << QStringLiteral("empty") << QStringLiteral(" is empty (0 bytes) and holds no database.");
    QTest::newRow("a loop of links") << QStringLiteral("loop") << QStringLiteral(" is a link that leads to no file");
}

// At start-up a codelist.inf that cannot be a database says why before the Open dialog opens.
void RecoveryPathsWindowTest::startFileThatCannotBeReadIsExplained()
{
    QFETCH(QString, file);
    QFETCH(QString, said);
    Editor e(QByteArray(), false);
    if (file == u"empty") {
        QVERIFY(writeFile(e.path(), QByteArray()));
    } else {
        const QString other = e.dir.filePath(QStringLiteral("other.inf"));
        QVERIFY(QFile::link(other, e.path()));
        QVERIFY(QFile::link(e.path(), other));
    }
    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok), ModalWatch::file(QString()) });
    e.window->Form_Load();
    const auto& seen = watch.seen();
    QCOMPARE(int(seen.size()), 2);
    QVERIFY2(seen[0].text.startsWith(QDir::toNativeSeparators(e.path()) + said), qPrintable(describe(seen)));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QCOMPARE(seen[1].className, QStringLiteral("QFileDialog"));
}

void RecoveryPathsWindowTest::reloadOfAnOutsideChangeIsClean_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("said");
    const QByteArray noEnd = QByteArrayLiteral("#Other Game#SLUS-00009\r\n\"Delta\r\n80000009 0009\r\n");
    const QString noEndSaid = QStringLiteral(": No end line; saving adds it.");
    QTest::newRow("whole") << noEnd + ".end\r\n" << false << QString();
    QTest::newRow("no end line") << noEnd << false << noEndSaid;
    QTest::newRow("no end line, no last CR LF") << noEnd.chopped(2) << false << noEndSaid;
    const QByteArray twoGames = QByteArray(kTwoGamesThreeCheats).replace(".end\r\n", "").chopped(2);
    QTest::newRow("two games, the last selected, no end line, no last CR LF") << twoGames << false << noEndSaid;
    QTest::newRow("LF line ends") << QByteArray(noEnd + ".end\r\n").replace("\r\n", "\n") << true
                                  << QStringLiteral(": LF line ends converted to CR LF; not saved yet.");
}

// Another program wrote the file (without the end line, say) and the user reloads it: the window
// is clean, unless a change must be kept, and then the status line says which.
void RecoveryPathsWindowTest::reloadOfAnOutsideChangeIsClean()
{
    QFETCH(QByteArray, written);
    QFETCH(bool, unsaved);
    QFETCH(QString, said);
    Editor e(kTwoGamesThreeCheats);
    const List games = e.list("lstGames");
    games.setCurrentRow(games.find(QStringLiteral("Second Game")));
    QVERIFY(writeFile(e.path(), written));
    ModalWatch watch({ click(QStringLiteral("Reload")), ModalWatch::button(QMessageBox::Yes) });
    triggerAction(e.window.get(), "mnuFileSave");
    QVERIFY(!watch.seen().empty());
    QVERIFY(e.list("lstGames").count() > 0);
    QCOMPARE(e.window->isModified(), unsaved);
    const auto* undo = e.window->findChild<QUndoStack*>(QStringLiteral("undoStack"));
    QVERIFY(!undo->canUndo());
    const QString status = e.get<QLabel>("lblCredits")->text();
    QVERIFY2(said.isEmpty() ? !status.contains(QDir::toNativeSeparators(e.path())) : status.contains(said),
        qPrintable(status));
    // A save writes what the editor shows, with its end line.
    ModalWatch saving;
    triggerAction(e.window.get(), "mnuFileSave");
    QVERIFY(readFile(e.path()).endsWith("\r\n.end\r\n"));
    QVERIFY(!e.window->isModified());
}

ZAM_UI_TEST_MAIN(RecoveryPathsWindowTest)
#include "RecoveryPathsWindowTest.moc"
