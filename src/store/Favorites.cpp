// Adding to and switching with the favourites file.
#include "store/Favorites.h"

#include "store/AtomicFile.h"
#include "store/DatabaseText.h"
#include "store/Format.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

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

    // The reason of the standard library call that just failed; errno is all that file streams
    // leave behind.
    std::error_code lastError()
    {
        const int code = errno;
        return { code != 0 ? code : EIO, std::generic_category() };
    }

    std::optional<std::string> readWhole(const fs::path& path, std::error_code& error)
    {
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = lastError();
            return std::nullopt;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = lastError();
            return std::nullopt;
        }
        return bytes;
    }

    bool writeFile(const fs::path& path, std::string_view first, std::string_view second, std::error_code& error)
    {
        errno = 0;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = lastError();
            return false;
        }
        out.write(first.data(), static_cast<std::streamsize>(first.size()));
        out.write(second.data(), static_cast<std::streamsize>(second.size()));
        out.close();
        if (!out) {
            error = lastError();
            std::error_code ignored;
            fs::remove(path, ignored);
            return false;
        }
        return true;
    }

    // Through a temporary file beside it, renamed over the old one at the end.
    bool writeWhole(const fs::path& path, std::string_view first, std::string_view second, std::error_code& error)
    {
        const AtomicWrite written = writeFileAtomically(
            path, [&](const ByteSink& sink) { return sink(first) && (second.empty() || sink(second)); });
        error = written.error;
        return written.written();
    }

    fs::path folderOf(const fs::path& path)
    {
        return path.has_parent_path() ? path.parent_path() : fs::path(".");
    }

    FavoritesSwitch problem(SwitchProblem kind, const fs::path& path, std::error_code error = {}, fs::path target = {})
    {
        FavoritesSwitch result;
        result.problem = kind;
        result.path = path;
        result.error = error;
        result.target = std::move(target);
        return result;
    }

    // The renames of a switch take a file out of the favourites' folder into the database's folder
    // and the other way round, so a file made in the one, moved to the other and removed there
    // proves that both folders can be written and lie on one file system.
    FavoritesSwitch probeFolders(const fs::path& currentPath, const fs::path& favoritesPath)
    {
        fs::path made = favoritesPath;
        made += ".zam-probe";
        fs::path moved = currentPath;
        moved += ".zam-probe";
        std::error_code error;
        if (!writeFile(made, {}, {}, error))
            return problem(SwitchProblem::CannotWrite, folderOf(favoritesPath), error);
        fs::rename(made, moved, error);
        if (error) {
            std::error_code ignored;
            fs::remove(made, ignored);
            if (error == std::errc::cross_device_link)
                return problem(
                    SwitchProblem::DifferentFileSystems, folderOf(favoritesPath), error, folderOf(currentPath));
            return problem(SwitchProblem::CannotWrite, folderOf(currentPath), error);
        }
        fs::remove(moved, error);
        if (error)
            return problem(SwitchProblem::CannotWrite, folderOf(currentPath), error);
        return {};
    }

    // A regular file, or a link to one: what a switch can rename. Otherwise `error` holds the
    // reason when there is one (missing, a folder) and stays empty for other kinds of file.
    bool isFile(const fs::path& path, std::error_code& error)
    {
        const auto status = fs::status(path, error);
        if (error)
            return false;
        if (fs::is_directory(status))
            error = std::make_error_code(std::errc::is_a_directory);
        return fs::is_regular_file(status);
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

    // Cuts every game block whose header line is `header` out of `text`; false when there is none.
    bool cutGame(std::string& text, std::string_view header)
    {
        std::string kept;
        std::size_t copied = 0;
        LineScanner lines(text);
        while (lines.next()) {
            if (lines.line() != header)
                continue;
            kept.append(text, copied, lines.begin() - copied);
            copied = gameBlockEnd(text, lines.begin());
            lines = LineScanner(text, copied);
        }
        if (copied == 0)
            return false;
        kept.append(text, copied);
        text = std::move(kept);
        return true;
    }

} // namespace

FavoritesAdd addToFavorites(const fs::path& favoritesPath, std::string_view workingCopy, std::error_code& error)
{
    error.clear();
    const std::string block = favoritesBlock(workingCopy);
    if (block.empty())
        return FavoritesAdd::NothingToAdd;

    if (!hasContent(favoritesPath)) {
        return writeWhole(favoritesPath, block, kEndLineOnly, error) ? FavoritesAdd::Created : FavoritesAdd::Failed;
    }
    auto old = readWhole(favoritesPath, error);
    if (!old)
        return FavoritesAdd::Failed;
    const std::string_view header = std::string_view(block).substr(0, lineEnd(block, 0));
    const bool wasThere = isHeaderLine(header) && cutGame(*old, header);
    // The old copy was all there was: the file is made again as a new one, end line and all.
    if (!writeWhole(favoritesPath, block, old->empty() ? kEndLineOnly : std::string_view(*old), error))
        return FavoritesAdd::Failed;
    return wasThere ? FavoritesAdd::MovedToFront : FavoritesAdd::Prepended;
}

fs::path switchAsidePath(const fs::path& currentPath)
{
    fs::path aside = currentPath;
    aside += ".bak";
    return aside;
}

// Unlike fs::rename on POSIX systems, never replaces a file that is already at the new name: a
// switch that met a leftover file must leave both in place rather than lose one.
void renameNoReplace(const fs::path& from, const fs::path& to, std::error_code& error)
{
    if (fs::exists(fs::symlink_status(to, error))) {
        error = std::make_error_code(std::errc::file_exists);
        return;
    }
    fs::rename(from, to, error);
}

FavoritesSwitch checkSwitchWithFavorites(const fs::path& currentPath, const fs::path& favoritesPath)
{
    std::error_code error;
    if (!isFile(currentPath, error))
        return problem(SwitchProblem::NotAFile, currentPath, error);
    if (fs::exists(fs::symlink_status(favoritesPath, error))) {
        if (fs::equivalent(currentPath, favoritesPath, error))
            return problem(SwitchProblem::SameFile, favoritesPath);
        if (!isFile(favoritesPath, error))
            return problem(SwitchProblem::NotAFile, favoritesPath, error);
    }
    const fs::path aside = switchAsidePath(currentPath);
    if (fs::exists(fs::symlink_status(aside, error)))
        return problem(SwitchProblem::LeftoverAside, aside);
    return probeFolders(currentPath, favoritesPath);
}

FavoritesSwitch switchWithFavorites(
    const fs::path& currentPath, const fs::path& favoritesPath, const RenameFile& rename)
{
    FavoritesSwitch result = checkSwitchWithFavorites(currentPath, favoritesPath);
    if (!result.exchanged())
        return result;
    std::error_code error;
    const bool favoritesThere = fs::exists(fs::symlink_status(favoritesPath, error));
    if (!hasContent(favoritesPath)) {
        if (!writeWhole(favoritesPath, kEndLineOnly, {}, error))
            return problem(SwitchProblem::CannotWrite, favoritesPath, error);
        result.createdFavorites = true;
    }

    const fs::path aside = switchAsidePath(currentPath);
    const std::pair<fs::path, fs::path> steps[] = {
        { currentPath, aside },
        { favoritesPath, currentPath },
        { aside, favoritesPath },
    };
    std::size_t done = 0;
    while (done < std::size(steps)) {
        error.clear();
        rename(steps[done].first, steps[done].second, error);
        if (error)
            break;
        ++done;
    }
    if (done == std::size(steps))
        return result;

    result.problem = SwitchProblem::RenameFailed;
    result.path = steps[done].first;
    result.target = steps[done].second;
    result.error = error;
    while (done > 0) {
        --done;
        std::error_code undone;
        rename(steps[done].second, steps[done].first, undone);
        if (undone) {
            // Whichever undo failed, the database is still at the temporary name: the first step
            // put it there and only the last undo would have taken it back.
            result.problem = SwitchProblem::NotPutBack;
            result.stranded = aside;
            return result;
        }
    }
    if (result.createdFavorites) {
        std::error_code ignored;
        if (favoritesThere)
            writeWhole(favoritesPath, {}, {}, ignored);
        else
            fs::remove(favoritesPath, ignored);
        result.createdFavorites = false;
    }
    return result;
}

} // namespace zam
