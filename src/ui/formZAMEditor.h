// The main window: the game list, the cheat list, the edit fields and the menus. Handlers keep
// the names of the window's controls and events; they read the controls, ask the document and
// show the answer.
#pragma once

#include "ApplicationDirectory.h"
#include "DatabaseFile.h"
#include "FileStamp.h"
#include "RecoveryFile.h"
#include "edit/Document.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractItemView;
class QAction;
class QButtonGroup;
class QCheckBox;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QUndoStack;
class QTimer;

namespace zam {
class CheatSearch;
struct ComposedEntry;
struct EntryFields;
struct ImportPlan;
namespace ui {
    class CheatListModel;
    class GameIdModel;
    class GameListModel;
}
}

class formZAMEditor : public QMainWindow {
    Q_OBJECT

public:
    explicit formZAMEditor(const QString& appDir, QWidget* parent = nullptr);
    // With the application directory's notice, which Form_Load shows once in the status line.
    explicit formZAMEditor(const zam::ui::ApplicationDirectory& appDir, QWidget* parent = nullptr);
    ~formZAMEditor() override;

    // Start-up: the disclaimer once per user, then the database file.
    void Form_Load();
    // The file that Form_Load loads instead of codelist.inf in the application directory.
    void setDatabasePath(const QString& path);

    // The open-file dialog; answers the chosen path or an empty string.
    QString OpenDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir);

    static bool FileExists(const QString& path);
    static QString AddBackslash(const QString& path);

    // For tests and tools: the loaded document, the file it came from, and the file writer (a
    // test can make a write fail through it).
    const zam::Document& document() const { return m_document; }
    const QString& currentPath() const { return m_currentPath; }
    bool isModified() const { return m_document.modified(); }
    zam::ui::DatabaseFile& databaseFile() { return m_file; }

    static QString caption();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Layout (formZAMEditorLayout.cpp)
    void buildWindow();
    void buildLists();
    void buildCheatFields();
    void buildMenus();
    QLineEdit* makeLineEdit(const char* name);
    QPlainTextEdit* makeCodeBox(const char* name);

    // Loading and saving
    bool LoadDatabase(QString& path);
    // Where the file dialogs start: the open database's folder, or the application directory when
    // nothing is open.
    QString dialogFolder() const;
    bool SaveDatabase(QString& path);
    QString SaveDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir,
        const QString& DefaultFilename);
    bool askToSaveChanges();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void Form_Unload(int& Cancel);

    // Game list
    void ListGames(const std::string& filter);
    void Redraw(QWidget* Obj, bool enabled);
    void opGameList_Click(int Index);
    void btnFind_Click();
    void txtFind_Change();
    void txtFind_KeyDown(int KeyCode);
    void lstGames_Click();
    void lstGames_KeyDown(int KeyCode);
    void lstGames_MouseDown(const QPoint& pos);
    void mnuGameInfo_Click();
    void setListIndex(QAbstractItemView* list, int index);
    void setGamesTooltip(std::size_t listed, std::size_t seen);

    // Cheat list and decoding
    void ListCheats(const std::string& key);
    void RefreshCheatList();
    void fillCheatList(bool selecting);
    void ClearCheatFields(bool enable);
    void ShowGameFields(const std::string& key);
    std::string GetGameKey() const;
    void ShowCheat(const std::string& key, const std::string& description);
    void lstCheats_Click();
    void lstCheats_KeyDown(int KeyCode);
    void buildEntryKeys();
    // Esc in any cheat field while adding.
    void cheatFields_Escape();
    // Enter in the description or comment box: Save while adding, Update otherwise.
    void cheatFields_Return();

    // Entry controls
    void chkExtensions_Click();
    void chkJoker_Click();
    void txtCodes_Change();
    void txtID_Change();
    void setJokerOptions(bool checked0, bool checked1);

    // Validation and editing
    zam::EntryFields readEntry() const;
    bool ValidateEntry(const zam::EntryFields& fields);
    void WriteCheat(const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry);
    void RemoveCheatText(const std::string& key, const std::string& description);
    void btnAdd_Click();
    void btnUpdate_Click();
    void btnRemove_Click();
    void mnuEditDelete_Click();
    void DeleteGame(const std::string& key);

    // Messages
    void showInfo(const QString& text);
    int askQuestion(const QString& text);
    void showCritical(const QString& text);

    // Status label
    void showStatus(const QString& text);
    void showCredits();

    // Cheat search (formZAMEditorSearch.cpp) and the HTML import (formZAMEditorImport.cpp)
    void mnuEditFind_Click();
    void mnuEditFindNext_Click();
    void FindCheat(int start);
    void Form_KeyDown(int KeyCode, int Shift);
    void installKeyPreview();
    void mnuFileImport_Click();
    void ImportHTML();
    QString m_searchText;

    // Favourites, web links, the window's title and its place on screen (formZAMEditorFavorites.cpp)
    QString favoritesPath() const;
    void mnuEditFavorite_Click();
    void mnuEditSwitch_Click();
    void openLinkOf(QStringView objectName);
    void mnuHelpZAM_Click();
    void btnHelpGSCC_Click();
    void mnuGameBuster_Click();
    void mnuHelpVGS_Click();
    void mnuHelpBleem_Click();
    void mnuHelpAbout_Click();
    void mnuEditReviews_Click();
    void lblCredits_Click();
    void followDocumentState();
    void updateWindowTitle();
    void restoreWindowPlace(const QSettings& settings);
    void saveWindowPlace(QSettings& settings) const;
    // Keeping the user's work: undo steps, the recovery copy, outside changes (formZAMEditorSafety.cpp)
    void buildSafety();
    // Several writes as one undo step named `name` (see zam::ui::editStepName), selecting game `key`
    // when undone; a step begun inside another joins it. Every write of the database goes inside one.
    void beginEditStep(const QString& name, const std::string& key);
    void endEditStep();
    void replayEditStep(const zam::GameEdit& edit, bool forward);
    void selectEdited(const std::string& key, const std::string& description);
    bool writeRecoveryCopy();
    void recoveryCopyFailed(bool beforeQuestion);
    void discardRecovery(const QString& path);
    void loadAtStart(QString path);
    bool offerRecovery(zam::RecoveryFile& recovery, const QString& path);
    std::optional<bool> acceptDatabaseText(const QString& path, std::string& bytes);
    void showDatabase(std::string bytes, const QString& path);
    void databaseShown(const zam::FileStamp& stamp, bool unsaved);
    void databaseSaved(const QString& previousPath);
    bool confirmOutsideChange(const QString& path);
    void checkOutsideChange();
    bool reloadFromDisk();
    bool descriptionTaken(const std::string& oldDescription, const std::string& description);
    bool confirmAdd(const zam::ComposedEntry& entry);
    int askYesNo(const QString& text);
    QUndoStack* m_undo = nullptr;
    std::unique_ptr<zam::RecoveryThrottle> m_recovery;
    // Why the last write of the recovery copy failed, and where the user was told so.
    struct RecoveryFailure {
        QString text;
        bool inStatus = false;
        bool inBox = false;
    } m_recoveryFailure;
    zam::FileStamp m_stamp; // the database file as last read or written
    zam::FileStamp m_declinedStamp; // the outside change the user chose to keep out of the editor
    bool m_checkingOutside = false;
    int m_editDepth = 0;
    QString m_editName;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    // Checking the whole database and searching every game, each in a dock (formZAMEditorCheck.cpp)
    void buildCheckDocks();
    void mnuEditCheck_Click();
    void lstCheckResults_Activated(QListWidgetItem* item);
    void mnuEditSearchAll_Click();
    void txtSearchAll_Change();
    bool txtSearchAll_KeyDown(int KeyCode);
    void searchAllSlice();
    void searchAllDocumentChanged();
    void lstSearchResults_Activated(QListWidgetItem* item);
    bool selectGameAndCheat(const std::string& key, const std::string& description);
    QAction* mnuEditCheck = nullptr;
    QAction* mnuEditSearchAll = nullptr;
    QDockWidget* dockCheck = nullptr;
    QListWidget* lstCheckResults = nullptr;
    QDockWidget* dockSearch = nullptr;
    QLineEdit* txtSearchAll = nullptr;
    QListWidget* lstSearchResults = nullptr;
    QTimer* m_searchAllTimer = nullptr;
    std::unique_ptr<zam::CheatSearch> m_searchAll;
    std::size_t m_searchAllNext = 0; // the next game to search, in file order
    struct DocumentStamp {
        std::size_t size = 0, games = 0, copyHash = 0;
        std::string key;
    } m_searchAllStamp;

    // Cheats in from and out to emulator cheat files (formZAMEditorExchange.cpp)
    void buildExchangeMenus();
    void mnuFileImportCheats_Click();
    void ImportCheats(const zam::ImportPlan& plan, const std::vector<std::pair<std::size_t, std::size_t>>& picks,
        const QString& stepName);
    void mnuFileExport_Click();
    void ExportGames(const QString& path, int row, bool libretro);
    void reselectGame(const std::string& key);
    QAction* mnuFileImportCheats = nullptr;
    QAction* mnuFileExport = nullptr;

    QString m_appDir;
    QString m_appDirNotice;
    QString m_startPath;
    QString m_currentPath;
    zam::Document m_document;
    zam::ui::DatabaseFile m_file;
    QString m_statusPrefix;
    // Set while the window itself changes a list's rows, so that no click handler runs for it.
    bool m_quietLists = false;

    // Controls
    QGroupBox* frmGames = nullptr;
    QGroupBox* frmCheats = nullptr;
    QGroupBox* frmCheat = nullptr;
    QRadioButton* opGameList[4] = {};
    QButtonGroup* m_regionGroup = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* btnFind = nullptr;
    QListView* lstGames = nullptr;
    QListView* lstIDs = nullptr;
    QListView* lstCheats = nullptr;
    zam::ui::GameListModel* m_games = nullptr;
    zam::ui::GameIdModel* m_ids = nullptr;
    zam::ui::CheatListModel* m_cheats = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnRemove = nullptr;
    QLineEdit* txtGameName = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtComments = nullptr;
    QPlainTextEdit* txtCodes = nullptr;
    QPlainTextEdit* txtExtensions = nullptr;
    QCheckBox* chkExtensions = nullptr;
    QCheckBox* chkJoker = nullptr;
    QRadioButton* optJoker[2] = {};
    QButtonGroup* m_jokerGroup = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblCredits = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuGameInfo = nullptr;
    QAction* mnuEditReviews = nullptr;
    QAction* mnuEditFind = nullptr;
    QAction* mnuEditFindNext = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditFavorite = nullptr;
    QAction* mnuEditSwitch = nullptr;
};
