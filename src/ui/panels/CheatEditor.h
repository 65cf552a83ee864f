// The cheat editor: the cheats of the chosen game, the fields of one cheat, its kind switches and
// the Add, Update and Remove buttons, in two frames that the window lays out beside the game
// browser. It reads and checks the fields; the window writes what it asks for into the document.
#pragma once

#include "edit/CheatRecord.h"
#include "edit/Document.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zam {
struct ComposedEntry;
struct EntryFields;
}

namespace zam::ui {

class CheatListModel;
class CodeMeaningPanel;
class MessageBoxes;
class StatusLine;

class CheatEditor : public QObject {
    Q_OBJECT

public:
    // `gameKey` answers the key of the game chosen in the browser, or an empty key.
    CheatEditor(zam::Document& document, StatusLine& status, MessageBoxes& messages,
        std::function<std::string()> gameKey, QObject* parent = nullptr);

    // The game chosen in the browser (none for an empty key): its title and id, and its cheats.
    void showGame(const std::string& key);
    void ClearCheatFields(bool enable);
    void RefreshCheatList();
    // No cheat listed and none current: the games were listed again, or the game went.
    void clearCheatList();
    // No cheat listed, and the list's tooltip says nothing: the game went.
    void forgetGame();
    // Makes the listed cheat of this description current; false when none is listed.
    // Marks a listed cheat without showing it, so that the fields keep what they hold.
    void markCheat(const std::string& description);
    bool selectCheat(const std::string& description, bool scroll);
    // Find Cheat asks for a piece of a description; Find Next goes on below the selected cheat.
    void findCheat();
    void findNextCheat();

    // The cheat list with its buttons, and the fields of one cheat.
    QGroupBox* cheatsFrame() const { return frmCheats; }
    QGroupBox* fieldsFrame() const { return frmCheat; }
    CheatListModel* model() const { return m_cheats; }
    std::vector<QWidget*> tabOrder() const;

signals:
    // Save while adding: a checked entry, confirmed where it replaces a cheat or adds a game.
    void addRequested(const zam::ComposedEntry& entry);
    // Update: the cheat of `oldDescription` of game `key` becomes `entry`.
    void updateRequested(const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry);
    // The fix of the code meaning panel, written as Update writes: its own undo step.
    void fixRequested(const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry);
    // After Add, Update or the fix wrote the cheat of `description` into game `key`: the window
    // selects that game and cheat, which shows the cheat as it was written.
    void cheatWritten(const std::string& key, const std::string& description);
    // Remove, answered with Yes; `status` starts the status text while it runs.
    void removeRequested(const std::string& key, const std::string& description, const QString& status);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCheatList();
    void buildCheatFields();
    QPlainTextEdit* makeCodeBox(const char* name);
    void buildEntryKeys();

    void ListCheats(const std::string& key);
    void fillCheatList(bool selecting);
    void ShowGameFields(const std::string& key);
    void ShowCheat(const std::string& key, const std::string& description);
    void lstCheats_Click();
    void lstCheats_KeyDown(int KeyCode);
    // Esc in any cheat field while adding.
    void cheatFields_Escape();
    // Enter in the description or comment box: Save while adding, Update otherwise.
    void cheatFields_Return();
    bool cheatCodeKey(QObject* watched, const QString& text);

    void chkExtensions_Click();
    void chkJoker_Click();
    void txtCodes_Change();
    void txtID_Change();
    void showCodeMeaning();
    void btnFixCode_Click();
    // After Add or Update: the warnings of the codes written, in the status line.
    void showWrittenWarnings(const QString& verb, const std::string& codes, const std::string& description);
    // Update's checks and write of the shown cheat with these codes, as the fix (`fix`) or Update;
    // the record written, or nothing when no cheat is shown or a check refused it (and said so).
    std::optional<zam::ComposedEntry> updateShownCheat(const std::string& codes, bool fix);
    void setJokerOptions(bool checked0, bool checked1);

    zam::EntryFields readEntry() const;
    bool ValidateEntry(const zam::EntryFields& fields);
    bool descriptionTaken(const std::string& oldDescription, const std::string& description);
    bool confirmAdd(const zam::ComposedEntry& entry);
    void btnAdd_Click();
    void btnUpdate_Click();
    void btnRemove_Click();
    void startAdding();
    void FindCheat(int start);

    zam::Document& m_document;
    StatusLine& m_status;
    MessageBoxes& m_messages;
    std::function<std::string()> m_gameKey;
    // Set while the editor itself changes the list's rows, so that no click handler runs for it.
    bool m_quiet = false;
    // Between Add and Save (or Esc, or another choice): the fields make a new cheat.
    bool m_adding = false;
    QString m_searchText;

    QGroupBox* frmCheats = nullptr;
    QGroupBox* frmCheat = nullptr;
    QListView* lstCheats = nullptr;
    CheatListModel* m_cheats = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnRemove = nullptr;
    QLineEdit* txtGameName = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtComments = nullptr;
    QPlainTextEdit* txtCodes = nullptr;
    QPlainTextEdit* txtExtensions = nullptr;
    CodeMeaningPanel* m_meaning = nullptr;
    QCheckBox* chkExtensions = nullptr;
    QCheckBox* chkJoker = nullptr;
    QRadioButton* optJoker[2] = {};
    QButtonGroup* m_jokerGroup = nullptr;
    QLabel* Image1 = nullptr;
};

} // namespace zam::ui
