// The main window: it builds the game browser, the cheat editor, the docks and the menus, wires
// them to the document and holds the commands that concern the whole window. Handlers keep the
// names of the window's controls and events.
#pragma once

#include "edit/Document.h"
#include "files/ApplicationDirectory.h"
#include "files/DatabaseFile.h"
#include "files/FileStamp.h"
#include "files/RecoveryFile.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QUndoStack;

namespace zam {
struct ComposedEntry;
struct ImportPlan;
namespace ui {
    class CheatEditor;
    class CheckDock;
    class GameBrowser;
    class MessageBoxes;
    class SearchAllDock;
    class StatusLine;
    struct MainMenus;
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
    // Building and wiring (formZAMEditor.cpp)
    void buildWindow();
    void buildDocks();
    void connectMenus();
    void showStatus(const QString& text);
    void showCredits();

    // Window-wide commands (formZAMEditor.cpp)
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void Form_Unload(int& Cancel);
    void Form_KeyDown(int KeyCode, int Shift);
    void lstGames_Click();
    void mnuGameInfo_Click();
    void mnuEditDelete_Click();
    void mnuEditFind_Click();
    void mnuEditFindNext_Click();
    void mnuEditFavorite_Click();
    void mnuEditSwitch_Click();
    void mnuHelpZAM_Click();
    void btnHelpGSCC_Click();
    void mnuGameBuster_Click();
    void mnuHelpVGS_Click();
    void mnuHelpBleem_Click();
    void mnuHelpAbout_Click();
    void mnuEditReviews_Click();
    bool selectGameAndCheat(const std::string& key, const std::string& description);
    QString favoritesPath() const;
    void updateWindowTitle();
    void followDocumentState();

    // The document: every write as an undo step, loading, saving, the recovery copy and changes
    // made by another program (formZAMEditorDocument.cpp)
    void buildSafety();
    // Several writes as one undo step named `name` (see zam::ui::editStepName), selecting game `key`
    // when undone; a step begun inside another joins it. Every write of the database goes inside one.
    void beginEditStep(const QString& name, const std::string& key);
    void endEditStep();
    void replayEditStep(const zam::GameEdit& edit, bool forward);
    void selectEdited(const std::string& key, const std::string& description);
    void WriteCheat(const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry);
    void UpdateCheat(const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry);
    void RemoveCheatText(const std::string& key, const std::string& description, const QString& status);
    void DeleteGame(const std::string& key);
    bool writeRecoveryCopy();
    void recoveryCopyFailed(bool beforeQuestion);
    void discardRecovery(const QString& path);
    void loadAtStart(QString path);
    bool offerRecovery(zam::RecoveryFile& recovery, const QString& path);
    bool LoadDatabase(QString& path);
    std::optional<bool> acceptDatabaseText(const QString& path, std::string& bytes);
    void showDatabase(std::string bytes, const QString& path);
    void databaseShown(const zam::FileStamp& stamp, bool unsaved);
    bool askToSaveChanges();
    // Where the file dialogs start: the open database's folder, or the application directory when
    // nothing is open.
    QString dialogFolder() const;
    bool SaveDatabase(QString& path);
    QString SaveDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir,
        const QString& DefaultFilename);
    void databaseSaved(const QString& previousPath);
    bool confirmOutsideChange(const QString& path);
    void checkOutsideChange();
    bool reloadFromDisk();

    // Cheats in from web pages and emulator cheat files, and out to the latter
    // (formZAMEditorExchange.cpp)
    void mnuFileImport_Click();
    void ImportHTML();
    void mnuFileImportCheats_Click();
    void ImportCheats(const zam::ImportPlan& plan, const std::vector<std::pair<std::size_t, std::size_t>>& picks,
        const QString& stepName);
    void mnuFileExport_Click();
    void ExportGames(const QString& path, int row, bool libretro);
    void reselectGame(const std::string& key);

    QString m_appDir;
    QString m_appDirNotice;
    QString m_startPath;
    QString m_currentPath;
    zam::Document m_document;
    zam::ui::DatabaseFile m_file;

    // The user's work: undo steps, the recovery copy and the file as last read or written.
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

    // The parts of the window.
    std::unique_ptr<zam::ui::StatusLine> m_status;
    std::unique_ptr<zam::ui::MessageBoxes> m_messages;
    std::unique_ptr<zam::ui::MainMenus> m_menus;
    zam::ui::GameBrowser* m_browser = nullptr;
    zam::ui::CheatEditor* m_cheatEditor = nullptr;
    zam::ui::CheckDock* m_checkDock = nullptr;
    zam::ui::SearchAllDock* m_searchDock = nullptr;
};
