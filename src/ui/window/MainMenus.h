// The menus of the main window, every item in its fixed order with its objectName and shortcut.
// The window connects the items to its commands.
#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QUndoStack;

namespace zam::ui {

struct MainMenus {
    // Undo and Redo follow `undo`.
    MainMenus(QMenuBar* bar, QUndoStack* undo);

    QMenu* mnuFile = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileImportCheats = nullptr;
    QAction* mnuFileImportFolder = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFileExit = nullptr;

    QMenu* mnuEdit = nullptr;
    QAction* mnuGameInfo = nullptr;
    QAction* mnuEditReviews = nullptr;
    QAction* mnuEditFind = nullptr;
    QAction* mnuEditFindNext = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditFavorite = nullptr;
    QAction* mnuEditSwitch = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditCheck = nullptr;
    QAction* mnuEditSearchAll = nullptr;

    QMenu* mnuHelp = nullptr;
    // Each opens a web page, whose caption and address live with the other web links.
    QAction* mnuHelpZAM = nullptr;
    QAction* btnHelpGSCC = nullptr;
    QAction* mnuGameBuster = nullptr;
    QAction* mnuHelpVGS = nullptr;
    QAction* mnuHelpBleem = nullptr;
    QAction* mnuHelpAbout = nullptr;
};

} // namespace zam::ui
