/*
 * Records a file's size, modification time and SHA-256 hash, and later tells whether the file is
 * now missing, changed or unchanged. ofContent stamps bytes already read and take reads the file
 * itself. check tests the cheap size and time first and hashes the file only when the time
 * differs.
 */
#include "FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zam {
namespace {

    constexpr auto kHash = QCryptographicHash::Sha256;

    // Empty when the file cannot be read.
    QByteArray hashOfFile(const QString& path)
    {
        QFile file(path);
        QCryptographicHash hash(kHash);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return {};
        return hash.result();
    }

} // namespace

FileStamp FileStamp::ofContent(const QString& path, std::string_view bytes)
{
    FileStamp stamp;
    const QFileInfo info(path);
    // Empty bytes or a vanished file give a default stamp, as take does for an empty or unreadable
    // file.
    if (bytes.empty() || !info.exists())
        return stamp;
    stamp.m_size = qint64(bytes.size());
    stamp.m_modified = info.lastModified();
    stamp.m_hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), kHash);
    return stamp;
}

FileStamp FileStamp::take(const QString& path)
{
    FileStamp stamp;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return stamp;
    stamp.m_hash = hashOfFile(path);
    if (stamp.m_hash.isEmpty())
        return {};
    stamp.m_size = info.size();
    stamp.m_modified = info.lastModified();
    return stamp;
}

FileStamp::State FileStamp::check(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return State::Missing;
    if (m_size < 0 || info.size() != m_size)
        return State::Changed;
    const QDateTime modified = info.lastModified();
    if (modified == m_modified)
        return State::Unchanged;
    // A file that cannot be read now gives no hash and so counts as changed.
    if (hashOfFile(path) != m_hash)
        return State::Changed;
    // The same content under a new time: the time is kept, so the next check skips the hash.
    m_modified = modified;
    return State::Unchanged;
}

} // namespace zam
