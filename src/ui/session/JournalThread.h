// The recovery journal on a thread of its own: a step's record costs a sync to the disk (a few
// milliseconds, more on a busy one), which the window must not wait for after every edit. The
// records go to the disk in the order they were given, and waitUntilWritten() is the point where
// the window waits for them: before a modal dialog and before the editor exits.
#pragma once

#include "edit/Document.h"
#include "files/FileStamp.h"
#include "session/RecoveryJournal.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zam::ui {

class JournalThread {
public:
    // `failed` is called on the journal's thread, with the text to show, when a write failed.
    JournalThread(QString folder, std::function<void(const QString& text)> failed);
    // Writes what is queued, then stops; the journal on disk is kept.
    ~JournalThread();
    JournalThread(const JournalThread&) = delete;
    JournalThread& operator=(const JournalThread&) = delete;

    // The calls of RecoveryJournal, queued. The whole text is written at once (a load that starts
    // unsaved), since no step can lead back to the file from it.
    void start(const QString& databasePath, const FileStamp& stamp, std::optional<std::string> wholeText = {});
    void recordStep(GameEdit edit, bool forward);
    void discard();
    // Removes the journal of another database (the one a save moved away from).
    void removeJournalOf(const QString& databasePath);

    // Waits until every queued record is on the disk, then answers RecoveryJournal::flush(): false
    // once after a failure, with *text the box's text.
    bool waitUntilWritten(QString* text = nullptr);

private:
    void run();
    // A task answers false for a failure to report.
    void enqueue(std::function<bool(RecoveryJournal&)> task);

    QString m_folder;
    std::function<void(const QString&)> m_failed;
    RecoveryJournal m_journal; // used by the thread, or by the caller while the queue is idle
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<bool(RecoveryJournal&)>> m_tasks;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts once everything it uses is there
};

} // namespace zam::ui
