#include "store/AtomicFile.h"

#include <cerrno>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zam {
namespace {

    std::error_code lastError()
    {
        const int code = errno;
        return { code != 0 ? code : EIO, std::generic_category() };
    }

    // The descriptor calls differ between the C libraries; the rest is the same everywhere.
#if defined(_WIN32)
    int openNew(const fs::path& path)
    {
        return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    }

    bool writeSome(int fd, std::string_view& bytes)
    {
        const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        return true;
    }

    bool syncToDisk(int fd)
    {
        return _commit(fd) == 0;
    }

    bool closeFile(int fd)
    {
        return _close(fd) == 0;
    }

    // NTFS orders a rename after the data written before it; there is no folder to sync.
    void syncFolder(const fs::path&) { }
#else
    int openNew(const fs::path& path)
    {
        int fd;
        do
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        return fd;
    }

    bool writeSome(int fd, std::string_view& bytes)
    {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            return true;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        return true;
    }

    bool syncToDisk(int fd)
    {
#if defined(__APPLE__)
        // fsync leaves the bytes in the drive's cache on macOS.
        if (::fcntl(fd, F_FULLFSYNC) == 0)
            return true;
#endif
        return ::fsync(fd) == 0;
    }

    bool closeFile(int fd)
    {
        return ::close(fd) == 0 || errno == EINTR;
    }

    // The rename itself reaches the disk only with its folder: without this a crash right after a
    // save can bring back the old file.
    void syncFolder(const fs::path& folder)
    {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fsync(fd);
        ::close(fd);
    }
#endif

    bool writeAll(int fd, std::string_view bytes)
    {
        errno = 0;
        while (!bytes.empty())
            if (!writeSome(fd, bytes))
                return false;
        return true;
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

    // A temporary name of the editor's own beside the target, so that it never meets a file of the
    // user's. A file left there by a save that was killed is replaced; anything else in the way
    // (a folder) fails the write.
    int openTemporary(const fs::path& target, fs::path& temporary, std::error_code& error)
    {
        temporary = target;
        temporary += ".zam-new";
        for (int attempt = 0; attempt < 2; ++attempt) {
            errno = 0;
            const int fd = openNew(temporary);
            if (fd >= 0)
                return fd;
            error = lastError();
            std::error_code ignored;
            const fs::file_status leftover = fs::symlink_status(temporary, ignored);
            if (error != std::errc::file_exists || !(fs::is_regular_file(leftover) || fs::is_symlink(leftover))
                || !fs::remove(temporary, ignored))
                return -1;
        }
        return -1;
    }

    AtomicWrite failure(AtomicWrite::Step step, std::error_code error, const fs::path& path)
    {
        return { step, error ? error : std::make_error_code(std::errc::io_error), path };
    }

} // namespace

std::string AtomicWrite::message() const
{
    std::string text;
    switch (failed) {
    case Step::None:
        return {};
    case Step::Open:
        text = "Cannot create a file beside ";
        break;
    case Step::Write:
        text = "Cannot write ";
        break;
    case Step::Replace:
        text = "Cannot replace ";
        break;
    }
    text.append(path.string());
    if (readOnly)
        text.append(": the file is read-only");
    else if (error)
        text.append(": ").append(error.message());
    return text;
}

AtomicWrite writeFileAtomically(const fs::path& path, const BytePieces& pieces, const PieceWriter& writer)
{
    const fs::path target = writeTarget(path);
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return failure(AtomicWrite::Step::Open, std::make_error_code(std::errc::is_a_directory), path);
    if (fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        AtomicWrite refused
            = failure(AtomicWrite::Step::Replace, std::make_error_code(std::errc::permission_denied), path);
        refused.readOnly = true;
        return refused;
    }

    fs::path temporary;
    const int fd = openTemporary(target, temporary, error);
    if (fd < 0)
        return failure(AtomicWrite::Step::Open, error, path);
    const auto abandon = [&](AtomicWrite::Step step, std::error_code reason) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return failure(step, reason, path);
    };

    const ByteSink toFile = [&](std::string_view piece) {
        if (writeAll(fd, piece))
            return true;
        error = lastError();
        return false;
    };
    error.clear();
    const bool written
        = writer ? pieces([&](std::string_view piece) { return writer(toFile, piece); }) : pieces(toFile);
    if (!written || !syncToDisk(fd)) {
        if (written)
            error = lastError();
        closeFile(fd);
        return abandon(AtomicWrite::Step::Write, error);
    }
    if (!closeFile(fd))
        return abandon(AtomicWrite::Step::Write, lastError());

    std::error_code ignored;
    if (fs::is_regular_file(status))
        fs::permissions(temporary, status.permissions(), ignored);
    fs::rename(temporary, target, error);
    if (error)
        return abandon(AtomicWrite::Step::Replace, error);
    syncFolder(target.parent_path());
    return {};
}

AtomicWrite writeFileAtomically(const fs::path& path, std::string_view bytes)
{
    return writeFileAtomically(path, [bytes](const ByteSink& sink) { return sink(bytes); });
}

} // namespace zam
