// The main window: the game list, the cheat list, the edit fields and the menus. Handlers keep
// the names of the window's controls and events; the logic lives in zam_core.
#pragma once

#include "browse/CheatList.h"

#include <QMainWindow>
#include <QString>

#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSaveFile;

namespace zam {
struct EntryFields;
}

class formZAMEditor : public QMainWindow {
    Q_OBJECT

public:
    explicit formZAMEditor(const QString& appDir, QWidget* parent = nullptr);
    ~formZAMEditor() override;

    // Start-up: the disclaimer once per user, then codelist.inf from the application directory.
    void Form_Load();

    // The open-file dialog; answers the chosen path or an empty string.
    QString OpenDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir);

    static bool FileExists(const QString& path);
    static QString AddBackslash(const QString& path);

    // Read access for tests and tools.
    const zam::Database& database() const { return m_db; }
    const QString& currentPath() const { return m_currentPath; }
    bool isModified() const { return m_db.modified; }

    static QString caption();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Writes the text into the open save file; a test can make it fail part-way.
    virtual bool writeBytes(QSaveFile& file, const std::string& bytes);

private:
    // Layout
    void buildWindow();
    void buildMenus();
    QLineEdit* makeLineEdit(const char* name);
    QPlainTextEdit* makeCodeBox(const char* name);

    // Loading and saving
    bool LoadDatabase(QString& path);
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
    void setListIndex(QListWidget* list, int index);

    // Cheat list and decoding
    void ListCheats(const std::string& key);
    void RefreshCheatList();
    void fillCheatList(bool selecting);
    void StoreGameBlock();
    void ClearCheatFields(bool enable);
    void ShowGameFields(const std::string& key);
    std::string GetGameKey() const;
    void ShowCheat(const std::string& key, const std::string& description);
    void lstCheats_Click();
    void lstCheats_KeyDown(int KeyCode);

    // Entry controls
    void chkExtensions_Click();
    void chkJoker_Click();
    void txtCodes_Change();
    void txtID_Change();
    void setEditable(QWidget* box, bool enabled);
    void setJokerOptions(bool checked0, bool checked1);

    // Validation and editing
    bool ValidateEntry();
    zam::EntryFields readEntry() const;
    void WriteCheat(std::string key, std::string oldDescription, std::string title, std::string id,
        std::string description, std::string comment, std::string codes, std::string extensions, bool joker);
    std::size_t RemoveCheatText(const std::string& key, const std::string& description);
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

    QString m_appDir;
    QString m_currentPath;
    zam::Database m_db;
    QString m_statusPrefix;

    // Controls
    QGroupBox* frmGames = nullptr;
    QGroupBox* frmCheats = nullptr;
    QGroupBox* frmCheat = nullptr;
    QRadioButton* opGameList[4] = {};
    QButtonGroup* m_regionGroup = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* btnFind = nullptr;
    QListWidget* lstGames = nullptr;
    QListWidget* lstIDs = nullptr;
    QListWidget* lstCheats = nullptr;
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
