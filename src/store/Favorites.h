// The favourites file: adding the selected game's block to it, and exchanging it with the open
// database by three renames. The window decides when; these functions only touch the files and
// show nothing, so the answers tell the caller what happened without asking it to report it.
#pragma once

#include <filesystem>
#include <string_view>

namespace zam {

enum class FavoritesAdd {
    NothingToAdd, // an empty working copy: no game is selected
    Created, // the file was missing or empty; it now holds the block and the end line
    Prepended, // the block went in front of the old content
    Failed, // reading or writing failed; the file is as it was
};

// Puts the working copy in front of the favourites file, or creates the file as the working copy
// followed by the end line. The end line of the database never travels along: a working copy is
// cut at its first end line, so that a second end line can never appear in the middle of the
// favourites. A last line without its CR LF gets one, so that the old first line stays a line.
// The new content is written to a temporary file next to the favourites and renamed over them,
// so a failed write leaves the old file whole.
FavoritesAdd addToFavorites(const std::filesystem::path& favoritesPath, std::string_view workingCopy);

// What a switch did, step by step. Each rename that failed was skipped and the next one tried.
struct FavoritesSwitch {
    bool createdFavorites = false; // the favourites were missing or empty and were created
    bool movedCurrentAside = false; // current -> current + ".bak"
    bool movedFavoritesToCurrent = false; // favourites -> current
    bool movedAsideToFavorites = false; // current + ".bak" -> favourites

    bool exchanged() const { return movedCurrentAside && movedFavoritesToCurrent && movedAsideToFavorites; }
};

// Exchanges the database at currentPath with the favourites. A rename never replaces a file that
// is already there, so a leftover current + ".bak" stops the exchange and nothing is lost.
FavoritesSwitch switchWithFavorites(
    const std::filesystem::path& currentPath, const std::filesystem::path& favoritesPath);

// The temporary name of a switch: the current path followed by ".bak".
std::filesystem::path switchAsidePath(const std::filesystem::path& currentPath);

} // namespace zam
