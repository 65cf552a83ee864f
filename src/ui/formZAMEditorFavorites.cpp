// The favourites file, the commands that open web pages, and what the window shows of itself: its
// title with the open file and the unsaved mark, and its size and place between runs.
#include "formZAMEditor.h"

#include "FileStamp.h"

#include "Links.h"
#include "Text1252.h"
#include "store/Favorites.h"
#include "store/Format.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QSettings>

#include <filesystem>

namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");

std::filesystem::path filePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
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
    zam::addToFavorites(filePath(favoritesPath()), m_document.workingCopy());
}

void formZAMEditor::mnuEditSwitch_Click()
{
    if (m_currentPath.isEmpty())
        return;
    // The reload below would drop unsaved edits, so a save that did not happen ends the switch.
    if (m_document.modified() && !SaveDatabase(m_currentPath))
        return;
    zam::switchWithFavorites(filePath(m_currentPath), filePath(favoritesPath()));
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
