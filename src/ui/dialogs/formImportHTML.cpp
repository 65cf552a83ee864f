/*
 * Builds an import dialog whose two radio choices decide which text boxes take input. On OK it
 * checks and trims the answers and copies them into the public fields before accepting. Cancel,
 * Esc and the close button all empty those fields instead. The constructor runs Form_Load, so
 * anything put into the boxes by presetFields must come after construction. An event filter on
 * every box selects its whole text whenever it gains focus.
 */
#include "dialogs/formImportHTML.h"

#include "import/PageScan.h"
#include "widgets/Text1252.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The system's window background for a box that takes input, its button face for a locked one.
void setEditable(QLineEdit* box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    // setColor without a colour group sets every group, so a disabled box shows the button face
    // too; the colour comes from the application's Active palette, not the box's own.
    palette.setColor(
        QPalette::Base, QApplication::palette().color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button));
    box->setPalette(palette);
}

// Blanks only, as everywhere in the editor: tabs stay.
QString trimBlanks(const QString& text)
{
    // Only spaces are stripped, from both ends: "  a b\t " becomes "a b\t", because the tab stops
    // the trailing scan. A text of spaces only gives an empty string once first reaches last.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

formImportHTML::formImportHTML(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formImportHTML"));
    setWindowTitle(caption());
    setModal(true);
    buildDialog();
    Form_Load();
}

QString formImportHTML::caption()
{
    return QStringLiteral("Import Game Shark Codes from HTML");
}

void formImportHTML::buildDialog()
{
    // The group is exclusive, so only one of the two choices is ever checked; the ids 0 and 1
    // match the array index.
    auto* choices = new QButtonGroup(this);
    auto makeBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        // Without this filter the FocusIn events never reach eventFilter, and the boxes would not
        // select their text on focus.
        box->installEventFilter(this);
        return box;
    };
    for (int i = 0; i < 2; ++i) {
        optGameTitle[i] = new QRadioButton(QStringLiteral("Game Title:"), this);
        optGameTitle[i]->setObjectName(QStringLiteral("optGameTitle%1").arg(i));
        choices->addButton(optGameTitle[i], i);
        // toggled fires for the button being cleared as well as for the one being checked; only
        // the checked one runs the click handler.
        connect(optGameTitle[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                optGameTitle_Click(i);
        });
    }
    txtGameTitle[0] = makeBox("txtGameTitle0");
    txtGameTitle[1] = makeBox("txtGameTitle1");
    txtCategory = makeBox("txtCategory");
    txtID = makeBox("txtID");
    txtID->setMaxLength(10);
    // optGameTitle_Click never locks or unlocks the id box, so it is made editable once here, for
    // both choices.
    setEditable(txtID, true);

    Label1 = new QLabel(QStringLiteral("Category:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3 = new QLabel(QStringLiteral("ID:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(txtGameTitle[1], 0, 0, 1, 2);
    frameLayout->addWidget(Label1, 1, 0);
    frameLayout->addWidget(txtCategory, 1, 1);

    btnOK = new QPushButton(QStringLiteral("Accept"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &formImportHTML::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &formImportHTML::btnCancel_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(optGameTitle[0], 0, 0);
    grid->addWidget(txtGameTitle[0], 0, 1);
    grid->addWidget(Label3, 0, 2);
    grid->addWidget(txtID, 0, 3);
    grid->addWidget(optGameTitle[1], 1, 0, Qt::AlignTop);
    grid->addWidget(Frame1, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());

    // Each entry is tabbed to from the one before it, so the focus goes title, id, second choice
    // and its boxes, then the buttons, and last the first choice.
    QWidget* const order[]
        = { txtGameTitle[0], txtID, optGameTitle[1], txtGameTitle[1], txtCategory, btnOK, btnCancel, optGameTitle[0] };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void formImportHTML::Form_Load()
{
    Category.clear();
    GameTitle.clear();
    // setChecked(true) on a button that is already checked emits no toggled signal, so in that
    // case the handler is called directly to set the boxes.
    if (optGameTitle[0]->isChecked())
        optGameTitle_Click(0);
    else
        optGameTitle[0]->setChecked(true);
}

void formImportHTML::presetFields(
    const QString& pageTitle, const QString& selectedTitle, const QString& category, const QString& id)
{
    txtGameTitle[0]->setText(pageTitle);
    txtGameTitle[1]->setText(selectedTitle);
    txtCategory->setText(category);
    txtID->setText(id);
}

void formImportHTML::optGameTitle_Click(int Index)
{
    const bool pageTitle = Index == 0;
    setEditable(txtGameTitle[0], pageTitle);
    setEditable(txtGameTitle[1], !pageTitle);
    setEditable(txtCategory, !pageTitle);
}

bool formImportHTML::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtGameTitle[0] || watched == txtGameTitle[1])
            txtGameTitle_GotFocus(watched == txtGameTitle[0] ? 0 : 1);
        else if (watched == txtCategory)
            txtCategory_GotFocus();
        else if (watched == txtID)
            txtID_GotFocus();
    }
    // The event is never consumed here: the box still receives its focus after the selection is
    // made.
    return QDialog::eventFilter(watched, event);
}

void formImportHTML::txtGameTitle_GotFocus(int Index)
{
    txtGameTitle[Index]->selectAll();
}

void formImportHTML::txtCategory_GotFocus()
{
    txtCategory->selectAll();
}

void formImportHTML::txtID_GotFocus()
{
    txtID->selectAll();
}

void formImportHTML::refuse(const QString& text, QLineEdit* box)
{
    QMessageBox message(QMessageBox::Information, caption(), text, QMessageBox::Ok, this);
    message.exec();
    // The focus moves only after the modal message has closed, so the user lands on the box to
    // correct.
    box->setFocus(Qt::OtherFocusReason);
}

void formImportHTML::btnOK_Click()
{
    if (optGameTitle[0]->isChecked()) {
        Category.clear();
        GameTitle = trimBlanks(txtGameTitle[0]->text());
        if (GameTitle.isEmpty())
            return refuse(QStringLiteral("Please enter a game title."), txtGameTitle[0]);
    } else {
        // The trimmed texts are written back into the boxes, so the user sees exactly what was
        // checked and kept.
        txtGameTitle[1]->setText(trimBlanks(txtGameTitle[1]->text()));
        txtCategory->setText(trimBlanks(txtCategory->text()));
        if (txtGameTitle[1]->text().isEmpty())
            return refuse(QStringLiteral("Please enter a game title."), txtGameTitle[1]);
        if (txtCategory->text().isEmpty())
            return refuse(QStringLiteral("Please enter a category name."), txtCategory);
        GameTitle = txtGameTitle[1]->text();
        // The category gets a trailing backslash: "Codes" becomes "Codes\".
        Category = txtCategory->text() + QLatin1Char('\\');
    }

    txtID->setText(trimBlanks(txtID->text()));
    // The id is trimmed and written back, then checked as bytes. Any result other than Valid
    // refuses, keeps the dialog open and leaves GameID unchanged.
    switch (zam::checkImportId(zam::toBytes(txtID->text()))) {
    case zam::ImportIdCheck::Empty:
        return refuse(QStringLiteral("You should provide the id of the game."), txtID);
    case zam::ImportIdCheck::NoRegion:
        return refuse(QStringLiteral("The game id is invalid. It should include US, ES or PS code."), txtID);
    case zam::ImportIdCheck::BadFormat:
        // The message lines are joined with CR LF into a single text.
        return refuse(
            QStringList { QStringLiteral("The game id is invalid. It should have the format Szxx-0000."),
                QStringLiteral("Where z is L or C, and xx is: "), QStringLiteral("US for NTSC (US and Canada)"),
                QStringLiteral("ES for PAL (Europe)"), QStringLiteral("PS for JAP (Japan)") }
                .join(QStringLiteral("\r\n")),
            txtID);
    case zam::ImportIdCheck::Valid:
        break;
    }
    // GameID is set only after the id has passed the check.
    GameID = txtID->text();
    accept();
}

void formImportHTML::btnCancel_Click()
{
    // All three fields are emptied, so an empty GameTitle tells the caller that the user
    // cancelled.
    GameID.clear();
    Category.clear();
    GameTitle.clear();
    // The base class reject is called by name: the overridden reject() calls this handler, so
    // calling it here would recurse without end.
    QDialog::reject();
}

void formImportHTML::reject()
{
    btnCancel_Click();
}
