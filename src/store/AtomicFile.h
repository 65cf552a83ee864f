// The one way the editor writes a file that the user keeps (the database, an export, the
// favourites, a recovery journal's first bytes): everything goes to a temporary file beside the
// target, reaches the disk, and only then is renamed over the old file, so that a failed or
// interrupted write never leaves a damaged file behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace zam {

// Receives the bytes to write piece by piece; answers false to stop.
using ByteSink = std::function<bool(std::string_view piece)>;
// Hands the whole content to the sink in file order; false when the sink refused a piece.
using BytePieces = std::function<bool(const ByteSink& sink)>;
// Writes one piece through `write` (which puts bytes into the temporary file); tests put in one
// that fails part-way.
using PieceWriter = std::function<bool(const ByteSink& write, std::string_view piece)>;

struct AtomicWrite {
    enum class Step {
        None, // written
        Open, // the target is a folder, or no temporary file can be made beside it
        Write, // writing or syncing the temporary file failed, or the pieces stopped
        Replace, // the target is read-only, or the temporary file could not be renamed over it
    };
    Step failed = Step::None;
    std::error_code error; // the system's reason, when it gave one
    std::filesystem::path path; // the file that was (or was to be) replaced
    bool readOnly = false; // the target's owner took its write permission away

    bool written() const { return failed == Step::None; }
    // What went wrong and why, naming the file: "Cannot write /x/codelist.inf: No space left on device",
    // "Cannot replace /x/codelist.inf: the file is read-only".
    std::string message() const;
};

// Writes the pieces to `path` through a temporary file in the same folder, synced to the disk
// before the rename. A link is followed: the file it points at gets the content and the link stays.
// An existing file's permissions carry over. A file without its owner's write permission is not
// replaced (a rename would pass over it, since only the folder's permissions count for one). On
// any failure the temporary file is removed and the old file is as it was.
AtomicWrite writeFileAtomically(
    const std::filesystem::path& path, const BytePieces& pieces, const PieceWriter& writer = {});

// The same for content that is at hand as one string.
AtomicWrite writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace zam
