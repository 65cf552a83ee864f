// The recovery journal on disk: where it lives, what an edit adds to it, when it is offered at the
// next start, and what is done with one that must not be.
#include "session/RecoveryJournal.h"

#include "EditWalk.h"
#include "UiTestSupport.h"
#include "edit/EditJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <string>

using zam::EditJournal;
using zam::FileStamp;
using zam::RecoveryJournal;
using zam::testing_support::EditWalk;

namespace {

// Opening for read and write is needed to set the time, so this returns false when the file cannot
// be opened that way or is gone; the bytes are left as they are.
bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

// The sample database in a folder of its own, last changed an hour ago, loaded into a document,
// and a separate recovery folder.
struct Fixture {
    // The default argument reads the sample again on each construction, so every fixture starts
    // from the same bytes whatever an earlier one changed.
    explicit Fixture(
        const QByteArray& content = zamtest::readFile(zamtest::examplesDir() + QStringLiteral("/codelist.inf")))
    {
        // The database sits in db/ and the journal in recovery/, two sibling folders, so the
        // recovery folder is never the database's own.
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        zamtest::writeFile(databasePath(), content);
        // The file is dated an hour back so that setting its time to now later is a change the
        // stamp can see.
        setModified(databasePath(), QDateTime::currentDateTime().addSecs(-3600));
        loaded = zamtest::bytes(content);
        doc.load(loaded);
    }
    QString databasePath() const { return dir.filePath(QStringLiteral("db/codelist.inf")); }
    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    FileStamp stampNow() const { return FileStamp::take(databasePath()); }
    // The stamp is taken at the moment of the call, so a change made to the file after the walk
    // reaches find.
    std::optional<RecoveryJournal::Recovered> find(QString* aside = nullptr) const
    {
        return RecoveryJournal::find(databasePath(), stampNow(), aside, folder());
    }
    // Starts the journal on the loaded file and records `steps` steps of a walk.
    void walk(RecoveryJournal& journal, int steps, unsigned seed = 1)
    {
        // The stamp is built from the loaded bytes, and the journal is tied to the text the
        // document holds.
        QVERIFY(journal.start(databasePath(), FileStamp::ofContent(databasePath(), loaded)));
        // The walk edits f.doc in place, so f.doc.writtenText() is always the text the journal
        // should give back.
        walker.emplace(doc, seed);
        more(journal, steps);
    }
    // Requires walk to have run first, since it steps the walker that walk sets up.
    void more(RecoveryJournal& journal, int steps)
    {
        for (int k = 0; k < steps; ++k) {
            const EditWalk::Step step = walker->next();
            QVERIFY(journal.recordStep(step.edit, step.forward));
        }
    }

    QTemporaryDir dir;
    std::string loaded;
    zam::Document doc;
    std::optional<EditWalk> walker;
};

} // namespace

// Each slot makes its own Fixture, so every test has its own temporary database and recovery
// folder.
class RecoveryJournalTest : public QObject {
    Q_OBJECT

private slots:
    void editsComeBackExactlyAndOnlyFromTheRecoveryFolder()
    {
        Fixture f;
        RecoveryJournal journal(f.folder());
        // Making the journal object writes nothing; the file appears only once the walk records.
        QVERIFY(!QFileInfo::exists(journal.path()));
        f.walk(journal, 25);
        QCOMPARE(QFileInfo(journal.path()).absolutePath(), QFileInfo(f.folder()).absoluteFilePath());
        // Hidden files are listed too: neither the journal nor a temporary file of it may land
        // beside the database.
        QCOMPARE(QDir(f.dir.filePath(QStringLiteral("db"))).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("codelist.inf") });

        QString aside;
        const auto recovered = f.find(&aside);
        QVERIFY(recovered);
        QVERIFY(recovered->bytes == f.doc.writtenText());
        QCOMPARE(recovered->steps, std::size_t(25));
        // The time is the journal's own last write, so it must be close to now and not an hour
        // back like the file.
        QVERIFY(qAbs(recovered->written.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(aside.isEmpty());
        // A journal that is found stays until the session decides: offered again after a crash.
        QVERIFY(f.find());

        // A journal in the database's own folder could be taken for a database: refused.
        RecoveryJournal beside(f.dir.filePath(QStringLiteral("db")));
        // Starting is allowed here; the refusal comes with the first step that would write.
        QVERIFY(beside.start(f.databasePath(), f.stampNow()));
        // The document is reset to the file's text so the new walk's edit fits the file that
        // beside was started on.
        f.doc.load(f.loaded);
        EditWalk walk(f.doc, 2);
        QVERIFY(!beside.recordStep(walk.next().edit, true));
        QCOMPARE(beside.errorString(), QStringLiteral("The recovery folder is the database's own folder."));
    }

    // Each step adds its own record and nothing else, however big the file.
    void anEditAppendsItsStepNotTheFile()
    {
        QByteArray big = zamtest::readFile(zamtest::examplesDir() + QStringLiteral("/codelist.inf"));
        const qsizetype end = big.indexOf(".end");
        const QByteArray games = big.mid(big.indexOf('#'), end - big.indexOf('#'));
        // Everything before .end, with each copy of the games after it given its own id prefix
        // (#SL0-, #SL1-, ...) so that no two games share a key.
        QByteArray many = big.left(end);
        for (int copy = 0; copy < 2000; ++copy)
            many += QByteArray(games).replace("#SL", "#SL" + QByteArray::number(copy) + '-');
        many += ".end\r\n";
        Fixture f(many);
        RecoveryJournal journal(f.folder());
        f.walk(journal, 1);
        // After one step the journal is under a 500th of the file, so starting does not write out
        // the whole text.
        QVERIFY(QFileInfo(journal.path()).size() < many.size() / 500);
        for (int k = 0; k < 20; ++k) {
            const qint64 before = QFileInfo(journal.path()).size();
            const EditWalk::Step step = f.walker->next();
            // The exact bytes that this step adds, worked out on their own before it is recorded.
            const std::size_t record = EditJournal::step(step.edit, step.forward, 0).size();
            QVERIFY(journal.recordStep(step.edit, step.forward));
            // The growth equals that record to the byte: nothing is rewritten or padded around it.
            QCOMPARE(QFileInfo(journal.path()).size(), before + qint64(record));
        }
        QVERIFY(f.find()->bytes == f.doc.writtenText());
    }

    void aJournalOfAFileChangedSinceIsKeptAsideAndNeverOffered()
    {
        struct Case {
            const char* name;
            std::function<void(const QString&)> change;
            bool offered;
        } cases[] = {
            { "only touched", [](const QString& path) { setModified(path, QDateTime::currentDateTime()); }, true },
            { "another program saved it",
                [](const QString& path) {
                    QFile file(path);
                    QVERIFY(file.open(QIODevice::Append));
                    file.write(";a remark\r\n");
                },
                false },
            { "gone", [](const QString& path) { QFile::remove(path); }, false },
        };
        for (const Case& c : cases) {
            Fixture f;
            RecoveryJournal journal(f.folder());
            f.walk(journal, 5);
            c.change(f.databasePath());
            QString aside;
            const auto recovered = f.find(&aside);
            QVERIFY2(bool(recovered) == c.offered, c.name);
            if (c.offered)
                continue;
            // A refused journal is moved, not deleted: it now sits at a path ending in
            // .recovery-aside, and its own path is empty.
            QVERIFY2(aside.endsWith(QStringLiteral(".recovery-aside")) && QFileInfo::exists(aside), c.name);
            QVERIFY2(!QFileInfo::exists(journal.path()), c.name);
            aside.clear();
            // A second find sees no journal and sets no aside path, so the move happens only once.
            QVERIFY2(!f.find(&aside) && aside.isEmpty(), c.name);
        }
    }

    void aDamagedJournalOffersNothingAndATornLastStepTheTextBeforeIt()
    {
        // The texts after 0..5 steps, and the journal's length after each.
        Fixture f;
        RecoveryJournal journal(f.folder());
        QVERIFY(journal.start(f.databasePath(), f.stampNow()));
        EditWalk walk(f.doc, 3);
        // states[k] is the text after k steps and ends[k] the journal's length then; ends[0] is
        // only a placeholder for the first slot.
        std::vector<std::string> states { f.loaded };
        std::vector<qint64> ends { 0 };
        for (int k = 0; k < 5; ++k) {
            const EditWalk::Step step = walk.next();
            QVERIFY(journal.recordStep(step.edit, step.forward));
            states.push_back(f.doc.writtenText());
            ends.push_back(QFileInfo(journal.path()).size());
        }
        const QByteArray whole = zamtest::readFile(journal.path());
        QByteArray damagedMiddle = whole;
        // One bit flipped three bytes before the end of the second record, in the middle of the
        // journal and not at its end, as no kill would leave it.
        damagedMiddle[ends[2] - 3] = char(damagedMiddle[ends[2] - 3] ^ 0x20);

        struct Case {
            const char* name;
            QByteArray journal;
            std::optional<std::string> offered;
        } cases[] = {
            { "whole", whole, states[5] },
            { "cut in its last step", whole.left(whole.size() - 1), states[4] },
            { "cut after its header", whole.left(ends[1] - 1), std::nullopt },
            { "damaged in the second step", damagedMiddle, std::nullopt },
            { "no journal at all", QByteArray("#Not#SLUS-00000\r\n"), std::nullopt },
        };
        for (const Case& c : cases) {
            QVERIFY(zamtest::writeFile(journal.path(), c.journal));
            QString aside;
            const auto recovered = f.find(&aside);
            QVERIFY2(bool(recovered) == bool(c.offered), c.name);
            if (recovered) {
                QVERIFY2(recovered->bytes == *c.offered, c.name);
                continue;
            }
            // A journal cut before its first step holds nothing to lose; damage is kept for a person.
            const bool damaged = std::string_view(c.name) != "cut after its header";
            QVERIFY2(aside.isEmpty() != damaged, c.name);
            // A damaged journal must be gone from its path; the header-cut one may stay, and it is
            // removed before the next case writes its bytes.
            QVERIFY2(!QFileInfo::exists(journal.path()) || !damaged, c.name);
            QFile::remove(journal.path());
        }
    }

    // The window's session: a load that starts unsaved is written at once, a text that is the file
    // again has nothing to offer, and a new start forgets the old journal.
    void startAndDiscardFollowTheFileOnDisk()
    {
        Fixture f;
        RecoveryJournal journal(f.folder());
        const std::string converted = f.loaded + ";converted\r\n";
        // A start given a text writes that text at once, so find returns it before any step is
        // recorded.
        QVERIFY(journal.start(f.databasePath(), f.stampNow(), converted));
        QVERIFY(f.find()->bytes == converted);
        // The steps must apply to the converted text that the journal started from, not to the
        // file.
        f.doc.load(converted);
        EditWalk walk(f.doc, 4);
        for (int k = 0; k < 3; ++k) {
            const EditWalk::Step step = walk.next();
            QVERIFY(journal.recordStep(step.edit, step.forward));
        }
        QVERIFY(f.find()->bytes == f.doc.writtenText());

        QVERIFY(journal.discard());
        QVERIFY(!QFileInfo::exists(journal.path()) && !f.find());

        // A step and its undo end on the file's own text: nothing to restore, and the journal goes.
        f.doc.load(f.loaded);
        QVERIFY(journal.start(f.databasePath(), f.stampNow()));
        // A key is the game's name and id joined by '#', as the sample file writes them.
        const std::string key = "Formula Racer 2#SLES-08901";
        f.doc.beginEdit(key);
        f.doc.writeCheat(key, "Always First Place", "\"Always Last Place\r\n30140000 0008\r\n");
        const zam::GameEdit edit = f.doc.finishEdit();
        QVERIFY(journal.recordStep(edit, true));
        QVERIFY(f.doc.undo(edit));
        // The undo is recorded as the same edit with forward false.
        QVERIFY(journal.recordStep(edit, false));
        QVERIFY(QFileInfo::exists(journal.path()));
        // Replaying the journal gives the file's own bytes, so find offers nothing and removes the
        // journal.
        QVERIFY(!f.find());
        QVERIFY(!QFileInfo::exists(journal.path()));
        // What the session does once the undo stack is clean again.
        QVERIFY(journal.discard());

        // After another step, a new start drops the journal before anything is written.
        QVERIFY(f.doc.redo(edit));
        QVERIFY(journal.recordStep(edit, true));
        QVERIFY(QFileInfo::exists(journal.path()));
        // Given no text, start only removes the old journal and writes nothing until the next
        // step.
        QVERIFY(journal.start(f.databasePath(), f.stampNow()));
        QVERIFY(!QFileInfo::exists(journal.path()));
    }

    void aFailureToWriteIsToldOnceUntilTheJournalStartsAgain()
    {
        Fixture f;
        // A plain file takes the recovery folder's path, so no journal can be made there.
        QVERIFY(zamtest::writeFile(f.folder(), "a file where the folder should be"));
        RecoveryJournal journal(f.folder());
        // Start writes nothing yet, so it succeeds even with the folder blocked.
        QVERIFY(journal.start(f.databasePath(), f.stampNow()));
        EditWalk walk(f.doc, 6);
        QVERIFY(journal.keepsEveryStep() && journal.flush());

        // The first record that cannot be written fails and gives the reason once.
        QVERIFY(!journal.recordStep(walk.next().edit, true));
        QVERIFY(journal.errorString().contains(QStringLiteral("is a file, not a folder")));
        QVERIFY(!journal.keepsEveryStep());
        // Later records return true while the error stands, so the session is not told again for
        // each step.
        QVERIFY(journal.recordStep(walk.next().edit, true));
        // Flush reports the failure once, then returns true.
        QVERIFY(!journal.flush());
        QVERIFY(journal.flush());

        QFile::remove(f.folder());
        // A new start clears the error and keeps every step again, now that the folder can be
        // made.
        QVERIFY(journal.start(f.databasePath(), f.stampNow()));
        QVERIFY(journal.keepsEveryStep() && journal.errorString().isEmpty());
        // The document goes back to the file's text, since the journal starts over on the file.
        f.doc.load(f.loaded);
        EditWalk again(f.doc, 7);
        const EditWalk::Step step = again.next();
        QVERIFY(journal.recordStep(step.edit, step.forward));
        QVERIFY(f.find()->bytes == f.doc.writtenText());
    }

    void aJournalOfAnotherDatabaseIsLeftWhereItIs()
    {
        Fixture f;
        RecoveryJournal journal(f.folder());
        f.walk(journal, 2);
        const QString other = f.dir.filePath(QStringLiteral("db/other.inf"));
        QVERIFY(QFile::copy(f.databasePath(), other));
        // The copy still holds codelist.inf's journal, now lying under the path of other.inf.
        QVERIFY(QFile::copy(journal.path(), RecoveryJournal::journalPath(other, f.folder())));
        QString aside;
        // The journal is of another database: find offers nothing and moves nothing aside, leaving
        // it where it lies.
        QVERIFY(!RecoveryJournal::find(other, FileStamp::take(other), &aside, f.folder()));
        QVERIFY(aside.isEmpty() && QFileInfo::exists(RecoveryJournal::journalPath(other, f.folder())));
    }
};

ZAM_UI_TEST_MAIN(RecoveryJournalTest)
#include "RecoveryJournalTest.moc"
