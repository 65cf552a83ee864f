/*
 * Records a database file's size, modification time and 64-bit content hash, and later compares
 * the file on disk against that record. ofContent and ofPieces build the record from bytes already
 * in memory after a load or a save; ofPieces falls back to take, which reads and hashes the file
 * itself. check answers Unchanged when size and time both match and rehashes the file only when
 * the time alone differs. A stamp with size -1 stands for no file, and toText and fromText carry a
 * stamp through one line of text between runs.
 */
#include "files/FileStamp.h"

#include "store/ContentHash.h"

#include <QFile>
#include <QFileInfo>

namespace zam {
namespace {

    // Nothing when the file cannot be read.
    std::optional<std::uint64_t> hashOfFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        ContentHash hash;
        // Reads in chunks of 1 << 20 = 1,048,576 bytes, so a large file is hashed without being
        // held whole in memory.
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 got = file.read(chunk.data(), chunk.size());
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                return hash.result();
            hash.add(std::string_view(chunk.constData(), std::size_t(got)));
        }
    }

} // namespace

FileStamp FileStamp::ofContent(const QString& path, std::string_view bytes)
{
    FileStamp stamp;
    const QFileInfo info(path);
    // Empty bytes or a file already gone give the default stamp (size -1), which check later
    // reports as Missing or Changed, never Unchanged.
    if (bytes.empty() || !info.exists())
        return stamp;
    stamp.m_size = qint64(bytes.size());
    stamp.m_modified = info.lastModified();
    stamp.m_hash = contentHash(bytes);
    return stamp;
}

FileStamp FileStamp::ofPieces(const QString& path, const std::function<bool(const ByteSink&)>& pieces)
{
    FileStamp stamp;
    const QFileInfo info(path);
    ContentHash hash;
    std::size_t size = 0;
    const bool complete = pieces([&](std::string_view piece) {
        hash.add(piece);
        size += piece.size();
        return true;
    });
    // If the sink stopped, nothing was written, or the size on disk differs from the bytes hashed
    // (say 500 in memory, 480 on disk), the memory hash cannot stand for the file, so the file is
    // read back and hashed.
    if (!complete || size == 0 || !info.isFile() || info.size() != qint64(size))
        return take(path);
    stamp.m_size = qint64(size);
    stamp.m_modified = info.lastModified();
    stamp.m_hash = hash.result();
    return stamp;
}

FileStamp FileStamp::take(const QString& path)
{
    FileStamp stamp;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return stamp;
    const std::optional<std::uint64_t> hash = hashOfFile(path);
    // An unreadable file gives the default stamp, not one with a real size and a hash of 0.
    if (!hash)
        return {};
    stamp.m_hash = *hash;
    stamp.m_size = info.size();
    stamp.m_modified = info.lastModified();
    return stamp;
}

FileStamp::State FileStamp::check(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return State::Missing;
    // A stamp of no file (size -1) meets an existing file as Changed, and so does any difference
    // in size, without reading the file.
    if (m_size < 0 || info.size() != m_size)
        return State::Changed;
    const QDateTime modified = info.lastModified();
    if (modified == m_modified)
        return State::Unchanged;
    // A file that cannot be read now gives no hash and so counts as changed.
    if (hashOfFile(path) != std::optional<std::uint64_t>(m_hash))
        return State::Changed;
    // Size and hash already match, so only the newer time is taken in.
    m_modified = modified;
    return State::Unchanged;
}

QByteArray FileStamp::toText() const
{
    // An invalid time is written as 0; a stamp of 1234 bytes with no time and hash 255 writes
    // "1234 0 ff".
    const qint64 modified = m_modified.isValid() ? m_modified.toMSecsSinceEpoch() : 0;
    return QByteArray::number(m_size) + ' ' + QByteArray::number(modified) + ' ' + QByteArray::number(m_hash, 16);
}

std::optional<FileStamp> FileStamp::fromText(const QByteArray& text)
{
    const QList<QByteArray> fields = text.split(' ');
    if (fields.size() != 3)
        return std::nullopt;
    bool sizeOk = false, modifiedOk = false, hashOk = false;
    FileStamp stamp;
    stamp.m_size = fields[0].toLongLong(&sizeOk);
    const qint64 modified = fields[1].toLongLong(&modifiedOk);
    stamp.m_hash = fields[2].toULongLong(&hashOk, 16);
    // Sizes below -1 are refused; -1 is the stamp of no file.
    if (!sizeOk || !modifiedOk || !hashOk || stamp.m_size < -1)
        return std::nullopt;
    // For size -1 the time stays invalid, so "-1 0 0" reads back equal to a default-constructed
    // stamp.
    if (stamp.m_size >= 0)
        stamp.m_modified = QDateTime::fromMSecsSinceEpoch(modified);
    return stamp;
}

} // namespace zam
