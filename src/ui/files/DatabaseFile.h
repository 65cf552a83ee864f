// Reading a database file whole, and saving one through a temporary file that replaces the old
// file in one rename, so that a failed save never damages the file the user had.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QSaveFile;

namespace zam::ui {

class DatabaseFile {
public:
    // Receives the bytes to save piece by piece; answers false to stop.
    using Sink = std::function<bool(std::string_view piece)>;
    // Hands the whole text to the sink in file order; false when the sink refused a piece.
    using Pieces = std::function<bool(const Sink& sink)>;
    // Writes one piece into the open file; a test can put one in that fails part-way.
    using PieceWriter = std::function<bool(QSaveFile& file, std::string_view piece)>;

    struct SaveResult {
        bool saved = false;
        QString message; // what the user is told when the file was not saved
    };

    struct ReadResult {
        std::optional<std::string> bytes; // nothing when the file could not be read to its end
        QString reason; // why not, in the system's words ("Permission denied")
    };

    // A file exists and is longer than 0 bytes.
    static bool exists(const QString& path);

    // Something is at path that is not a regular file: a folder, a pipe, a device or a socket.
    static bool isNotAFile(const QString& path);

    // The whole file. Anything but a regular file is refused before it is opened: opening a pipe
    // would wait for a writer for good.
    static ReadResult read(const QString& path);

    // "<path>", "couldn't be read." and the reason, on three lines.
    static QString readFailureText(const QString& path, const QString& reason);

    // Writes the pieces to path. A path that is a folder, or a file that cannot be replaced,
    // answers "Cannot replace " and the path; a write that fails answers the path and
    // " couldn't be saved.". The old file stays whole in both cases.
    SaveResult save(const QString& path, const Pieces& pieces) const;

    void setPieceWriter(PieceWriter writer) { m_write = std::move(writer); }

private:
    PieceWriter m_write;
};

} // namespace zam::ui
