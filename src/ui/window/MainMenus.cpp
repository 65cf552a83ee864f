// The menus of the main window, built in one place.
#include "window/MainMenus.h"

#include "files/Links.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace zam::ui {

namespace {

    // Appends the item to the end of the menu, so the order of the calls below is the order on
    // screen. The menu becomes the action's parent. With the default empty key sequence,
    // setShortcut leaves the item without a shortcut.
    QAction* addItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& keys = {})
    {
        auto* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        return action;
    }

    // Separators are actions too, so they get an objectName like the items.
    void addSeparator(QMenu* menu, const char* name)
    {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    }

    // The caption is looked up by the item's own objectName, so each name passed here has to be a
    // key of the web links.
    QAction* addWebLink(QMenu* menu, const char* name)
    {
        return addItem(menu, name, zam::links::webLink(QString::fromLatin1(name))->caption);
    }

    // Menus land on the bar in the order of the calls: File, Edit, Help.
    QMenu* addMenu(QMenuBar* bar, const char* name, const QString& text)
    {
        QMenu* menu = bar->addMenu(text);
        menu->setObjectName(QLatin1String(name));
        return menu;
    }

} // namespace

// Fills every pointer field of the struct, with each item's order and shortcut fixed here.
MainMenus::MainMenus(QMenuBar* bar, QUndoStack* undo)
{
    mnuFile = addMenu(bar, "mnuFile", QStringLiteral("&File"));
    mnuFileOpen = addItem(mnuFile, "mnuFileOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = addItem(mnuFile, "mnuFileSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = addItem(mnuFile, "mnuFileSaveAs", QStringLiteral("Save &As..."));
    addSeparator(mnuFile, "mnuFileSep1");
    mnuFileImport
        = addItem(mnuFile, "mnuFileImport", QStringLiteral("&Import from HTML..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    // The commands beyond the first ones, in a group of their own above Exit's, which stays the
    // last item of the menu.
    addSeparator(mnuFile, "mnuFileSepExchange");
    mnuFileImportCheats = addItem(mnuFile, "mnuFileImportCheats", QStringLiteral("Import &Cheats..."));
    mnuFileImportFolder = addItem(mnuFile, "mnuFileImportFolder", QStringLiteral("Import Cheat &Folder..."));
    mnuFileExport = addItem(mnuFile, "mnuFileExport", QStringLiteral("Export &Game..."));
    addSeparator(mnuFile, "mnuFileSep2");
    mnuFileExit = addItem(mnuFile, "mnuFileExit", QStringLiteral("E&xit"));

    mnuEdit = addMenu(bar, "mnuEdit", QStringLiteral("&Edit"));
    mnuGameInfo = addItem(mnuEdit, "mnuGameInfo", QStringLiteral("Game &Info..."), QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuEditReviews
        = addItem(mnuEdit, "mnuEditReviews", QStringLiteral("&Games Reviews..."), QKeySequence(Qt::CTRL | Qt::Key_R));
    addSeparator(mnuEdit, "mnuEditSep0");
    mnuEditFind = addItem(mnuEdit, "mnuEditFind", QStringLiteral("&Find Cheat..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuEditFindNext = addItem(mnuEdit, "mnuEditFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3));
    addSeparator(mnuEdit, "mnuEditSep1");
    mnuEditDelete
        = addItem(mnuEdit, "mnuEditDelete", QStringLiteral("&Delete Game"), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    addSeparator(mnuEdit, "mnuEditSep2");
    mnuEditFavorite
        = addItem(mnuEdit, "mnuEditFavorite", QStringLiteral("&Add to Favorites"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEditSwitch
        = addItem(mnuEdit, "mnuEditSwitch", QStringLiteral("&Switch to Favorites"), QKeySequence(Qt::CTRL | Qt::Key_L));
    addSeparator(mnuEdit, "mnuEditSep3");
    // These are the stack's own actions, so their enabled state and their text follow the stack.
    // Their text is the prefix given here followed by the text of the command next in line. They
    // are only parented to the menu, which is why they are added to it further down.
    mnuEditUndo = undo->createUndoAction(mnuEdit, QStringLiteral("Undo"));
    mnuEditUndo->setObjectName(QStringLiteral("mnuEditUndo"));
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = undo->createRedoAction(mnuEdit, QStringLiteral("Redo"));
    mnuEditRedo->setObjectName(QStringLiteral("mnuEditRedo"));
    // Redo answers two shortcuts, Ctrl+Shift+Z and Ctrl+Y.
    mnuEditRedo->setShortcuts({ QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    // Placed after mnuEditSep3, between the favourites and the database check.
    mnuEdit->addAction(mnuEditUndo);
    mnuEdit->addAction(mnuEditRedo);
    addSeparator(mnuEdit, "mnuEditSepCheck");
    mnuEditCheck = addItem(mnuEdit, "mnuEditCheck", QStringLiteral("&Check Database..."));
    mnuEditSearchAll = addItem(mnuEdit, "mnuEditSearchAll", QStringLiteral("Search &All Games..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

    mnuHelp = addMenu(bar, "mnuHelp", QStringLiteral("&Help"));
    // Every Help item opens a web page. Only the separators break them into groups of three, two
    // and one.
    mnuHelpZAM = addWebLink(mnuHelp, "mnuHelpZAM");
    btnHelpGSCC = addWebLink(mnuHelp, "btnHelpGSCC");
    mnuGameBuster = addWebLink(mnuHelp, "mnuGameBuster");
    addSeparator(mnuHelp, "mnuHelpSep0");
    mnuHelpVGS = addWebLink(mnuHelp, "mnuHelpVGS");
    mnuHelpBleem = addWebLink(mnuHelp, "mnuHelpBleem");
    addSeparator(mnuHelp, "mnuHelpSep1");
    mnuHelpAbout = addWebLink(mnuHelp, "mnuHelpAbout");
}

} // namespace zam::ui
