#include "session/RecoveryJournal.h"

#include "edit/EditJournal.h"
#include "files/DatabaseFile.h"
#include "store/AtomicFile.h"

#include <QCoreApplication>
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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zam {
namespace {

    const QString kJournalSuffix = QStringLiteral(".journal");
    const QString kUntitledPrefix = QStringLiteral("untitled-");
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
        // A link put at the journal's name is never followed: the journal's bytes would go wherever
        // it points.
        return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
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

    bool isLink(const QString& path)
    {
#if defined(Q_OS_WIN)
        return QFileInfo(path).isSymLink();
#else
        struct stat info { };
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
#endif
    }

    // Another editor that runs now is writing this journal: it is not left over from a crash.
    bool inUse(const QString& path)
    {
#if defined(Q_OS_WIN)
        Q_UNUSED(path);
        return false;
#else
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            return false;
        const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return locked;
#endif
    }

    // Something is at the path, a link that leads nowhere included.
    bool somethingAt(const QString& path)
    {
        return QFileInfo::exists(path) || isLink(path);
    }

    // A name for the journal of a text that belongs to no file, unlike any other's.
    QString untitledJournalPath(const QString& folder)
    {
        const QString stem = kUntitledPrefix
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QLatin1Char('-')
            + QString::number(QCoreApplication::applicationPid());
        for (int n = 1;; ++n) {
            const QString path
                = QDir(folder).filePath(stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + kJournalSuffix);
            if (!somethingAt(path))
                return path;
        }
    }

    std::optional<RecoveryJournal::Recovered> recovered(EditJournal::Replay replay)
    {
        if (replay.status != EditJournal::Replay::Status::Complete
            && replay.status != EditJournal::Replay::Status::TornTail)
            return std::nullopt;
        return RecoveryJournal::Recovered { std::move(replay.text), QDateTime::fromMSecsSinceEpoch(replay.lastTimeMs),
            replay.steps, replay.status == EditJournal::Replay::Status::TornTail };
    }

    // The whole journal, when it is a plain file that can be read; else *reason says why not.
    std::optional<QByteArray> readJournal(const QString& path, QString* reason)
    {
        if (isLink(path)) {
            *reason = QStringLiteral("it is a link");
            return std::nullopt;
        }
        QFile file(path);
        if (!QFileInfo(path).isFile()) {
            *reason = QStringLiteral("it is not a file");
            return std::nullopt;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            *reason = file.errorString();
            return std::nullopt;
        }
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *reason = file.errorString();
            return std::nullopt;
        }
        return bytes;
    }

} // namespace

QString RecoveryJournal::unsafeFolderReason(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
#if defined(Q_OS_WIN)
    if (QFileInfo(folder).isSymLink())
        return shown + QStringLiteral(" is a link, not a folder");
    return {};
#else
    struct stat info { };
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    if (S_ISLNK(info.st_mode))
        return shown + QStringLiteral(" is a link, not a folder");
    if (!S_ISDIR(info.st_mode))
        return shown + QStringLiteral(" is a file, not a folder");
    if (info.st_uid != ::geteuid())
        return shown + QStringLiteral(" belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return shown + QStringLiteral(" can be written by other users");
    return {};
#endif
}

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
    // The untitled text that was journalled is now saved or dropped.
    if (m_databasePath.isEmpty() && !m_journalPath.isEmpty())
        QFile::remove(m_journalPath);
    m_stopped = false;
    m_failureToldAtFlush = true;
    m_error.clear();
    m_databasePath = canonicalPath(databasePath);
    m_journalPath = m_databasePath.isEmpty() ? QString() : journalPath(m_databasePath, m_folder);
    m_stampText = m_databasePath.isEmpty() ? std::string() : stamp.toText().toStdString();
    if (!wholeText) {
        if (!m_journalPath.isEmpty() && somethingAt(m_journalPath) && !QFile::remove(m_journalPath))
            return fail(QStringLiteral("The old journal cannot be removed."));
        return true;
    }
    const std::int64_t time = now();
    return create(EditJournal::recordHead(EditJournal::Kind::WholeText, time, *wholeText), *wholeText);
}

bool RecoveryJournal::recordStep(const GameEdit& edit, bool forward)
{
    if (m_stopped)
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
    if (!m_databasePath.isEmpty() && canonicalFolder(m_folder) == QFileInfo(m_databasePath).absolutePath())
        return fail(QStringLiteral("The recovery folder is the database's own folder."));
    if (const QString unsafe = unsafeFolderReason(m_folder); !unsafe.isEmpty())
        return fail(unsafe);
    if (!QFileInfo::exists(m_folder)) {
        if (!QDir().mkpath(QFileInfo(m_folder).absolutePath()))
            return fail(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(m_folder));
            // The journals hold the user's data: other users have no business reading them, and the
            // folder is theirs alone from the moment it exists.
#if defined(Q_OS_WIN)
        const bool made = QDir().mkdir(m_folder);
#else
        const bool made = ::mkdir(QFile::encodeName(m_folder).constData(), 0700) == 0 || errno == EEXIST;
#endif
        if (!made)
            return fail(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(m_folder));
        if (const QString unsafe = unsafeFolderReason(m_folder); !unsafe.isEmpty())
            return fail(unsafe);
    }
    if (m_journalPath.isEmpty())
        m_journalPath = untitledJournalPath(m_folder);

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
#if !defined(Q_OS_WIN)
    // Held while this editor writes the journal: another editor started meanwhile leaves it alone.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
#endif
    return true;
}

std::optional<RecoveryJournal::Recovered> RecoveryJournal::find(const QString& databasePath,
    const FileStamp& currentStamp, QString* keptAside, const QString& folder, KeptAside* why,
    const std::string* fileBytes)
{
    const QString database = canonicalPath(databasePath);
    const QString path = journalPath(database, folder);
    if (path.isEmpty() || !somethingAt(path))
        return std::nullopt;
    const auto notOffered = [&](Aside reason, const QString& detail = {}) {
        const QString aside = keepAside(path);
        if (keptAside)
            *keptAside = aside;
        if (why)
            *why = { aside, reason, detail, database };
        return std::nullopt;
    };
    // What cannot be read is not known to be worthless: it is kept, never removed.
    QString unreadable;
    const std::optional<QByteArray> bytes = readJournal(path, &unreadable);
    if (!bytes)
        return notOffered(Aside::Unreadable, unreadable);
    const std::string_view journal(bytes->constData(), std::size_t(bytes->size()));

    const std::optional<EditJournal::Header> header = EditJournal::readHeader(journal);
    if (!header)
        return notOffered(Aside::NotAJournal);
    // Another database whose path has the same hash: its journal is not ours to move.
    if (QString::fromStdString(header->databasePath) != database)
        return std::nullopt;
    const std::optional<FileStamp> source = FileStamp::fromText(QByteArray::fromStdString(header->sourceStamp));
    if (!source || !source->sameContent(currentStamp))
        return notOffered(Aside::FileChanged);

    // The replay must start from exactly the bytes the steps were made on: the file as the caller
    // just read it, or read again here, checked against the journal's stamp.
    std::string readHere;
    if (!fileBytes) {
        QFile onDisk(database);
        if (!onDisk.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray content = onDisk.readAll();
        if (onDisk.error() != QFileDevice::NoError)
            return std::nullopt;
        readHere.assign(content.constData(), std::size_t(content.size()));
        if (!FileStamp::ofContent(database, readHere).sameContent(*source))
            return notOffered(Aside::FileChanged);
    }
    const std::string& file = fileBytes ? *fileBytes : readHere;

    EditJournal::Replay replay = EditJournal::replay(journal, file);
    if (replay.status == EditJournal::Replay::Status::Damaged)
        return notOffered(Aside::Damaged);
    if (replay.status == EditJournal::Replay::Status::NotFitting)
        return notOffered(Aside::NotFitting);
    if (replay.text == file) {
        QFile::remove(path);
        return std::nullopt;
    }
    return recovered(std::move(replay));
}

std::optional<RecoveryJournal::Recovered> RecoveryJournal::readUntitled(const QString& journalPath)
{
    QString reason;
    const std::optional<QByteArray> bytes = readJournal(journalPath, &reason);
    if (!bytes)
        return std::nullopt;
    const std::string_view journal(bytes->constData(), std::size_t(bytes->size()));
    const std::optional<EditJournal::Header> header = EditJournal::readHeader(journal);
    if (!header || !header->databasePath.empty())
        return std::nullopt;
    std::optional<Recovered> found = recovered(EditJournal::replay(journal, std::string()));
    if (found && found->bytes.empty())
        return std::nullopt;
    return found;
}

std::vector<RecoveryJournal::Pending> RecoveryJournal::pending(
    const QString& except, const QString& folder, std::vector<KeptAside>* aside)
{
    std::vector<Pending> found;
    if (!unsafeFolderReason(folder).isEmpty())
        return found;
    const QString skipped = except.isEmpty() ? QString() : journalPath(except, folder);
    const QFileInfoList journals
        = QDir(folder).entryInfoList({ QStringLiteral("*") + kJournalSuffix }, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : journals) {
        const QString path = info.absoluteFilePath();
        if (path == skipped || isLink(path) || inUse(path))
            continue;
        if (info.fileName().startsWith(kUntitledPrefix)) {
            if (std::optional<Recovered> text = readUntitled(path))
                found.push_back({ path, QString(), std::move(*text) });
            continue;
        }
        QString reason;
        const std::optional<QByteArray> bytes = readJournal(path, &reason);
        const std::optional<EditJournal::Header> header = bytes
            ? EditJournal::readHeader(std::string_view(bytes->constData(), std::size_t(bytes->size())))
            : std::nullopt;
        // Which file a journal that cannot be read belongs to shows when that file is opened.
        if (!header || header->databasePath.empty())
            continue;
        const QString database = QString::fromStdString(header->databasePath);
        if (journalPath(database, folder) != path || !QFileInfo(database).isFile())
            continue;
        KeptAside why;
        std::optional<Recovered> text = find(database, FileStamp::take(database), nullptr, folder, &why);
        if (text) {
            found.push_back({ path, database, std::move(*text) });
        } else if (aside && !why.path.isEmpty()) {
            why.databasePath = database;
            aside->push_back(why);
        }
    }
    return found;
}

} // namespace zam
