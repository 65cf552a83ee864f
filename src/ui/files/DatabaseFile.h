// Reading a database file whole, and saving one through the core's atomic writer (a temporary file
// that replaces the old file in one rename), so that a failed save never damages the file the
// user had.
#pragma once

#include "store/AtomicFile.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace zam::ui {

class DatabaseFile {
public:
    // Receives the bytes to save piece by piece; answers false to stop.
    using Sink = ByteSink;
    // Hands the whole text to the sink in file order; false when the sink refused a piece.
    using Pieces = BytePieces;
    // Writes one piece into the temporary file; a test can put one in that fails part-way.
    using PieceWriter = zam::PieceWriter;

    struct SaveResult {
        bool saved = false;
        QString message; // what the user is told when the file was not saved
    };

    struct ReadResult {
        std::optional<std::string> bytes; // nothing when the file could not be read to its end
        QString reason; // why not, in the system's words ("Permission denied")
    };

    // A path as the standard library's file functions (and the core's writer) take it.
    static std::filesystem::path fileSystemPath(const QString& path);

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
