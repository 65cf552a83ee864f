// The recovery copy of a database with unsaved changes: written now and then while the user edits,
// so that a crash costs at most the last few edits, and offered again at the next start.
#pragma once

#include "edit/Document.h"
#include "files/FileStamp.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zam {

// One database's copy, in a folder of the user's data (never the database's own folder). The
// copy's name comes from a hash of the database's canonical path; the copy starts with a few
// header lines naming that path, the time of writing and the stamp of the database file that the
// edited text came from, then the database bytes.
class RecoveryFile {
public:
    // Hands the database to the sink piece by piece (Document::writeTo); false stops the write.
    using PieceWriter = std::function<bool(const ByteSink&)>;

    struct Copy {
        QDateTime written;
        std::string bytes;
    };

    // An empty database path has no copy: nothing is written, nothing found.
    explicit RecoveryFile(const QString& databasePath, const QString& folder = defaultFolder());

    // "recovery" in the application's data folder (QStandardPaths::AppDataLocation).
    static QString defaultFolder();

    const QString& databasePath() const { return m_databasePath; } // canonical
    const QString& copyPath() const { return m_copyPath; }

    // Replaces the copy atomically: a failed write leaves the previous copy whole. On false,
    // errorString() tells why. `source` is the database file as the edited text was read from it
    // (or last saved to it).
    bool write(const PieceWriter& pieces, const FileStamp& source);
    QString errorString() const { return m_error; }

    // The copy when there is one for this database and the database file is still the one that it
    // was made from: restoring it then loses nothing that was saved since. Another copy is left
    // where it is.
    std::optional<Copy> find() const;

    // Moves a copy that find() does not offer to a name of its own beside it, so that it is kept
    // but never offered again. Answers the new path, or an empty string when nothing was moved.
    QString keepAside();

    // True when no copy is left.
    bool remove();

private:
    QString m_databasePath;
    QString m_folder;
    QString m_copyPath;
    QString m_error;
};

// "Unsaved changes to <file> from <date> were found. Restore them?", the date in the user's
// locale and time zone.
QString recoveryOfferText(const QString& file, const QDateTime& written);

// What the user is told when the copy cannot be written: the copy's path and the reason.
QString recoveryFailureText(const QString& copyPath, const QString& reason);

// What the user is told of a copy that was kept aside because the database file changed since.
QString recoveryKeptAsideText(const QString& file, const QString& asidePath);

inline constexpr std::chrono::milliseconds kRecoveryInterval = std::chrono::seconds(30);

// When the copy is written: shortly after an edit, but at most once per interval while edits keep
// coming, and at once before a modal question (where a crash or a killed process is likeliest
// to strike a user in the middle of work).
class RecoveryThrottle {
public:
    // `write` writes the copy and answers whether it succeeded; a failed write is tried again after
    // the interval.
    explicit RecoveryThrottle(std::function<bool()> write, std::chrono::milliseconds interval = kRecoveryInterval);

    // Called after every failed write; `beforeQuestion` when the write was the flush before a modal
    // question.
    void onFailure(std::function<void(bool beforeQuestion)> failed) { m_failed = std::move(failed); }
    RecoveryThrottle(const RecoveryThrottle&) = delete;
    RecoveryThrottle& operator=(const RecoveryThrottle&) = delete;

    // After each edit of the database.
    void edited();
    // Before a modal question: writes now when an edit has not been written yet.
    void flush();
    // After a save, a load or a clean exit: nothing waits to be written any more.
    void clear();

    bool pending() const { return m_pending; }

private:
    void writeNow(bool beforeQuestion);

    std::function<bool()> m_write;
    std::function<void(bool)> m_failed;
    std::chrono::milliseconds m_interval;
    QTimer m_timer;
    QElapsedTimer m_sinceWrite;
    bool m_pending = false;
};

} // namespace zam
