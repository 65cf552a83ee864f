// What a database file looked like when the editor last read or wrote it, so that a change made
// by another program is noticed before a save overwrites it.
#pragma once

#include "edit/Document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace zam {

class FileStamp {
public:
    enum class State {
        Unchanged,
        Changed,
        Missing, // gone or empty: a save shows the save dialog, as it did before
    };

    // A stamp of no file: any file found later counts as changed.
    FileStamp() = default;

    // The file as just loaded: its size and hash from the bytes read, its time from the disk. A
    // file that changed between the read and this call is therefore found changed later.
    static FileStamp ofContent(const QString& path, std::string_view bytes);
    // The file as just written from these pieces: hashed from memory, not read back from disk.
    static FileStamp ofPieces(const QString& path, const std::function<bool(const ByteSink&)>& pieces);
    // The file as it is on disk now (after a save or a rename), read and hashed.
    static FileStamp take(const QString& path);

    // Compares the file at path with the stamp. The same size and time mean unchanged without
    // reading the file; otherwise the hash decides, and a file whose content is the same takes
    // its new time into the stamp, so that the next check is cheap again.
    State check(const QString& path);
    bool changedOnDisk(const QString& path) { return check(path) == State::Changed; }

    // The stamp as one line of text (for a file that keeps it between runs), and back again;
    // nothing when the text is no stamp.
    QByteArray toText() const;
    static std::optional<FileStamp> fromText(const QByteArray& text);

    bool operator==(const FileStamp&) const = default;
    // The same bytes, whatever the times: a copy or a touch of the file changes nothing in it.
    bool sameContent(const FileStamp& other) const { return m_size == other.m_size && m_hash == other.m_hash; }

private:
    qint64 m_size = -1; // -1: no file (or an empty one)
    QDateTime m_modified;
    std::uint64_t m_hash = 0;
};

} // namespace zam
