// Adding to and switching with the favourites file.
#include "store/Favorites.h"

#include "store/DatabaseText.h"
#include "store/Format.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace zam {
namespace {

    // ".end" and CR LF: what a new favourites file ends with, and all that a switch creates.
    constexpr std::string_view kEndLineOnly = format::kEndTail.substr(format::kCrLf.size());

    // A file counts as there only when it holds at least one byte; an empty favourites file is
    // treated like a missing one.
    bool hasContent(const fs::path& path)
    {
        std::error_code error;
        const auto size = fs::file_size(path, error);
        return !error && size > 0;
    }

    std::optional<std::string> readWhole(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return std::nullopt;
        return bytes;
    }

    // A link is followed, so that the file it points at gets the new content and the link stays.
    fs::path writeTarget(const fs::path& path)
    {
        std::error_code error;
        if (fs::is_symlink(path, error)) {
            fs::path target = fs::canonical(path, error);
            if (!error)
                return target;
        }
        return path;
    }

    // Writes the whole file through a temporary file beside it, renamed over the old one at the end.
    // The suffix is the editor's own, so the temporary file never meets a file of the user's or the
    // ".bak" of a switch.
    bool writeWhole(const fs::path& path, std::string_view first, std::string_view second = {})
    {
        const fs::path target = writeTarget(path);
        fs::path temporary = target;
        temporary += ".zam-new";
        std::error_code error;
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(first.data(), static_cast<std::streamsize>(first.size()));
            out.write(second.data(), static_cast<std::streamsize>(second.size()));
            out.close();
            if (!out) {
                fs::remove(temporary, error);
                return false;
            }
        }
        const auto status = fs::status(target, error);
        if (!error && fs::is_regular_file(status))
            fs::permissions(temporary, status.permissions(), error);
        fs::rename(temporary, target, error);
        if (error) {
            fs::remove(temporary, error);
            return false;
        }
        return true;
    }

    // Unlike fs::rename on POSIX systems, never replaces a file that is already at the new name: a
    // switch that met a leftover file must leave both in place rather than lose one.
    bool renameNoReplace(const fs::path& from, const fs::path& to)
    {
        std::error_code error;
        if (fs::exists(fs::symlink_status(to, error)))
            return false;
        fs::rename(from, to, error);
        return !error;
    }

    // The part of a working copy that may go into the favourites: everything before its first end
    // line, ending with CR LF.
    std::string favoritesBlock(std::string_view workingCopy)
    {
        std::size_t cut = workingCopy.size();
        LineScanner lines(workingCopy);
        while (cut == workingCopy.size() && lines.next()) {
            if (isEndLine(lines.line()))
                cut = lines.begin();
        }

        std::string block(workingCopy.substr(0, cut));
        if (!block.empty() && !block.ends_with(format::kCrLf))
            block += format::kCrLf;
        return block;
    }

} // namespace

FavoritesAdd addToFavorites(const fs::path& favoritesPath, std::string_view workingCopy)
{
    const std::string block = favoritesBlock(workingCopy);
    if (block.empty())
        return FavoritesAdd::NothingToAdd;

    if (!hasContent(favoritesPath)) {
        return writeWhole(favoritesPath, block, kEndLineOnly) ? FavoritesAdd::Created : FavoritesAdd::Failed;
    }
    const auto old = readWhole(favoritesPath);
    if (!old)
        return FavoritesAdd::Failed;
    return writeWhole(favoritesPath, block, *old) ? FavoritesAdd::Prepended : FavoritesAdd::Failed;
}

fs::path switchAsidePath(const fs::path& currentPath)
{
    fs::path aside = currentPath;
    aside += ".bak";
    return aside;
}

FavoritesSwitch switchWithFavorites(const fs::path& currentPath, const fs::path& favoritesPath)
{
    FavoritesSwitch result;
    if (!hasContent(favoritesPath)) {
        result.createdFavorites = writeWhole(favoritesPath, kEndLineOnly);
    }
    const fs::path aside = switchAsidePath(currentPath);
    result.movedCurrentAside = renameNoReplace(currentPath, aside);
    result.movedFavoritesToCurrent = renameNoReplace(favoritesPath, currentPath);
    result.movedAsideToFavorites = renameNoReplace(aside, favoritesPath);
    return result;
}

} // namespace zam
