#include "session/JournalThread.h"

#include "session/RecoveryTexts.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace zam::ui {

JournalThread::JournalThread(QString folder, std::function<void(const QString& text)> failed)
    : m_folder(std::move(folder))
    , m_failed(std::move(failed))
    , m_journal(m_folder)
    , m_thread([this] { run(); })
{
}

JournalThread::~JournalThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void JournalThread::start(const QString& databasePath, const FileStamp& stamp, std::optional<std::string> wholeText)
{
    enqueue([databasePath, stamp, text = std::move(wholeText)](RecoveryJournal& journal) {
        // A text that was never saved has no file to keep a journal for, and nothing to report.
        return journal.start(databasePath, stamp, text ? std::optional<std::string_view>(*text) : std::nullopt)
            || databasePath.isEmpty();
    });
}

void JournalThread::recordStep(GameEdit edit, bool forward)
{
    enqueue([edit = std::move(edit), forward](RecoveryJournal& journal) { return journal.recordStep(edit, forward); });
}

void JournalThread::discard()
{
    // Not reported, as no answer of the user depends on it: a journal left behind is offered at the
    // next start only while it still fits the file, and one that gives the file's text goes then.
    enqueue([](RecoveryJournal& journal) {
        journal.discard();
        return true;
    });
}

void JournalThread::removeJournalOf(const QString& databasePath)
{
    enqueue([path = RecoveryJournal::journalPath(databasePath, m_folder)](RecoveryJournal&) {
        if (!path.isEmpty())
            QFile::remove(path);
        return true;
    });
}

bool JournalThread::waitUntilWritten(QString* text)
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
    if (m_journal.flush())
        return true;
    if (text)
        *text = recoveryFailureText(QDir::toNativeSeparators(m_journal.path()), m_journal.errorString());
    return false;
}

void JournalThread::enqueue(std::function<bool(RecoveryJournal&)> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void JournalThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_tasks.empty()) // stopping, and everything is written
            return;
        std::function<bool(RecoveryJournal&)> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_busy = true;
        lock.unlock();
        const bool written = task(m_journal);
        if (!written && m_failed)
            m_failed(recoveryFailureText(QDir::toNativeSeparators(m_journal.path()), m_journal.errorString()));
        lock.lock();
        m_busy = false;
        if (m_tasks.empty())
            m_idle.notify_all();
    }
}

} // namespace zam::ui
