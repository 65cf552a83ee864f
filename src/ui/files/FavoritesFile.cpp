// The favourites file as the window meets it.
#include "files/FavoritesFile.h"

#include "store/Favorites.h"
#include "widgets/WidgetHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zam::ui {

namespace {

    // Undoes filePath: QFile::decodeName turns the bytes back into text, shown with the platform's
    // separators (backslashes on Windows).
    QString shownPath(const std::filesystem::path& path)
    {
        return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.string())));
    }

    // The error's message is taken as local 8-bit text.
    QString reason(const std::error_code& error)
    {
        return QString::fromLocal8Bit(QByteArray::fromStdString(error.message()));
    }

} // namespace

// Uses the file system's 8-bit encoding of the name on every platform; shownPath reverses it for
// display.
std::filesystem::path filePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString favoritesAddFailureText(const std::filesystem::path& favorites, const std::error_code& error)
{
    return QStringLiteral("Cannot add the game to ") + shownPath(favorites) + QStringLiteral(": ") + reason(error)
        + QLatin1Char('.');
}

QString favoritesSwitchFailureText(const zam::FavoritesSwitch& result)
{
    const QString head = QStringLiteral("Cannot switch to the favourites: ");
    const QString unchanged = QStringLiteral(" Nothing was changed.");
    const QString path = shownPath(result.path);
    // Every refusal ends with " Nothing was changed."; RenameFailed says instead that both files
    // are back, and NotPutBack has its own opening and names the file the open database now is.
    switch (result.problem) {
    // None leaves the switch and gives an empty text, as does any problem value not listed.
    case zam::SwitchProblem::None:
        break;
    case zam::SwitchProblem::NotAFile:
        return head + path + QStringLiteral(": ")
            + (result.error ? reason(result.error) : QStringLiteral("not a regular file")) + QLatin1Char('.')
            + unchanged;
    case zam::SwitchProblem::SameFile:
        return head + QStringLiteral("the open database is the favourites file ") + path + QLatin1Char('.') + unchanged;
    case zam::SwitchProblem::LeftoverAside:
        return head + path
            + QStringLiteral(" is left from a switch that did not finish. Move or delete it, then switch again.")
            + unchanged;
    case zam::SwitchProblem::CannotWrite:
        return head + path + QStringLiteral(": ") + reason(result.error) + QLatin1Char('.') + unchanged;
    case zam::SwitchProblem::DifferentFileSystems:
        return head + path + QStringLiteral(" and ") + shownPath(result.target)
            + QStringLiteral(" are on different file systems, so the files cannot be exchanged by renaming.")
            + unchanged;
    case zam::SwitchProblem::RenameFailed:
        return head + QStringLiteral("renaming ") + path + QStringLiteral(" to ") + shownPath(result.target)
            + QStringLiteral(" failed: ") + reason(result.error)
            + QStringLiteral(". Both files are back where they were.");
    case zam::SwitchProblem::NotPutBack:
        return QStringLiteral("Switch to Favorites stopped half-way: renaming ") + path + QStringLiteral(" to ")
            + shownPath(result.target) + QStringLiteral(" failed: ") + reason(result.error)
            + QStringLiteral(", and the files could not be put back. The open database is now ")
            + shownPath(result.stranded) + QLatin1Char('.');
    }
    return {};
}

// With title "Tekken 3", movedToFront true gives "'Tekken 3' is first in the favourites" and false
// gives "'Tekken 3' was added to the favourites".
QString favoritesAddedText(const QString& title, bool movedToFront)
{
    // A game that was there already is not there twice: its old copy went.
    return QLatin1Char('\'') + title
        + (movedToFront ? QStringLiteral("' is first in the favourites")
                        : QStringLiteral("' was added to the favourites"));
}

QString favoritesSwitchedText(const QString& openPath, const QString& favoritesPath, std::size_t games)
{
    // The editor cannot tell which of the two lists is the user's main one (a switch may have
    // happened in an earlier run), so it names the files the lists came from.
    const QString open = QFileInfo(openPath).fileName();
    // Only file names are shown: QFileInfo::fileName drops the folders, so
    // "/home/u/zam/codelist.inf" appears as codelist.inf. The favourites file's name appears
    // twice, once as the source of the list now open and once as where the old list went.
    return QStringLiteral("Switched: ") + open + QStringLiteral(" now holds the list that was in ")
        + QFileInfo(favoritesPath).fileName() + QStringLiteral(" (") + counted(games, "game")
        + QStringLiteral("); the list that was open is now in ") + QFileInfo(favoritesPath).fileName()
        + QLatin1Char('.');
}

} // namespace zam::ui
