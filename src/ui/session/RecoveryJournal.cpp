#include "session/RecoveryJournal.h"

#include "edit/EditJournal.h"
#include "files/DatabaseFile.h"
#include "store/AtomicFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <utility>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zam {
namespace {

    const QString kJournalSuffix = QStringLiteral(".journal");
    const QString kAsideSuffix = QStringLiteral(".recovery-aside");

    std::int64_t now()
    {
        return QDateTime::currentMSecsSinceEpoch();
    }

    // A database path as one string per file: links resolved, and for a file that does not exist
    // yet, its folder resolved.
    QString canonicalPath(const QString& path)
    {
        if (path.isEmpty())
            return {};
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName());
    }

    QString canonicalFolder(const QString& folder)
    {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
    }

    // The file descriptor calls differ between the C libraries; a step is only kept once the
    // system says its bytes are on the disk.
    int openToAppend(const QString& path)
    {
#if defined(Q_OS_WIN)
        return _wopen(reinterpret_cast<const wchar_t*>(path.utf16()), _O_WRONLY | _O_APPEND | _O_BINARY);
#else
        return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
#endif
    }

    bool writeAll(int fd, std::string_view bytes)
    {
        while (!bytes.empty()) {
#if defined(Q_OS_WIN)
            const int chunk = bytes.size() > (1u << 30) ? (1 << 30) : static_cast<int>(bytes.size());
            const int written = _write(fd, bytes.data(), static_cast<unsigned>(chunk));
#else
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
#endif
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool syncToDisk(int fd)
    {
#if defined(Q_OS_WIN)
        return _commit(fd) == 0;
#elif defined(Q_OS_MACOS)
        // fsync leaves the bytes in the drive's cache on macOS.
        return ::fcntl(fd, F_FULLFSYNC) == 0 || ::fsync(fd) == 0;
#else
        return ::fsync(fd) == 0;
#endif
    }

    void closeFile(int fd)
    {
#if defined(Q_OS_WIN)
        _close(fd);
#else
        ::close(fd);
#endif
    }

    // Renames a journal that is never to be offered to a name of its own beside it, after the
    // time it was last written. Answers the new path, or an empty string when nothing was moved.
    QString keepAside(const QString& journalPath)
    {
        const QString stem = journalPath.chopped(kJournalSuffix.size()) + QLatin1Char('-')
            + QFileInfo(journalPath).lastModified().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int n = 1; n < 100; ++n) {
            const QString aside = stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + kAsideSuffix;
            if (!QFileInfo::exists(aside) && QFile::rename(journalPath, aside))
                return aside;
        }
        return {};
    }

} // namespace

RecoveryJournal::RecoveryJournal(QString folder)
    : m_folder(std::move(folder))
{
}

RecoveryJournal::~RecoveryJournal()
{
    close();
}

QString RecoveryJournal::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("recovery"));
}

QString RecoveryJournal::journalPath(const QString& databasePath, const QString& folder)
{
    const QString canonical = canonicalPath(databasePath);
    if (canonical.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(
        QFileInfo(canonical).fileName() + QLatin1Char('-') + QString::fromLatin1(hash.left(16)) + kJournalSuffix);
}

bool RecoveryJournal::start(
    const QString& databasePath, const FileStamp& stamp, std::optional<std::string_view> wholeText)
{
    close();
    m_stopped = false;
    m_failureToldAtFlush = true;
    m_error.clear();
    m_databasePath = canonicalPath(databasePath);
    m_journalPath = journalPath(m_databasePath, m_folder);
    m_stampText = stamp.toText().toStdString();
    if (m_databasePath.isEmpty())
        return fail(QStringLiteral("No database path to keep a recovery copy of."));
    if (QFileInfo::exists(m_journalPath) && !QFile::remove(m_journalPath))
        return fail(QStringLiteral("The old journal cannot be removed."));
    if (!wholeText)
        return true;
    const std::int64_t time = now();
    return create(EditJournal::recordHead(EditJournal::Kind::WholeText, time, *wholeText), *wholeText);
}

bool RecoveryJournal::recordStep(const GameEdit& edit, bool forward)
{
    if (m_stopped || m_databasePath.isEmpty())
        return true;
    const std::string record = EditJournal::step(edit, forward, now());
    if (m_fd < 0)
        return create(record, {});
    if (!writeAll(m_fd, record) || !syncToDisk(m_fd))
        return fail(qt_error_string(errno));
    return true;
}

bool RecoveryJournal::flush()
{
    if (!m_stopped || m_failureToldAtFlush)
        return true;
    m_failureToldAtFlush = true;
    return false;
}

bool RecoveryJournal::discard()
{
    close();
    m_stopped = false;
    m_failureToldAtFlush = true;
    m_error.clear();
    if (m_journalPath.isEmpty() || !QFileInfo::exists(m_journalPath) || QFile::remove(m_journalPath))
        return true;
    m_error = QStringLiteral("The journal cannot be removed.");
    return false;
}

bool RecoveryJournal::fail(const QString& reason)
{
    close();
    m_stopped = true;
    m_failureToldAtFlush = false;
    m_error = reason;
    return false;
}

void RecoveryJournal::close()
{
    if (m_fd >= 0)
        closeFile(m_fd);
    m_fd = -1;
}

bool RecoveryJournal::create(std::string_view firstRecordHead, std::string_view firstRecordPayload)
{
    // A journal next to the database would show up beside it and could be taken for it.
    if (canonicalFolder(m_folder) == QFileInfo(m_databasePath).absolutePath())
        return fail(QStringLiteral("The recovery folder is the database's own folder."));
    const QFileInfo folder(m_folder);
    if (folder.exists() && !folder.isDir())
        return fail(QDir::toNativeSeparators(m_folder) + QStringLiteral(" is a file, not a folder"));
    const bool created = !folder.exists();
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(m_folder));
    // The journals hold the user's data: other users have no business reading them.
    if (created)
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The start and the first record appear together or not at all, so that a journal on disk
    // always names its database and holds at least one record.
    const std::string start = EditJournal::start({ m_databasePath.toStdString(), m_stampText }, now());
    const AtomicWrite written = writeFileAtomically(ui::DatabaseFile::fileSystemPath(m_journalPath),
        [&](const ByteSink& sink) { return sink(start) && sink(firstRecordHead) && sink(firstRecordPayload); });
    if (!written.written())
        return fail(QString::fromStdString(written.message()));
    m_fd = openToAppend(m_journalPath);
    if (m_fd < 0)
        return fail(qt_error_string(errno));
    return true;
}

std::optional<RecoveryJournal::Recovered> RecoveryJournal::find(
    const QString& databasePath, const FileStamp& currentStamp, QString* keptAside, const QString& folder)
{
    const QString database = canonicalPath(databasePath);
    const QString path = journalPath(database, folder);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    const std::string_view journal(bytes.constData(), std::size_t(bytes.size()));
    const auto notOffered = [&] {
        const QString aside = keepAside(path);
        if (keptAside)
            *keptAside = aside;
        return std::nullopt;
    };

    const std::optional<EditJournal::Header> header = EditJournal::readHeader(journal);
    if (!header)
        return notOffered();
    // Another database whose path has the same hash: its journal is not ours to move.
    if (QString::fromStdString(header->databasePath) != database)
        return std::nullopt;
    const std::optional<FileStamp> source = FileStamp::fromText(QByteArray::fromStdString(header->sourceStamp));
    if (!source || !source->sameContent(currentStamp))
        return notOffered();

    // The file is read again, not taken from the caller's load, and checked against the journal's
    // stamp: the replay must start from exactly the bytes the steps were made on.
    QFile onDisk(database);
    if (!onDisk.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = onDisk.readAll();
    std::string fileBytes(content.constData(), std::size_t(content.size()));
    if (onDisk.error() != QFileDevice::NoError || !FileStamp::ofContent(database, fileBytes).sameContent(*source))
        return notOffered();

    EditJournal::Replay replay = EditJournal::replay(journal, fileBytes);
    if (replay.status == EditJournal::Replay::Status::Damaged
        || replay.status == EditJournal::Replay::Status::NotFitting)
        return notOffered();
    if (replay.text == fileBytes) {
        QFile::remove(path);
        return std::nullopt;
    }
    return Recovered { std::move(replay.text), QDateTime::fromMSecsSinceEpoch(replay.lastTimeMs), replay.steps };
}

} // namespace zam
