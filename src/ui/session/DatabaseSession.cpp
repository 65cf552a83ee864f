#include "session/DatabaseSession.h"

#include "session/EditCommands.h"
#include "session/JournalThread.h"
#include "session/RecoveryTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUndoStack>
#include <QWidget>

#include <utility>

namespace zam::ui {

DatabaseSession::DatabaseSession(QObject* parent, QString recoveryFolder)
    : QObject(parent)
    , m_undo(new QUndoStack(this))
    , m_recoveryFolder(std::move(recoveryFolder))
{
    // The journal's thread tells its failures here, in the window's thread, through the event loop.
    m_journal = std::make_unique<JournalThread>(m_recoveryFolder, [this](const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { emit recoveryFailed(text, false); }, Qt::QueuedConnection);
    });
    m_undo->setObjectName(QStringLiteral("undoStack"));
    connect(m_undo, &QUndoStack::cleanChanged, this, &DatabaseSession::cleanChanged);
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_journal->waitUntilWritten(); });
}

DatabaseSession::~DatabaseSession()
{
    // The stack is a child and clears itself on the way out: that is no undo back to the file, and
    // the journal of unsaved changes must stay.
    disconnect(m_undo, nullptr, this, nullptr);
    m_journal.reset();
}

bool DatabaseSession::isModified() const
{
    return !m_undo->isClean();
}

void DatabaseSession::load(std::string bytes, const QString& path, const FileStamp& stamp, bool unsaved)
{
    const bool wasModified = isModified();
    const bool pathChanged = path != m_path;
    std::optional<std::string> wholeText;
    if (unsaved)
        wholeText = bytes;
    {
        const QScopedValueRollback quiet(m_quietClean, true);
        // The steps and the journal belong to the text that goes: kept, the journal could only offer
        // back edits that the user dropped. Gone before the new text shows: a crash from here on
        // must not offer the dropped edits. A text restored from the file's journal is the
        // exception: its own journal replaces that one in one rename, so that a crash right after
        // the restore still finds it.
        m_undo->clear();
        const bool replacedByRename = unsaved
            && RecoveryJournal::journalPath(path, m_recoveryFolder)
                == RecoveryJournal::journalPath(m_journalFile, m_recoveryFolder)
            && !path.isEmpty();
        if (!replacedByRename) {
            m_journal->discard();
            m_journal->waitUntilWritten();
        }
        m_document.load(std::move(bytes));
        m_path = path;
        m_journalFile = path;
        m_stamp = stamp;
        // No step leads back to what the file holds: the stack is never clean until a save.
        if (unsaved)
            m_undo->resetClean();
    }
    m_journal->start(m_path, m_stamp, std::move(wholeText));
    if (pathChanged)
        emit fileNameChanged(m_path);
    if (isModified() != wasModified)
        emit modifiedChanged(isModified());
    emit loaded();
}

void DatabaseSession::saved(QString path, std::optional<FileStamp> stamp)
{
    const bool wasModified = isModified();
    const QString previousPath = std::exchange(m_path, std::move(path));
    // Hashed from the document that was just written, so that a large file is not read back.
    m_stamp = stamp ? *stamp
                    : FileStamp::ofPieces(m_path, [this](const ByteSink& sink) { return m_document.writeTo(sink); });
    {
        const QScopedValueRollback quiet(m_quietClean, true);
        m_undo->setClean();
    }
    const QString journalFile = std::exchange(m_journalFile, m_path);
    if (journalFile != m_path)
        m_journal->removeJournalOf(journalFile);
    // The next step starts a journal from the file as written. The old journal is gone before the
    // save is over, so that a crash right after it offers nothing.
    m_journal->start(m_path, m_stamp);
    m_journal->waitUntilWritten();
    if (previousPath != m_path)
        emit fileNameChanged(m_path);
    if (wasModified)
        emit modifiedChanged(false);
}

void DatabaseSession::forgetFilePath()
{
    if (m_path.isEmpty())
        return;
    m_path.clear();
    emit fileNameChanged(m_path);
}

void DatabaseSession::discardRecovery()
{
    m_journal->discard();
}

void DatabaseSession::dropRecoveryOf(const QString& path)
{
    // A clean text keeps no journal: one found there was left by another editor.
    if (!isModified() || m_journalFile.isEmpty()
        || RecoveryJournal::journalPath(m_journalFile, m_recoveryFolder)
            != RecoveryJournal::journalPath(path, m_recoveryFolder))
        return;
    m_journal->discard();
    m_journal->waitUntilWritten();
}

void DatabaseSession::beginEdit(const QString& name, const std::string& key)
{
    if (m_editDepth++ > 0)
        return;
    m_editName = name;
    m_document.beginEdit(key);
}

void DatabaseSession::endEdit()
{
    if (m_editDepth == 0 || --m_editDepth > 0)
        return;
    GameEdit edit = m_document.finishEdit();
    // Removing a cheat that is not there changes nothing: no step, and the text stays as clean as
    // it was.
    if (edit.empty())
        return;
    const TextChange change = changeOf(edit);
    m_journal->recordStep(edit, true);
    m_undo->push(new GameEditCommand(
        m_editName, std::move(edit), [this](const GameEdit& step, bool forward) { replayStep(step, forward); }));
    emit textChanged(change);
}

DatabaseSession::EditStep::EditStep(DatabaseSession& session, const QString& name, const std::string& key)
    : m_session(session)
{
    m_session.beginEdit(name, key);
}

DatabaseSession::EditStep::~EditStep()
{
    m_session.endEdit();
}

void DatabaseSession::replayStep(const GameEdit& edit, bool forward)
{
    if (!(forward ? m_document.redo(edit) : m_document.undo(edit))) {
        // The text was changed outside the steps, so the older steps no longer fit it either. They
        // go once the stack has finished with this one; the text stays unsaved if it was, and the
        // journal, whose steps no longer lead to it, starts again from the whole text.
        emit notice(QStringLiteral("This step no longer fits the database; the undo history was cleared."));
        const bool modified = isModified();
        QMetaObject::invokeMethod(
            this,
            [this, modified] {
                {
                    const QScopedValueRollback quiet(m_quietClean, true);
                    m_undo->clear();
                    if (modified)
                        m_undo->resetClean();
                }
                if (modified)
                    m_journal->start(m_journalFile, m_stamp, m_document.writtenText());
            },
            Qt::QueuedConnection);
        return;
    }
    m_journal->recordStep(edit, forward);
    emit textChanged(changeOf(edit));
    emit stepReplayed(edit, forward);
}

void DatabaseSession::cleanChanged(bool clean)
{
    // Undone back to the file: kept, the journal would offer the undone edits at the next start.
    if (clean)
        m_journal->discard();
    if (!m_quietClean)
        emit modifiedChanged(!clean);
}

TextChange DatabaseSession::changeOf(const GameEdit& edit) const
{
    return { edit.touchedKeys(), edit.changesGameList() };
}

void DatabaseSession::watchDialogsOver(QWidget* window)
{
    window->installEventFilter(this);
}

bool DatabaseSession::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked)
        flushRecovery();
    return QObject::eventFilter(watched, event);
}

bool DatabaseSession::flushRecovery()
{
    QString text;
    if (m_journal->waitUntilWritten(&text))
        return true;
    emit recoveryFailed(text, true);
    return false;
}

std::optional<DatabaseSession::Recovery> DatabaseSession::findRecovery(const QString& path, QString* keptAsideNote,
    const QString& recoveryFolder, const std::string* fileBytes, const FileStamp* stamp)
{
    // The file is hashed only when a journal is there to be checked against it: a start-up without
    // one reads the database once.
    const QString journal = RecoveryJournal::journalPath(path, recoveryFolder);
    if (journal.isEmpty() || (!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink()))
        return std::nullopt;
    RecoveryJournal::KeptAside aside;
    std::optional<RecoveryJournal::Recovered> found
        = RecoveryJournal::find(path, stamp && fileBytes ? *stamp : FileStamp::take(path), nullptr, recoveryFolder,
            &aside, stamp ? fileBytes : nullptr);
    if (!aside.path.isEmpty() && keptAsideNote)
        *keptAsideNote = recoveryKeptAsideText(QDir::toNativeSeparators(path), aside);
    if (!found)
        return std::nullopt;
    return Recovery { std::move(found->bytes), found->written, found->lastStepLost };
}

void DatabaseSession::removeRecovery(const QString& path, const QString& recoveryFolder)
{
    const QString journal = RecoveryJournal::journalPath(path, recoveryFolder);
    if (!journal.isEmpty())
        QFile::remove(journal);
}

} // namespace zam::ui
