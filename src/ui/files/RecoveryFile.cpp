#include "files/RecoveryFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace zam {
namespace {

    const QByteArray kMagic = QByteArrayLiteral("zam-editor recovery copy 1\n");
    const QByteArray kPathField = QByteArrayLiteral("path: ");
    const QByteArray kWrittenField = QByteArrayLiteral("written: ");
    const QByteArray kSourceField = QByteArrayLiteral("source: ");
    const QString kCopySuffix = QStringLiteral(".recovery");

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

    // The header names the database (percent-encoded, so that no file name can break a line), the
    // time of writing and the database file the text came from; a blank line separates it from
    // the bytes.
    QByteArray header(const QString& databasePath, const QDateTime& written, const FileStamp& source)
    {
        return kMagic + kPathField + databasePath.toUtf8().toPercentEncoding() + '\n' + kWrittenField
            + written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n' + kSourceField + source.toText() + "\n\n";
    }

    struct Parsed {
        QString databasePath;
        QDateTime written;
        std::optional<FileStamp> source; // none in a copy written before sources were kept
        qsizetype bytesAt = -1;
    };

    Parsed parse(const QByteArray& copy)
    {
        Parsed parsed;
        if (!copy.startsWith(kMagic))
            return parsed;
        qsizetype at = kMagic.size();
        while (at < copy.size()) {
            const qsizetype end = copy.indexOf('\n', at);
            if (end < 0)
                return {};
            const QByteArray line = copy.mid(at, end - at);
            at = end + 1;
            if (line.isEmpty()) {
                parsed.bytesAt = at;
                break;
            }
            if (line.startsWith(kPathField))
                parsed.databasePath = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kPathField.size())));
            else if (line.startsWith(kWrittenField))
                parsed.written
                    = QDateTime::fromString(QString::fromLatin1(line.mid(kWrittenField.size())), Qt::ISODateWithMs);
            else if (line.startsWith(kSourceField))
                parsed.source = FileStamp::fromText(line.mid(kSourceField.size()));
        }
        if (parsed.databasePath.isEmpty() || !parsed.written.isValid())
            parsed.bytesAt = -1;
        return parsed;
    }

} // namespace

RecoveryFile::RecoveryFile(const QString& databasePath, const QString& folder)
    : m_databasePath(canonicalPath(databasePath))
    , m_folder(folder)
{
    if (m_databasePath.isEmpty())
        return;
    // The file name keeps the database's name for a person looking into the folder; the hash keeps
    // databases of the same name in different folders apart.
    const QByteArray hash = QCryptographicHash::hash(m_databasePath.toUtf8(), QCryptographicHash::Sha256).toHex();
    m_copyPath = QDir(m_folder).filePath(
        QFileInfo(m_databasePath).fileName() + QLatin1Char('-') + QString::fromLatin1(hash.left(16)) + kCopySuffix);
}

QString RecoveryFile::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("recovery"));
}

bool RecoveryFile::write(const PieceWriter& pieces, const FileStamp& source)
{
    m_error.clear();
    if (m_copyPath.isEmpty()) {
        m_error = QStringLiteral("No database path to keep a recovery copy of.");
        return false;
    }
    // A copy next to the database would show up beside it and could be taken for it.
    if (canonicalFolder(m_folder) == QFileInfo(m_databasePath).absolutePath()) {
        m_error = QStringLiteral("The recovery folder is the database's own folder.");
        return false;
    }
    const QFileInfo folder(m_folder);
    if (folder.exists() && !folder.isDir()) {
        m_error = QDir::toNativeSeparators(m_folder) + QStringLiteral(" is a file, not a folder");
        return false;
    }
    const bool created = !folder.exists();
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(m_folder);
        return false;
    }
    // The copies hold the user's data: other users have no business reading them.
    if (created)
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QSaveFile file(m_copyPath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray head = header(m_databasePath, QDateTime::currentDateTimeUtc(), source);
    const bool written = file.write(head) == head.size() && pieces([&file](std::string_view piece) {
        return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
    });
    if (!written || file.error() != QFileDevice::NoError) {
        m_error = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("The write was stopped.");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

namespace {

    // This database's copy, whether it is offered or not; nothing for a damaged copy or for the
    // copy of another path that has the same hash.
    std::optional<std::pair<Parsed, QByteArray>> readCopy(const QString& copyPath, const QString& databasePath)
    {
        if (copyPath.isEmpty())
            return std::nullopt;
        QFile file(copyPath);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray copy = file.readAll();
        const Parsed parsed = parse(copy);
        if (parsed.bytesAt < 0 || parsed.databasePath != databasePath)
            return std::nullopt;
        return std::make_pair(parsed, std::move(copy));
    }

    // The database file is still the one the copy was made from: the same bytes (a new time alone
    // does not count).
    bool madeFromFileOnDisk(const Parsed& parsed, const QString& databasePath)
    {
        if (!parsed.source)
            return false;
        FileStamp source = *parsed.source;
        return source.check(databasePath) == FileStamp::State::Unchanged;
    }

} // namespace

std::optional<RecoveryFile::Copy> RecoveryFile::find() const
{
    const auto found = readCopy(m_copyPath, m_databasePath);
    if (!found || !madeFromFileOnDisk(found->first, m_databasePath))
        return std::nullopt;
    const auto& [parsed, copy] = *found;
    return Copy { parsed.written,
        std::string(copy.constData() + parsed.bytesAt, std::size_t(copy.size() - parsed.bytesAt)) };
}

QString RecoveryFile::keepAside()
{
    const auto found = readCopy(m_copyPath, m_databasePath);
    if (!found || madeFromFileOnDisk(found->first, m_databasePath))
        return {};
    // The time of writing keeps copies kept aside on different days apart; a number, those of
    // one second.
    const QString stem = m_copyPath.chopped(kCopySuffix.size()) + QLatin1Char('-')
        + found->first.written.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString aside
            = stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".recovery-aside");
        if (!QFileInfo::exists(aside) && QFile::rename(m_copyPath, aside))
            return aside;
    }
    return {};
}

bool RecoveryFile::remove()
{
    return m_copyPath.isEmpty() || !QFile::exists(m_copyPath) || QFile::remove(m_copyPath);
}

QString recoveryOfferText(const QString& file, const QDateTime& written)
{
    return QStringLiteral("Unsaved changes to ") + file + QStringLiteral(" from ")
        + QLocale().toString(written.toLocalTime(), QLocale::ShortFormat)
        + QStringLiteral(" were found. Restore them?");
}

QString recoveryFailureText(const QString& copyPath, const QString& reason)
{
    QString text = QStringLiteral("The recovery copy ") + QDir::toNativeSeparators(copyPath)
        + QStringLiteral(" cannot be written: ") + reason;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QStringLiteral(" Until it can, a crash loses every unsaved change.");
}

QString recoveryKeptAsideText(const QString& file, const QString& asidePath)
{
    return QStringLiteral("Unsaved changes to ") + file
        + QStringLiteral(" were found, but the file changed since; they were kept in ")
        + QDir::toNativeSeparators(asidePath) + QLatin1Char('.');
}

RecoveryThrottle::RecoveryThrottle(std::function<bool()> write, std::chrono::milliseconds interval)
    : m_write(std::move(write))
    , m_interval(interval)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_pending)
            writeNow(false);
    });
}

void RecoveryThrottle::edited()
{
    m_pending = true;
    if (m_timer.isActive())
        return;
    // The first edit after a quiet spell is written on the next turn of the event loop, not
    // inside the edit's own handler.
    const auto since = std::chrono::milliseconds(m_sinceWrite.isValid() ? m_sinceWrite.elapsed() : m_interval.count());
    m_timer.start(std::max(std::chrono::milliseconds(0), m_interval - since));
}

void RecoveryThrottle::flush()
{
    if (m_pending)
        writeNow(true);
}

void RecoveryThrottle::clear()
{
    m_pending = false;
    m_timer.stop();
}

void RecoveryThrottle::writeNow(bool beforeQuestion)
{
    m_timer.stop();
    m_sinceWrite.start();
    if (m_write()) {
        m_pending = false;
        return;
    }
    m_timer.start(m_interval);
    if (m_failed)
        m_failed(beforeQuestion);
}

} // namespace zam
