// The favourites file: adding the selected game's block to it, and exchanging it with the open
// database by three renames. The window decides when; these functions only touch the files and
// show nothing, so the answers tell the caller what happened, and why not, for it to report.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace zam {

enum class FavoritesAdd {
    NothingToAdd, // an empty working copy: no game is selected
    Created, // the file was missing or empty; it now holds the block and the end line
    Prepended, // the block went in front of the old content
    MovedToFront, // the game was there already: its blocks went, and the block went in front
    Failed, // reading or writing failed; the file is as it was and `error` says why
};

// Puts the working copy in front of the favourites file, or creates the file as the working copy
// followed by the end line. The end line of the database never travels along: a working copy is
// cut at its first end line, so that a second end line can never appear in the middle of the
// favourites. A last line without its CR LF gets one, so that the old first line stays a line.
// A game whose header line the favourites hold already is not added a second time: every block
// under that header line is cut out first, since a second one could never be selected.
// The new content is written to a temporary file next to the favourites and renamed over them,
// so a failed write leaves the old file whole.
FavoritesAdd addToFavorites(
    const std::filesystem::path& favoritesPath, std::string_view workingCopy, std::error_code& error);

// Why a switch did not exchange the files.
enum class SwitchProblem {
    None, // exchanged
    NotAFile, // `path` (the database or the favourites) is missing, a folder or no regular file
    SameFile, // the open database is the favourites file itself
    LeftoverAside, // `path`, the temporary name of the switch, is taken by a file of an earlier one
    CannotWrite, // `path`, a folder or the favourites file, cannot be written; `error` says why
    DifferentFileSystems, // a file cannot be renamed from the folder `path` into the folder `target`
    RenameFailed, // renaming `path` to `target` failed after the checks; the files were put back
    NotPutBack, // as RenameFailed, but putting the files back failed too: see `stranded`
};

struct FavoritesSwitch {
    SwitchProblem problem = SwitchProblem::None;
    std::filesystem::path path;
    std::filesystem::path target;
    std::error_code error; // the system's reason, when it gave one
    // NotPutBack: where the database that was open lies now.
    std::filesystem::path stranded;
    bool createdFavorites = false; // the favourites were missing or empty and were created

    bool exchanged() const { return problem == SwitchProblem::None; }
};

// Renames `from` to `to`, never replacing a file that is already at `to`.
using RenameFile
    = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)>;
void renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

// Makes sure that every step of a switch can be done, without changing anything that is there:
// the database is a file, the favourites are a file or can be created, the temporary name is
// free, and a file can be made in the favourites' folder and renamed into the database's folder.
// The answer's problem is None when a switch may start.
FavoritesSwitch checkSwitchWithFavorites(
    const std::filesystem::path& currentPath, const std::filesystem::path& favoritesPath);

// Exchanges the database at currentPath with the favourites, after the checks above. A rename
// that still fails undoes the renames done before it, so that both files are where they were
// (and favourites that the switch created are gone again). `rename` is the step that moves one
// file; tests put in one that fails.
FavoritesSwitch switchWithFavorites(const std::filesystem::path& currentPath,
    const std::filesystem::path& favoritesPath, const RenameFile& rename = renameNoReplace);

// The temporary name of a switch: the current path followed by ".bak".
std::filesystem::path switchAsidePath(const std::filesystem::path& currentPath);

} // namespace zam
