// The session of an open database: its notices agree with the undo stack through every road that
// changes the text, they name the games an edit touched, and the recovery journal is on the disk
// before a dialog opens.
#include "session/DatabaseSession.h"

#include "UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using zam::FileStamp;
using zam::ui::DatabaseSession;
using zam::ui::TextChange;

namespace {

const std::string kKart = "Turbo Kart Mayhem#SLUS-01234";
const std::string kRanch = "Pocket Monster Ranch#SLPS-03456";

// The sample database in a folder of its own, loaded into a session that keeps its journals in a
// separate folder.
struct Fixture {
    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        content = zamtest::bytes(zamtest::readFile(zamtest::examplesDir() + QStringLiteral("/codelist.inf")));
        zamtest::writeFile(path(), QByteArray::fromStdString(content));
        session.load(content, path(), FileStamp::ofContent(path(), content), false);
    }
    QString path(const QString& name = QStringLiteral("codelist.inf")) const
    {
        return dir.filePath(QStringLiteral("db/") + name);
    }
    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }

    std::string text() const { return session.document().writtenText(); }
    // What the next start would offer for the database at `at`.
    std::optional<std::string> offered(const QString& at)
    {
        session.flushRecovery();
        auto found = DatabaseSession::findRecovery(at, nullptr, folder());
        return found ? std::optional(found->bytes) : std::nullopt;
    }
    std::optional<std::string> offered() { return offered(session.filePath()); }

    // One undo step writing a cheat into `key`, as an Update or Add does.
    void write(const std::string& key, const std::string& description)
    {
        const DatabaseSession::EditStep step(session, QStringLiteral("Update"), key);
        session.document().writeCheat(key, description, "\"" + description + "\r\n80010000 0001\r\n");
    }
    // Removing a cheat, as Remove does; a cheat that is not there changes nothing.
    void remove(const std::string& key, const std::string& description)
    {
        session.document().selectGame(key);
        const DatabaseSession::EditStep step(session, QStringLiteral("Remove"), key);
        session.document().removeCheat(key, description);
    }

    QTemporaryDir dir;
    std::string content;
    DatabaseSession session { nullptr, folder() };
};

} // namespace

class DatabaseSessionTest : public QObject {
    Q_OBJECT

private slots:
    // The unsaved mark, as the window would show it from modifiedChanged, the undo stack, and
    // the document's flag that the window reads until it listens to the session, agree after
    // every step; each notice is a change, and every change comes with one.
    void theUnsavedMarkFollowsTheUndoStack()
    {
        Fixture f;
        QUndoStack* stack = f.session.undoStack();
        bool shown = false;
        int notices = 0;
        bool repeated = false;
        connect(&f.session, &DatabaseSession::modifiedChanged, this, [&](bool modified) {
            repeated = repeated || modified == shown;
            shown = modified;
            ++notices;
        });
        QString title = QStringLiteral("codelist.inf");
        connect(&f.session, &DatabaseSession::fileNameChanged, this,
            [&](const QString& path) { title = QFileInfo(path).fileName(); });

        struct Step {
            const char* what;
            std::function<void()> act;
            bool modified;
            bool told; // modifiedChanged came
        };
        const std::vector<Step> steps {
            { "remove a cheat that is not there", [&] { f.remove(kKart, "No Such Cheat"); }, false, false },
            { "update", [&] { f.write(kKart, "Infinite Time"); }, true, true },
            { "a second edit", [&] { f.write(kRanch, "Infinite Food"); }, true, false },
            { "undo one", [&] { stack->undo(); }, true, false },
            { "undo to the file", [&] { stack->undo(); }, false, true },
            { "redo", [&] { stack->redo(); }, true, true },
            { "save", [&] { f.session.saved(f.session.filePath()); }, false, true },
            { "undo below the save", [&] { stack->undo(); }, true, true },
            { "redo to the save", [&] { stack->redo(); }, false, true },
            { "save as", [&] { f.session.saved(f.path(QStringLiteral("copy.inf"))); }, false, false },
            { "unsaved load",
                [&] { f.session.load(f.content, f.path(), FileStamp::ofContent(f.path(), f.content), true); }, true,
                true },
            { "edit after an unsaved load", [&] { f.write(kKart, "Select Kart"); }, true, false },
            { "undo back to the loaded text", [&] { stack->undo(); }, true, false },
            { "clean load",
                [&] { f.session.load(f.content, f.path(), FileStamp::ofContent(f.path(), f.content), false); }, false,
                true },
        };
        for (const Step& step : steps) {
            const int before = notices;
            step.act();
            QVERIFY2(f.session.isModified() == step.modified, step.what);
            QVERIFY2(stack->isClean() == !step.modified, step.what);
            QVERIFY2(shown == step.modified, step.what);
            QVERIFY2((notices > before) == step.told, step.what);
            QVERIFY2(!repeated, step.what);
            QVERIFY2(QFileInfo(f.session.filePath()).fileName() == title, step.what);
            if (step.what == std::string_view("save as"))
                QCOMPARE(title, QStringLiteral("copy.inf"));
        }
    }

    // The games an edit touched come with its notice, on the way forward and back; a header line
    // that came or went says the game list must be read again.
    void textChangesNameTheTouchedGames()
    {
        Fixture f;
        QSignalSpy changes(&f.session, &DatabaseSession::textChanged);
        QSignalSpy replayed(&f.session, &DatabaseSession::stepReplayed);
        const auto last = [&changes] { return changes.takeLast().at(0).value<TextChange>(); };
        const std::string newGame = "Brand New Game#SLUS-99999";

        f.remove(kKart, "No Such Cheat");
        QCOMPARE(changes.count(), 0);

        f.write(kKart, "Infinite Time");
        TextChange change = last();
        QCOMPARE(change.keys, std::vector<std::string> { kKart });
        QVERIFY(!change.gameListChanged);

        f.write(newGame, "Walk");
        change = last();
        QVERIFY(std::find(change.keys.begin(), change.keys.end(), newGame) != change.keys.end());
        QVERIFY(change.gameListChanged);

        {
            // An import: one step over two games, begun again for each.
            const DatabaseSession::EditStep import(f.session, QStringLiteral("Import"), kRanch);
            for (const std::string& key : { kRanch, kKart }) {
                const DatabaseSession::EditStep cheat(f.session, QStringLiteral("Add"), key);
                f.session.document().writeCheat(key, "Imported", "\"Imported\r\n80020000 0002\r\n");
            }
        }
        QCOMPARE(changes.count(), 1);
        change = last();
        std::sort(change.keys.begin(), change.keys.end());
        QCOMPARE(change.keys, (std::vector<std::string> { kRanch, kKart }));
        QCOMPARE(f.session.undoStack()->count(), 3);
        QCOMPARE(f.session.undoStack()->undoText(), QStringLiteral("Import"));

        f.session.undoStack()->undo();
        f.session.undoStack()->undo();
        change = last();
        QVERIFY(change.gameListChanged);
        QCOMPARE(replayed.count(), 2);
        const QList<QVariant> undone = replayed.takeLast();
        QCOMPARE(undone.at(0).value<zam::GameEdit>().key(), newGame);
        QCOMPARE(undone.at(1).toBool(), false);
        QVERIFY(!f.session.document().findGame(newGame).valid());
    }

    // The journal holds exactly the text with unsaved changes, and nothing once the text is the
    // file's again; a save moves it to the file's new path.
    void theJournalKeepsTheUnsavedText()
    {
        Fixture f;
        f.write(kKart, "Infinite Time");
        const std::string edited = f.text();
        QCOMPARE(f.offered(), edited);

        f.session.undoStack()->undo();
        QCOMPARE(f.offered(), std::nullopt);
        f.session.undoStack()->redo();
        QCOMPARE(f.offered(), edited);

        const QString copy = f.path(QStringLiteral("copy.inf"));
        QVERIFY(zamtest::writeFile(copy, QByteArray::fromStdString(edited)));
        const QString old = f.session.filePath();
        f.session.saved(copy);
        QCOMPARE(f.offered(old), std::nullopt);
        QCOMPARE(f.offered(copy), std::nullopt);
        f.write(kRanch, "Infinite Food");
        QCOMPARE(f.offered(copy), f.text());

        // A converted text is not the file: the journal holds it before any edit.
        std::string converted = f.content;
        converted.insert(0, "; converted\r\n");
        f.session.load(converted, f.path(), FileStamp::ofContent(f.path(), f.content), true);
        QCOMPARE(f.offered(copy), std::nullopt);
        QCOMPARE(f.offered(), converted);
        f.session.discardRecovery();
        QCOMPARE(f.offered(), std::nullopt);
    }

    // A step that no longer fits the text (changed outside the steps) clears the steps, says so,
    // and leaves the unsaved text unsaved, with a journal that gives it back.
    void aStepThatNoLongerFitsClearsTheHistory()
    {
        Fixture f;
        QSignalSpy notices(&f.session, &DatabaseSession::notice);
        f.write(kKart, "Infinite Time");
        f.session.document().deleteGame(kKart);
        f.session.undoStack()->undo();
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(),
            QStringLiteral("This step no longer fits the database; the undo history was cleared."));
        QTRY_COMPARE(f.session.undoStack()->count(), 0);
        QVERIFY(f.session.isModified());
        QCOMPARE(f.offered(), f.text());
    }

    // Every modal dialog over the window finds the journal on the disk, and a journal that cannot
    // be written is told once in the status line and once in a box, as the next dialog opens.
    void dialogsFindTheJournalWrittenAndFailuresTold()
    {
        Fixture f;
        QWidget window;
        window.show();
        f.session.watchDialogsOver(&window);
        QSignalSpy failures(&f.session, &DatabaseSession::recoveryFailed);

        f.write(kKart, "Infinite Time");
        const std::string edited = f.text();
        const QString journal = zam::RecoveryJournal::journalPath(f.path(), f.folder());
        bool written = false;
        zamtest::whenModal([&](QWidget* modal) {
            // Read without waiting: only the dialog's opening took the copy.
            const auto found = DatabaseSession::findRecovery(f.path(), nullptr, f.folder());
            written = found && found->bytes == edited;
            modal->close();
        });
        QMessageBox(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Ok, &window).exec();
        QVERIFY(written);
        QCOMPARE(failures.count(), 0);

        // The recovery folder is a file: the journal cannot be made.
        f.session.undoStack()->undo();
        f.session.flushRecovery();
        QVERIFY(QDir(f.folder()).removeRecursively());
        QVERIFY(zamtest::writeFile(f.folder(), "not a folder"));
        f.write(kRanch, "Infinite Food");
        QTRY_COMPARE(failures.count(), 1);
        QCOMPARE(failures.at(0).at(1).toBool(), false);
        const QString text = failures.at(0).at(0).toString();
        QVERIFY2(text.contains(QDir::toNativeSeparators(journal)), qPrintable(text));

        for (int box = 0; box < 2; ++box) {
            int toldBeforeAnswer = -1;
            zamtest::whenModal([&](QWidget* modal) {
                toldBeforeAnswer = int(failures.count());
                modal->close();
            });
            QMessageBox(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Ok, &window)
                .exec();
            QCOMPARE(toldBeforeAnswer, 2);
        }
        QCOMPARE(failures.count(), 2);
        QCOMPARE(failures.at(1).at(0).toString(), text);
        QCOMPARE(failures.at(1).at(1).toBool(), true);
    }
};

ZAM_UI_TEST_MAIN(DatabaseSessionTest)
#include "DatabaseSessionTest.moc"
