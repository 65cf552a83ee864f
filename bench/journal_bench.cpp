// The recovery journal at 100,000 games (about 69 MB): what one Update adds to the journal,
// beside a raw append and sync of the same bytes, and beside the whole-file recovery copy that a
// journal makes unnecessary; and how long the window's thread waits for an Update made through
// the session, whose journal writes on a thread of its own.
#include "BigDatabase.h"
#include "edit/Document.h"
#include "edit/EditJournal.h"
#include "files/FileStamp.h"
#include "session/DatabaseSession.h"
#include "session/RecoveryJournal.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

using zam::bench::bigFile;
using zam::bench::bigText;

struct Session {
    QTemporaryDir folder;
    QString database = QString::fromStdString(bigFile());
    zam::Document doc;
    std::string key;
    bool flip = false;

    Session()
    {
        doc.load(bigText());
        const zam::GameRefListing games = doc.listGames("");
        key = doc.key(games.games[games.games.size() / 2]);
    }

    // An Update of a cheat of the game in the middle, as the window makes it.
    zam::GameEdit update()
    {
        doc.beginEdit(key);
        doc.writeCheat(key, "Bench", flip ? "\"Bench\r\n.a\r\n80000000 0001\r\n" : "\"Bench\r\n80000000 0001\r\n");
        flip = !flip;
        return doc.finishEdit();
    }
};

Session* session(benchmark::State& state)
{
    static Session* shared = bigText().size() > 1000 ? new Session : nullptr;
    if (!shared)
        state.SkipWithError("real-codelist.inf not found");
    return shared;
}

void BM_JournalAppendAfterUpdate(benchmark::State& state)
{
    Session* s = session(state);
    if (!s)
        return;
    zam::RecoveryJournal journal(s->folder.path());
    journal.start(s->database, zam::FileStamp::ofContent(s->database, bigText()));
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const zam::GameEdit edit = s->update();
        bytes = zam::EditJournal::step(edit, true, 0).size();
        state.ResumeTiming();
        if (!journal.recordStep(edit, true)) {
            state.SkipWithError(journal.errorString().toStdString().c_str());
            break;
        }
    }
    state.counters["bytes"] = double(bytes);
    journal.discard();
}
BENCHMARK(BM_JournalAppendAfterUpdate)->Unit(benchmark::kMicrosecond);

// The window's thread during an Update through the session: the edit, the undo step and the
// journal's record handed to its thread. The sync happens there while the window goes on; each
// iteration waits for it outside the timing, as a user's next click comes long after.
void BM_SessionUpdateStall(benchmark::State& state)
{
    Session* s = session(state);
    if (!s)
        return;
    zam::ui::DatabaseSession session(nullptr, s->folder.path());
    session.load(bigText(), s->database, zam::FileStamp::ofContent(s->database, bigText()), false);
    bool flip = false;
    for (auto _ : state) {
        {
            const zam::ui::DatabaseSession::EditStep step(session, QStringLiteral("Update 'Bench'"), s->key);
            session.document().writeCheat(
                s->key, "Bench", flip ? "\"Bench\r\n.a\r\n80000000 0001\r\n" : "\"Bench\r\n80000000 0001\r\n");
        }
        flip = !flip;
        state.PauseTiming();
        if (!session.flushRecovery()) {
            state.SkipWithError("the journal could not be written");
            break;
        }
        state.ResumeTiming();
    }
    session.discardRecovery();
}
BENCHMARK(BM_SessionUpdateStall)->Unit(benchmark::kMicrosecond);

// The floor under the journal: the same bytes appended to a file and synced, nothing else.
void BM_RawAppendAndSync(benchmark::State& state)
{
    Session* s = session(state);
    if (!s)
        return;
    const std::string record = zam::EditJournal::step(s->update(), true, 0);
    const std::string path = QDir(s->folder.path()).filePath(QStringLiteral("raw")).toStdString();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    for (auto _ : state) {
        if (::write(fd, record.data(), record.size()) != ssize_t(record.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("the raw append failed");
            break;
        }
    }
    ::close(fd);
    state.counters["bytes"] = double(record.size());
}
BENCHMARK(BM_RawAppendAndSync)->Unit(benchmark::kMicrosecond);

// What an edit cost before: the whole text written to a new copy and renamed into place.
void BM_WholeRecoveryCopy(benchmark::State& state)
{
    Session* s = session(state);
    if (!s)
        return;
    const QString path = s->folder.filePath(QStringLiteral("whole-copy"));
    for (auto _ : state) {
        QSaveFile copy(path);
        const bool written = copy.open(QIODevice::WriteOnly) && s->doc.writeTo([&copy](std::string_view piece) {
            return copy.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
        }) && copy.flush()
            && ::fsync(copy.handle()) == 0 && copy.commit();
        if (!written) {
            state.SkipWithError("the copy could not be written");
            break;
        }
    }
    QFile::remove(path);
    state.counters["bytes"] = double(s->doc.size());
}
BENCHMARK(BM_WholeRecoveryCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
