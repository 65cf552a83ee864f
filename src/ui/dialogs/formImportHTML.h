// The import dialog: the user sends the cheats found on a web page either to the game named by the
// page's title or, below a category, to a named game (usually the one selected in the main window).
// The answers come back through the public fields after the dialog has closed.
#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class formImportHTML : public QDialog {
    Q_OBJECT

public:
    explicit formImportHTML(QWidget* parent = nullptr);

    // Empties GameTitle and Category (not GameID) and selects the first choice. The constructor runs
    // it, so the presets come after it.
    void Form_Load();

    // What the import puts into the boxes before showing the dialog: the page title in the first
    // choice's title box, the selected game's title in the second one, the category and the id.
    void presetFields(
        const QString& pageTitle, const QString& selectedTitle, const QString& category, const QString& id);

    // Closing by the window's close button or Esc acts as Cancel.
    void reject() override;

    // Empty GameTitle after the dialog has closed: the user cancelled.
    QString GameTitle;
    // Empty for the first choice, else the category name followed by "\".
    QString Category;
    QString GameID;

    static QString caption();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDialog();
    void optGameTitle_Click(int Index);
    void btnOK_Click();
    void btnCancel_Click();
    void txtGameTitle_GotFocus(int Index);
    void txtCategory_GotFocus();
    void txtID_GotFocus();
    // A failed check: the message, then the focus on the box to correct.
    void refuse(const QString& text, QLineEdit* box);

    QRadioButton* optGameTitle[2] = {};
    QLineEdit* txtGameTitle[2] = {};
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtCategory = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtID = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
