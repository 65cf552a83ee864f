// The main window: it builds the game browser, the cheat editor, the docks and the menus, wires
// them to the database session and holds the commands that concern the whole window. Handlers keep the
// names of the window's controls and events.
#pragma once

#include "edit/Document.h"
#include "files/ApplicationDirectory.h"
#include "files/DatabaseFile.h"
#include "files/FileStamp.h"
#include "import/CheatImportPlan.h"
#include "session/DatabaseSession.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zam {
struct ComposedEntry;
struct ImportPlan;
struct PlanPick;
namespace ui {
    class CheatEditor;
    class DatabaseFiles;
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
    const zam::Document& document() const { return m_session->document(); }
    const QString& currentPath() const { return m_session->filePath(); }
    bool isModified() const { return m_session->isModified(); }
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
    zam::Document& doc() { return m_session->document(); }
    void updateWindowTitle();

    // The document through the session: every write as an undo step, loading, saving, the recovery
    // offer and changes made by another program (formZAMEditorDocument.cpp)
    void buildSession();
    void showReplayedStep(const zam::GameEdit& edit, bool forward);
    void selectEdited(const std::string& key, const std::string& description);
    void WriteCheat(const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry);
    void UpdateCheat(const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry);
    void RemoveCheatText(const std::string& key, const std::string& description, const QString& status);
    void DeleteGame(const std::string& key);
    void recoveryFailed(const QString& text, bool beforeQuestion);
    // Loads through the file workflow; `path` becomes the file loaded.
    bool LoadDatabase(QString& path);
    bool askToSaveChanges();
    // Where the file dialogs start: the open database's folder, or the application directory when
    // nothing is open.
    QString dialogFolder() const;
    bool SaveDatabase(QString& path);
    bool saveToCurrentPath();
    QString SaveDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir,
        const QString& DefaultFilename);
    bool confirmOutsideChange(const QString& path);
    void checkOutsideChange();
    bool reloadFromDisk();

    // Cheats in from web pages and emulator cheat files, and out to the latter
    // (formZAMEditorExchange.cpp)
    void mnuFileImport_Click();
    void ImportHTML();
    void mnuFileImportCheats_Click();
    void mnuFileMerge_Click();
    void ImportOrMerge(bool merge);
    // Plans against the database's own cheats, with a progress box when planning takes long.
    zam::ImportPlan planImport(const QString& title, const QString& source,
        const std::function<zam::ImportPlan(const zam::DatabaseLookup&, const zam::PlanProgress&)>& plan);
    // The preview, then the picked cheats written as one step named after the source.
    void previewImport(const zam::ImportPlan& plan, const QString& source, bool merge);
    void ImportCheats(
        const zam::ImportPlan& plan, const std::vector<zam::PlanPick>& picks, const QString& stepName, bool merge);
    void mnuFileExport_Click();
    void ExportGames(const QString& path, int row, bool libretro);
    void reselectGame(const std::string& key);
    // DuckStation's per-game files (formZAMEditorCheatFolder.cpp). False when the user cancelled.
    bool askGameTitle(zam::SourceGame& game, const QString& fileName);
    void mnuFileImportFolder_Click();

    QString m_appDir;
    QString m_appDirNotice;
    QString m_startPath;
    zam::ui::DatabaseFile m_file;

    // The user's work: the document, its undo steps, its file and the recovery journal.
    zam::ui::DatabaseSession* m_session = nullptr;
    // Every load of a file, with the offer of what a crash left of it.
    zam::ui::DatabaseFiles* m_files = nullptr;
    zam::FileStamp m_declinedStamp; // the outside change the user chose to keep out of the editor
    bool m_checkingOutside = false;

    // The parts of the window.
    std::unique_ptr<zam::ui::StatusLine> m_status;
    std::unique_ptr<zam::ui::MessageBoxes> m_messages;
    std::unique_ptr<zam::ui::MainMenus> m_menus;
    zam::ui::GameBrowser* m_browser = nullptr;
    // Not a widget: its frames sit in the window's own row. Deleted before the status line and the
    // message boxes that it refers to.
    std::unique_ptr<zam::ui::CheatEditor> m_cheatEditor;
    zam::ui::CheckDock* m_checkDock = nullptr;
    zam::ui::SearchAllDock* m_searchDock = nullptr;
};
