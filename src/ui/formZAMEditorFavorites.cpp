// The favourites file, the commands that open web pages, and what the window shows of itself: its
// title with the open file and the unsaved mark, and its size and place between runs.
#include "formZAMEditor.h"

#include "FileStamp.h"

#include "Links.h"
#include "Text1252.h"
#include "store/Favorites.h"
#include "store/Format.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QSettings>

#include <filesystem>
#include <system_error>

namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");

std::filesystem::path filePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString shownPath(const std::filesystem::path& path)
{
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.string())));
}

QString reason(const std::error_code& error)
{
    return QString::fromLocal8Bit(QByteArray::fromStdString(error.message()));
}

QString switchFailure(const zam::FavoritesSwitch& result)
{
    const QString head = QStringLiteral("Cannot switch to the favourites: ");
    const QString unchanged = QStringLiteral(" Nothing was changed.");
    const QString path = shownPath(result.path);
    switch (result.problem) {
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

} // namespace

QString formZAMEditor::favoritesPath() const
{
    return AddBackslash(m_appDir) + zam::fromBytes(zam::format::kFavoritesFileName);
}

void formZAMEditor::mnuEditFavorite_Click()
{
    // The working copy holds the selected game's block with its unsaved edits; without a
    // selection it is empty and nothing is written.
    const std::filesystem::path favorites = filePath(favoritesPath());
    std::error_code error;
    if (zam::addToFavorites(favorites, m_document.workingCopy(), error) == zam::FavoritesAdd::Failed)
        showCritical(QStringLiteral("Cannot add the game to ") + shownPath(favorites) + QStringLiteral(": ")
            + reason(error) + QLatin1Char('.'));
}

void formZAMEditor::mnuEditSwitch_Click()
{
    if (m_currentPath.isEmpty())
        return;
    // Checked before the save below, so that a switch that cannot happen leaves both the files and
    // the unsaved edits as they are.
    const zam::FavoritesSwitch check
        = zam::checkSwitchWithFavorites(filePath(m_currentPath), filePath(favoritesPath()));
    if (!check.exchanged()) {
        showCritical(switchFailure(check));
        return;
    }
    // The reload below would drop unsaved edits, so a save that did not happen ends the switch.
    if (m_document.modified() && !SaveDatabase(m_currentPath))
        return;
    const zam::FavoritesSwitch result = zam::switchWithFavorites(filePath(m_currentPath), filePath(favoritesPath()));
    if (!result.exchanged()) {
        showCritical(switchFailure(result));
        return;
    }
    // The exchange is the editor's own doing: the file now at the current path is not an outside
    // change, even before the reload below reads it.
    m_stamp = zam::FileStamp::take(m_currentPath);
    QString path = m_currentPath;
    LoadDatabase(path);
}

// ---------------------------------------------------------------------------------------------
// Web pages

void formZAMEditor::openLinkOf(QStringView objectName)
{
    zam::links::openWebLink(zam::links::webLinkUrl(objectName));
}

void formZAMEditor::mnuHelpZAM_Click()
{
    openLinkOf(u"mnuHelpZAM");
}

void formZAMEditor::btnHelpGSCC_Click()
{
    openLinkOf(u"btnHelpGSCC");
}

void formZAMEditor::mnuGameBuster_Click()
{
    openLinkOf(u"mnuGameBuster");
}

void formZAMEditor::mnuHelpVGS_Click()
{
    openLinkOf(u"mnuHelpVGS");
}

void formZAMEditor::mnuHelpBleem_Click()
{
    openLinkOf(u"mnuHelpBleem");
}

void formZAMEditor::mnuHelpAbout_Click()
{
    openLinkOf(u"mnuHelpAbout");
}

void formZAMEditor::mnuEditReviews_Click()
{
    openLinkOf(u"mnuEditReviews");
}

void formZAMEditor::lblCredits_Click()
{
    openLinkOf(u"lblCredits");
}

// ---------------------------------------------------------------------------------------------
// Title and place

// The modified flag changes inside the document, on many roads (edits, saves, loads, and
// whatever later commands add); the title follows it each time the event loop has finished its
// work and is about to wait, so that no road can be missed.
void formZAMEditor::followDocumentState()
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &formZAMEditor::updateWindowTitle);
    updateWindowTitle();
}

void formZAMEditor::updateWindowTitle()
{
    QString title = caption();
    if (!m_currentPath.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(m_currentPath).fileName();
    title += QStringLiteral("[*]");
    if (windowTitle() != title)
        setWindowTitle(title);
    if (isWindowModified() != m_document.modified())
        setWindowModified(m_document.modified());
}

void formZAMEditor::restoreWindowPlace(const QSettings& settings)
{
    const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

void formZAMEditor::saveWindowPlace(QSettings& settings) const
{
    settings.setValue(kGeometryKey, saveGeometry());
}
