// Reading and saving database files.
#include "files/DatabaseFile.h"

#include <QFile>
#include <QFileInfo>

namespace zam::ui {

namespace {

    QString cannotReplace(const QString& path)
    {
        return QStringLiteral("Cannot replace ") + path;
    }

    QString notSaved(const QString& path)
    {
        return path + QStringLiteral(" couldn't be saved.");
    }

} // namespace

// On Windows the path goes through wide characters, so names outside the local code page keep
// their characters; elsewhere QFile::encodeName gives the bytes the file system takes.
std::filesystem::path DatabaseFile::fileSystemPath(const QString& path)
{
#if defined(_WIN32)
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool DatabaseFile::exists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A file of 0 bytes answers false, the same as no file at all.
    return info.exists() && info.size() > 0;
}

bool DatabaseFile::isNotAFile(const QString& path)
{
    const QFileInfo info(path);
    // An empty path answers false before anything is asked of the file system.
    return !path.isEmpty() && info.exists() && !info.isFile();
}

DatabaseFile::ReadResult DatabaseFile::read(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return { std::nullopt, QStringLiteral("Is a folder") };
    if (info.exists() && !info.isFile())
        return { std::nullopt, QStringLiteral("Not a regular file (a pipe, a device or a socket)") };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt, file.errorString() };
    // Read straight into the string that the document keeps: a large file is held once.
    std::string bytes(std::size_t(file.size()), '\0');
    // read may hand back fewer bytes than asked, so the loop keeps reading until the string is
    // full; 0 (end) or -1 (error) stops it, and the string is cut to what arrived, so a file that
    // shrank meanwhile is taken as it now is.
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const qint64 got = file.read(bytes.data() + filled, qint64(bytes.size() - filled));
        if (got <= 0)
            break;
        filled += std::size_t(got);
    }
    bytes.resize(filled);
    // A file that grew while it was read is taken up to its new end.
    const QByteArray rest = file.readAll();
    bytes.append(rest.constData(), std::size_t(rest.size()));
    // Checked after both reads, so an error in either gives the system's reason instead of partial
    // bytes.
    if (file.error() != QFileDevice::NoError)
        return { std::nullopt, file.errorString() };
    return { std::move(bytes), {} };
}

QString DatabaseFile::readFailureText(const QString& path, const QString& reason)
{
    return path + QStringLiteral("\r\ncouldn't be read.\r\n") + reason + QLatin1Char('.');
}

DatabaseFile::SaveResult DatabaseFile::save(const QString& path, const Pieces& pieces) const
{
    const QFileInfo target(path);
    if (target.isDir())
        return { false, cannotReplace(path) };
    // A failed open of an existing file means it cannot be replaced; on a new path the file simply
    // could not be saved. Replace breaks out to the answer below.
    switch (writeFileAtomically(fileSystemPath(path), pieces, m_write).failed) {
    case AtomicWrite::Step::None:
        return { true, {} };
    case AtomicWrite::Step::Open:
        return { false, target.exists() ? cannotReplace(path) : notSaved(path) };
    case AtomicWrite::Step::Write:
        return { false, notSaved(path) };
    case AtomicWrite::Step::Replace:
        break;
    }
    // Reached by a failed Replace and by any step value the switch does not list.
    return { false, cannotReplace(path) };
}

} // namespace zam::ui
