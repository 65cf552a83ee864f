// The cheat editor: the cheat list, the fields of one cheat and its buttons. Every control gets
// the objectName that the rest of the editor and its tests know it by.
#include "panels/CheatEditor.h"

#include "browse/CheatList.h"
#include "browse/DescriptionClash.h"
#include "codes/CodeFixes.h"
#include "codes/CodeWarnings.h"
#include "dialogs/MessageBoxes.h"
#include "edit/CheatRecord.h"
#include "models/CheatListModel.h"
#include "panels/CodeMeaningPanel.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"
#include "widgets/Controls.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"
#include "window/StatusLine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace zam::ui {

namespace {

    // The picture's edge in the window, in device-independent pixels.
    constexpr int kPictureSize = 64;

    // The picture from the resources at the screen's pixel density, so that it stays sharp at 200%.
    QPixmap windowPicture(qreal pixelRatio)
    {
        // Example: at a ratio of 2.0, the picture is scaled to 128 pixels square and tagged with
        // ratio 2, so it still covers 64 device-independent pixels.
        const int edge = qRound(kPictureSize * pixelRatio);
        QPixmap picture = QPixmap(QStringLiteral(":/zam/image1.png"))
                              .scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(pixelRatio);
        return picture;
    }

    // The width a line box needs to show `sample` whole, measured as Qt measures a line box.
    int lineBoxWidthFor(const QLineEdit* box, const QString& sample)
    {
        // The option is filled from the box as a line edit fills it, so the style's CT_LineEdit
        // size matches the box's own size hint.
        QStyleOptionFrame option;
        option.initFrom(box);
        // A box without a frame adds no frame width.
        option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        const QMargins margins = box->textMargins() + box->contentsMargins();
        // A line box keeps two pixels on either side of its text, and the cursor needs one more.
        const int text = box->fontMetrics().horizontalAdvance(sample) + 2 * 2 + 1 + margins.left() + margins.right();
        // The style adds its frame and padding to the text width. The box's own height hint is
        // passed in, and only the width of the result is used.
        return box->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, box->sizeHint().height()), box)
            .width();
    }

    // "1 warning", "2 warnings".
    QString counted(std::size_t count, const char* thing)
    {
        // Every count but one gets the plural, zero included: "0 warnings".
        return QString::number(count) + QLatin1Char(' ') + QLatin1String(thing)
            + (count == 1 ? QString() : QStringLiteral("s"));
    }

    QString cheatExistsText(const std::string& description)
    {
        return QStringLiteral("A cheat named '") + shownText(description)
            + QStringLiteral("' already exists in this game.");
    }

    // Keeps the editor's own changes of the list's rows from running the click handler.
    class Quiet {
    public:
        // Sets the flag and remembers its old value, so a nested Quiet restores the outer value
        // instead of clearing it early.
        explicit Quiet(bool& flag)
            : m_flag(flag)
            , m_was(std::exchange(flag, true))
        {
        }
        // Restores the flag on every way out of the scope, an early return included.
        ~Quiet() { m_flag = m_was; }
        // A copy would restore the flag a second time.
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        bool& m_flag;
        bool m_was;
    };

} // namespace

CheatEditor::CheatEditor(zam::Document& document, StatusLine& status, MessageBoxes& messages,
    std::function<std::string()> gameKey, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_status(status)
    , m_messages(messages)
    , m_gameKey(std::move(gameKey))
{
    // The list and the fields are built before the entry keys, because buildEntryKeys walks
    // frmCheat's children. The final ClearCheatFields starts the editor with every field empty and
    // locked.
    setObjectName(QStringLiteral("cheatEditor"));
    buildCheatList();
    buildCheatFields();
    // One focus-frame style, owned by the editor, is shared by the three boxes.
    QStyle* focusStyle = makeFocusFrameStyle(this);
    for (QWidget* box : std::initializer_list<QWidget*> { lstCheats, txtCodes, txtExtensions })
        box->setStyle(focusStyle);
    buildEntryKeys();
    ClearCheatFields(false);
}

std::vector<QWidget*> CheatEditor::tabOrder() const
{
    // The order in which Tab moves through the editor. The meaning panel's fix button and text
    // come between the extension box and the joker options.
    return { lstCheats, btnAdd, btnUpdate, btnRemove, txtGameName, txtID, txtDescription, txtCodes, chkExtensions,
        txtExtensions, m_meaning->fixButton(), m_meaning->text(), chkJoker, optJoker[0], optJoker[1], txtComments };
}

void CheatEditor::buildCheatList()
{
    frmCheats = new QGroupBox(QStringLiteral("Cheats"));
    frmCheats->setObjectName(QStringLiteral("frmCheats"));
    m_cheats = new CheatListModel(this);
    lstCheats = makeList("lstCheats", m_cheats);
    lstCheats->setAccessibleName(QStringLiteral("Cheats"));
    // The list's keys reach eventFilter, which runs lstCheats_KeyDown and still passes the key on
    // to the view.
    lstCheats->installEventFilter(this);
    btnAdd = new QPushButton(QStringLiteral("&Add"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnUpdate = new QPushButton(QStringLiteral("&Update"));
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnRemove = new QPushButton(QStringLiteral("&Remove"));
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    auto* buttons = new QGridLayout;
    for (QPushButton* button : { btnAdd, btnUpdate, btnRemove }) {
        // No button becomes a default button. Enter in a field is routed by cheatFields_Return
        // instead.
        button->setAutoDefault(false);
        button->setAutoFillBackground(true);
    }
    buttons->addWidget(btnAdd, 0, 0);
    buttons->addWidget(btnUpdate, 0, 1);
    buttons->addWidget(btnRemove, 1, 0, 1, 2);
    auto* cheatsLayout = new QVBoxLayout(frmCheats);
    cheatsLayout->addWidget(lstCheats, 1);
    cheatsLayout->addLayout(buttons);

    // A change of row made inside a Quiet scope does not show the cheat. Any other change, from
    // the user, selectCheat or FindCheat, runs lstCheats_Click.
    connect(lstCheats->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_quiet)
            lstCheats_Click();
    });
    connect(btnAdd, &QPushButton::clicked, this, &CheatEditor::btnAdd_Click);
    connect(btnUpdate, &QPushButton::clicked, this, &CheatEditor::btnUpdate_Click);
    connect(btnRemove, &QPushButton::clicked, this, &CheatEditor::btnRemove_Click);
}

QPlainTextEdit* CheatEditor::makeCodeBox(const char* name)
{
    auto* box = new QPlainTextEdit;
    box->setObjectName(QLatin1String(name));
    // One code per line without wrapping, and Tab moves the focus instead of inserting a tab.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A whole code line and its scroll bar, and a few lines of codes.
    const QFontMetrics metrics(box->font());
    // Example: a frame width of 1 and a document margin of 4 give 2 + 8 = 10 pixels.
    const int frame = 2 * box->frameWidth() + 2 * qCeil(box->document()->documentMargin());
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    // Wide enough for one 13-character code line plus a vertical scroll bar and two spare pixels,
    // and high enough for six lines.
    box->setMinimumSize(metrics.horizontalAdvance(QStringLiteral("00000000 0000")) + frame + scrollBar + 2,
        metrics.lineSpacing() * 6 + frame);
    return box;
}

void CheatEditor::buildCheatFields()
{
    frmCheat = new QGroupBox(QStringLiteral("Cheat"));
    frmCheat->setObjectName(QStringLiteral("frmCheat"));
    txtGameName = makeLineEdit("txtGameName");
    txtID = makeLineEdit("txtID");
    txtID->setToolTip(
        QStringLiteral("Format: Szxx-00000 where z=L or C and xx=ES for PAL, US for NTSC and PS for JAP"));
    txtDescription = makeLineEdit("txtDescription");
    txtDescription->setToolTip(QStringLiteral("Use \\ to separate levels on cheat description"));
    txtComments = makeLineEdit("txtComments");
    txtCodes = makeCodeBox("txtCodes");
    txtExtensions = makeCodeBox("txtExtensions");
    txtExtensions->setToolTip(QStringLiteral("Use: ?000-000 for Range or $000 description"));
    m_meaning = new CodeMeaningPanel;
    chkExtensions = new QCheckBox(QStringLiteral("Only"));
    chkExtensions->setObjectName(QStringLiteral("chkExtensions"));
    chkExtensions->setAccessibleName(QStringLiteral("Only code extensions"));
    chkJoker = new QCheckBox(QStringLiteral("Joker Command"));
    chkJoker->setObjectName(QStringLiteral("chkJoker"));
    // The group keeps the two joker options exclusive, and its ids 0 and 1 match the array
    // indexes.
    m_jokerGroup = new QButtonGroup(this);
    const QString jokerCaptions[2] = { QStringLiteral("Normal"), QStringLiteral("Reversed") };
    for (int i = 0; i < 2; ++i) {
        optJoker[i] = new QRadioButton(jokerCaptions[i]);
        optJoker[i]->setObjectName(QStringLiteral("optJoker%1").arg(i));
        optJoker[i]->setAccessibleName(jokerCaptions[i] + QStringLiteral(" joker command"));
        m_jokerGroup->addButton(optJoker[i], i);
    }

    // An id is ten characters; the box shows one whole with a little room to spare.
    txtID->setFixedWidth(lineBoxWidthFor(txtID, QStringLiteral("SLUS-00000W")));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // The label's pixel ratio at build time picks the picture's resolution.
    Image1->setPixmap(windowPicture(Image1->devicePixelRatioF()));
    Image1->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // Rows 0 to 2 hold the label and box pairs, with the picture spanning them in column 3. Row 3
    // holds the code labels and Only, row 4 the code boxes, row 5 the meaning panel, row 6 the
    // joker controls and row 7 the comments.
    auto* grid = new QGridLayout(frmCheat);
    grid->addWidget(makeFieldLabel("lblGameName", QStringLiteral("Game:"), txtGameName, QStringLiteral("Game")), 0, 0);
    grid->addWidget(txtGameName, 0, 1, 1, 2);
    grid->addWidget(makeFieldLabel("lblID", QStringLiteral("ID:"), txtID, QStringLiteral("ID")), 1, 0);
    grid->addWidget(txtID, 1, 1, Qt::AlignLeft);
    grid->addWidget(
        makeFieldLabel("lblDescription", QStringLiteral("Description:"), txtDescription, QStringLiteral("Description")),
        2, 0);
    grid->addWidget(txtDescription, 2, 1, 1, 2);
    grid->addWidget(Image1, 0, 3, 3, 1);
    grid->addWidget(
        makeFieldLabel("lblCodes", QStringLiteral("Game Shark Codes"), txtCodes, QStringLiteral("Game Shark Codes")), 3,
        0, 1, 2);
    grid->addWidget(makeFieldLabel("lblExtensions", QStringLiteral("Code Extensions"), txtExtensions,
                        QStringLiteral("Code Extensions")),
        3, 2);
    grid->addWidget(chkExtensions, 3, 3, Qt::AlignRight);
    grid->addWidget(txtCodes, 4, 0, 1, 2);
    grid->addWidget(txtExtensions, 4, 2, 1, 2);
    grid->addWidget(m_meaning, 5, 0, 1, 4);
    auto* jokerRow = new QHBoxLayout;
    jokerRow->addWidget(chkJoker);
    jokerRow->addWidget(optJoker[0]);
    jokerRow->addWidget(optJoker[1]);
    jokerRow->addStretch();
    grid->addLayout(jokerRow, 6, 0, 1, 4);
    grid->addWidget(
        makeFieldLabel("lblComments", QStringLiteral("Comments:"), txtComments, QStringLiteral("Comments")), 7, 0);
    grid->addWidget(txtComments, 7, 1, 1, 3);
    // Only the code boxes and the meaning panel grow in height, and only the two middle columns
    // grow in width.
    grid->setRowStretch(4, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(chkExtensions, &QCheckBox::toggled, this, &CheatEditor::chkExtensions_Click);
    connect(chkJoker, &QCheckBox::toggled, this, &CheatEditor::chkJoker_Click);
    // Both handlers run on each change of the codes, in connection order: the extension box's lock
    // first, then the meaning panel.
    connect(txtCodes, &QPlainTextEdit::textChanged, this, &CheatEditor::txtCodes_Change);
    connect(txtCodes, &QPlainTextEdit::textChanged, this, &CheatEditor::showCodeMeaning);
    // optJoker[1] is not connected: in the exclusive group, switching between the two options also
    // toggles optJoker[0].
    for (QAbstractButton* kind : std::initializer_list<QAbstractButton*> { chkExtensions, chkJoker, optJoker[0] })
        connect(kind, &QAbstractButton::toggled, this, &CheatEditor::showCodeMeaning);
    connect(m_meaning, &CodeMeaningPanel::fixRequested, this, &CheatEditor::btnFixCode_Click);
    // Lower-case letters that reach the id box without a key press, such as pasted ones, are
    // raised here.
    connect(txtID, &QLineEdit::textChanged, this, &CheatEditor::txtID_Change);
}

// Esc anywhere in the cheat fields and Enter in the description or comment box.
void CheatEditor::buildEntryKeys()
{
    // Every focusable control inside the cheat frame gets the filter, the meaning panel's controls
    // included. It must run after buildCheatFields has created them.
    for (QWidget* control : frmCheat->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus)
            control->installEventFilter(this);
    }
    // Enter in these two boxes presses Save or Update through cheatFields_Return.
    for (QLineEdit* box : { txtDescription, txtComments })
        connect(box, &QLineEdit::returnPressed, this, &CheatEditor::cheatFields_Return);
}

bool CheatEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Entering one of the four line boxes selects its text, so typing replaces it. The event still
    // goes on to the box.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtGameName || watched == txtID || watched == txtDescription || watched == txtComments)
            static_cast<QLineEdit*>(watched)->selectAll();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Esc acts only while adding, and only in a control inside the cheat frame; there the key is
    // consumed.
    if (key->key() == Qt::Key_Escape && m_adding && watched->isWidgetType()
        && frmCheat->isAncestorOf(static_cast<QWidget*>(watched))) {
        cheatFields_Escape();
        return true;
    }
    // The list's key is handled here and still passed on, so the view does its own work, such as
    // moving the row.
    if (watched == lstCheats) {
        lstCheats_KeyDown(key->key());
        return false;
    }
    // For the code and id boxes, the result says whether cheatCodeKey used or swallowed the key.
    if (watched == txtCodes || watched == txtID)
        return cheatCodeKey(watched, key->text());
    return false;
}

// The id box takes capitals only; the code box also only code characters and blanks. True when
// the key was used here.
bool CheatEditor::cheatCodeKey(QObject* watched, const QString& text)
{
    // Keys whose text is not exactly one character, such as arrows, pass on unchanged.
    if (text.size() != 1)
        return false;
    const char16_t typed = text.front().unicode();
    // Only ASCII small letters are raised: 'a' (0x61) minus 32 gives 'A' (0x41).
    const char16_t c = typed >= u'a' && typed <= u'z' ? char16_t(typed - 32) : typed;
    // In the code box, control characters and blanks (32 or below) pass, and below 128 only what
    // isCodeCharacter accepts. Anything else is swallowed by returning true. In the id box, every
    // character passes.
    const bool passes = watched == txtID || c <= 32 || (c < 128 && zam::format::isCodeCharacter(char(c)));
    if (!passes)
        return true;
    // A character that needed no raising is left for the box to insert itself.
    if (c == typed)
        return false;
    // A raised letter is inserted by hand as its capital, and the original key is swallowed.
    const QString upper(QChar { c });
    if (watched == txtID)
        txtID->insert(upper);
    else
        txtCodes->insertPlainText(upper);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Cheat list

void CheatEditor::showGame(const std::string& key)
{
    // The fields are cleared first. An empty key then leaves blank, locked fields, and the cheat
    // list keeps the rows it had.
    ClearCheatFields(false);
    if (key.empty())
        return;
    ShowGameFields(key);
    ListCheats(key);
}

void CheatEditor::ListCheats(const std::string& key)
{
    // When the document cannot select the key, the list keeps the rows it had; only its tooltip
    // and the fields are cleared.
    if (!m_document.selectGame(key)) {
        lstCheats->setToolTip(QString());
        ClearCheatFields(false);
        return;
    }
    fillCheatList(true);
}

void CheatEditor::RefreshCheatList()
{
    // Lists the current game again after a write, with the progress text "Reading cheat" for every
    // record.
    fillCheatList(false);
}

// Lists the records of the working copy; a fresh selection reads "&" records as "Reading codes ".
void CheatEditor::fillCheatList(bool selecting)
{
    // The busy cursor and the progress text last until this function returns.
    BusyCursor busy;
    Progress progress(m_status.label());
    // The callback runs for each record read, with the count so far, and hands progress.step a
    // function that builds the text.
    std::vector<zam::CheatEntry> entries = m_document.listCheats([&](std::size_t count, const zam::CheatEntry& entry) {
        progress.step([&] {
            const bool codes = selecting && entry.extensionList;
            return (codes ? QStringLiteral("Reading codes %1") : QStringLiteral("Reading cheat %1")).arg(count);
        });
    });
    const std::size_t count = entries.size();
    {
        // The model reset clears the current row, and inside Quiet that shows no cheat.
        const Quiet quiet(m_quiet);
        m_cheats->setCheats(std::move(entries));
    }
    // Set through the view, so that focusing the list later does not show the first cheat.
    lstCheats->setCurrentIndex(QModelIndex());
    // The tooltip text is derived from the number of records listed.
    lstCheats->setToolTip(fromBytes(zam::cheatsListedTooltip(count)));
    m_status.showCredits();
}

void CheatEditor::clearCheatList()
{
    {
        const Quiet quiet(m_quiet);
        // Empties the list without the click handler clearing or showing anything.
        m_cheats->setCheats({});
    }
    lstCheats->setCurrentIndex(QModelIndex());
}

void CheatEditor::forgetGame()
{
    clearCheatList();
    lstCheats->setToolTip(QString());
}

void CheatEditor::markCheat(const std::string& description)
{
    // The whole scan is quiet: the row is marked and scrolled to, but the fields keep what they
    // show, so the adding state survives.
    const Quiet quiet(m_quiet);
    for (int row = 0; row < m_cheats->rowCount(); ++row) {
        // An exact byte comparison; the first row with an equal description wins.
        if (m_cheats->description(row) == description) {
            setListIndex(lstCheats, row);
            lstCheats->scrollTo(m_cheats->index(row));
            return;
        }
    }
}

bool CheatEditor::selectCheat(const std::string& description, bool scroll)
{
    // Unlike markCheat, this runs outside Quiet, so a change of row shows the found cheat through
    // lstCheats_Click. Returns false when no row has this description.
    for (int row = 0; row < m_cheats->rowCount(); ++row) {
        if (m_cheats->description(row) == description) {
            setListIndex(lstCheats, row);
            if (scroll)
                lstCheats->scrollTo(m_cheats->index(row));
            return true;
        }
    }
    return false;
}

void CheatEditor::lstCheats_Click()
{
    // Clearing first also ends the adding state. Without a game key or a current row, the fields
    // stay empty and locked.
    ClearCheatFields(false);
    const int row = currentRow(lstCheats);
    const std::string key = m_gameKey();
    if (!key.empty() && row >= 0)
        ShowCheat(key, m_cheats->description(row));
}

void CheatEditor::lstCheats_KeyDown(int KeyCode)
{
    // Delete and Insert act as Remove and Add, and F5 lists the cheats again. The filter still
    // passes each key to the view.
    switch (KeyCode) {
    case Qt::Key_Delete:
        btnRemove_Click();
        break;
    case Qt::Key_Insert:
        btnAdd_Click();
        break;
    case Qt::Key_F5:
        RefreshCheatList();
        break;
    default:
        break;
    }
}

// Leaves the adding state as if Add had not been pressed: the cheat list still marks the cheat
// shown before, unless a save listed the cheats again; nothing is written.
void CheatEditor::cheatFields_Escape()
{
    // Showing the current row again discards the typed fields and ends adding. With no current row
    // the fields stay locked, so the focus goes back to the list.
    lstCheats_Click();
    if (!txtDescription->isEnabled())
        lstCheats->setFocus(Qt::OtherFocusReason);
}

void CheatEditor::cheatFields_Return()
{
    // Enter saves while adding and updates otherwise, but only when that button is enabled. Update
    // is disabled while adding and while the fields are locked.
    QPushButton* button = m_adding ? btnAdd : btnUpdate;
    if (button->isEnabled())
        button->click();
}

// ---------------------------------------------------------------------------------------------
// The fields

void CheatEditor::setJokerOptions(bool checked0, bool checked1)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is switched
    // off to allow both to be false, then turned back on.
    m_jokerGroup->setExclusive(false);
    optJoker[0]->setChecked(checked0);
    optJoker[1]->setChecked(checked1);
    m_jokerGroup->setExclusive(true);
}

void CheatEditor::ClearCheatFields(bool enable)
{
    // Game name and id are locked here whatever enable says; startAdding opens them afterwards.
    txtGameName->setEnabled(false);
    txtID->setEnabled(false);
    // If it was checked, its handler runs and unchecks the joker and reopens the code and comment
    // boxes.
    chkExtensions->setChecked(false);
    for (QWidget* control : std::initializer_list<QWidget*> {
             chkExtensions, txtDescription, txtComments, txtCodes, txtExtensions, chkJoker })
        control->setEnabled(enable);
    for (QLineEdit* box : { txtGameName, txtID, txtDescription, txtComments })
        clearBox(box);
    for (QPlainTextEdit* box : { txtCodes, txtExtensions })
        clearBox(box);
    {
        // The handler runs below in any case; one run is enough.
        const QSignalBlocker block(chkJoker);
        chkJoker->setChecked(false);
    }
    // Called directly, so the joker options and the extension box are reset even when the box was
    // already unchecked and no toggle fired.
    chkJoker_Click();
    for (QWidget* box : std::initializer_list<QWidget*> { txtDescription, txtComments, txtCodes, txtExtensions })
        setColour(box, QPalette::Base, enable ? editableColour() : lockedColour());
    for (QWidget* box : std::initializer_list<QWidget*> { txtGameName, txtID })
        setColour(box, QPalette::Base, lockedColour());
    // Update follows enable: a shown cheat can be updated, an empty editor cannot.
    btnUpdate->setEnabled(enable);
    m_adding = false;
    btnAdd->setText(QStringLiteral("&Add"));
    setColour(btnAdd, QPalette::Button, lockedColour());
    // Remove stays enabled even with nothing shown; btnRemove_Click itself checks for a current
    // row.
    btnRemove->setEnabled(true);
    // Runs after the fields are set; with the description locked, the panel is emptied.
    showCodeMeaning();
    m_status.showCredits();
}

void CheatEditor::ShowGameFields(const std::string& key)
{
    // The key is split into title and id. The id box is filled only when zam::format::kHeader
    // occurs in the key.
    const zam::GameHeader game = zam::splitGameKey(key);
    setLineBoxBytes(txtGameName, game.title);
    if (key.find(zam::format::kHeader) != std::string::npos)
        setLineBoxBytes(txtID, game.id);
}

void CheatEditor::ShowCheat(const std::string& key, const std::string& description)
{
    // The cheat list may show another game than the one selected (after an entry went there):
    // its records are then not the selected game's.
    const zam::DecodedCheat cheat
        = key == m_document.currentKey() ? m_document.decodeCheat(description) : zam::DecodedCheat();
    // A cheat of another game, or one that is not found, leaves the fields empty and locked.
    if (!cheat.gameFound) {
        ClearCheatFields(false);
        return;
    }
    BusyCursor busy;
    m_status.showStatus(QStringLiteral("Reading cheat ") + shownText(description));
    // The kind boxes are set before the codes. Filling the code box fires txtCodes_Change, which
    // locks or opens the extension box by the joker state.
    ClearCheatFields(true);
    setLineBoxBytes(txtGameName, cheat.title);
    setLineBoxBytes(txtID, cheat.id);
    setLineBoxBytes(txtDescription, cheat.description);
    // Its toggle runs chkExtensions_Click, which locks the code and comment boxes for a list
    // record.
    if (cheat.kind == zam::RecordKind::ExtensionList)
        chkExtensions->setChecked(true);
    if (zam::isJoker(cheat.kind)) {
        const bool reversed = cheat.kind == zam::RecordKind::JokerReversed;
        chkJoker->setChecked(true);
        // A normal joker checks option 0, a reversed one option 1.
        setJokerOptions(!reversed, reversed);
    }
    setLineBoxBytes(txtComments, cheat.comment);
    setCodeBoxBytes(txtExtensions, cheat.extensions);
    setCodeBoxBytes(txtCodes, cheat.codes);
    showCodeMeaning();
    m_status.showCredits();
}

void CheatEditor::chkExtensions_Click()
{
    // The two kinds exclude each other, so either change of this box unchecks the joker.
    chkJoker->setChecked(false);
    if (chkExtensions->isChecked()) {
        chkJoker->setEnabled(false);
        setEditable(txtCodes, false);
        // Clearing an empty box would still raise a change and lock the extension box of a list.
        if (!txtCodes->toPlainText().isEmpty())
            clearBox(txtCodes);
        setEditable(txtComments, false);
    } else {
        chkJoker->setEnabled(true);
        setEditable(txtCodes, true);
        setEditable(txtComments, true);
    }
}

void CheatEditor::chkJoker_Click()
{
    // A joker record has no extension box. Option 0 is picked when neither option is checked, so a
    // joker always has a direction.
    if (chkJoker->isChecked()) {
        chkExtensions->setChecked(false);
        chkExtensions->setEnabled(false);
        setEditable(txtExtensions, false);
        optJoker[0]->setEnabled(true);
        optJoker[1]->setEnabled(true);
        if (!optJoker[0]->isChecked() && !optJoker[1]->isChecked())
            optJoker[0]->setChecked(true);
    } else {
        chkExtensions->setEnabled(true);
        setEditable(txtExtensions, true);
        // While there is no joker, both options are unchecked and locked.
        setJokerOptions(false, false);
        optJoker[0]->setEnabled(false);
        optJoker[1]->setEnabled(false);
    }
}

void CheatEditor::txtCodes_Change()
{
    // The extension box opens only when the codes contain '?' and the cheat is not a joker, and
    // then only as far as the code box is enabled.
    if (txtCodes->toPlainText().contains(QLatin1Char('?')) && !chkJoker->isChecked())
        setEditable(txtExtensions, txtCodes->isEnabled());
    else
        setEditable(txtExtensions, false);
}

// The panel reads the fields of a cheat that is shown or being added; without one it stays empty.
void CheatEditor::showCodeMeaning()
{
    // Whether the description box is enabled tells whether a cheat is shown or being added.
    if (!txtDescription->isEnabled()) {
        m_meaning->clear();
        return;
    }
    // The kind is derived from the three check states, and the id is passed trimmed and as bytes.
    m_meaning->showCodes(
        zam::recordKindFor(chkJoker->isChecked(), optJoker[0]->isChecked(), chkExtensions->isChecked()),
        codeBoxBytes(txtCodes), toBytes(txtID->text().trimmed()), txtCodes->isEnabled());
}

void CheatEditor::txtID_Change()
{
    const QString upper = txtID->text().toUpper();
    // Returning when nothing changes keeps the setText below from firing this handler again
    // without end.
    if (upper == txtID->text())
        return;
    // setText puts the cursor at the end, so its old place is restored; typing in the middle of
    // "SLUS-0" keeps the cursor there.
    const int cursor = txtID->cursorPosition();
    txtID->setText(upper);
    txtID->setCursorPosition(cursor);
}

// ---------------------------------------------------------------------------------------------
// Checking the fields

zam::EntryFields CheatEditor::readEntry() const
{
    // Every box is read as raw bytes. codesEnabled records whether the code box was open, which it
    // is not for an extension list.
    zam::EntryFields entry;
    entry.title = lineBoxBytes(txtGameName);
    entry.id = lineBoxBytes(txtID);
    entry.description = lineBoxBytes(txtDescription);
    entry.comment = lineBoxBytes(txtComments);
    entry.codes = codeBoxBytes(txtCodes);
    entry.extensions = codeBoxBytes(txtExtensions);
    entry.codesEnabled = txtCodes->isEnabled();
    entry.kind = zam::recordKindFor(chkJoker->isChecked(), optJoker[0]->isChecked(), chkExtensions->isChecked());
    return entry;
}

bool CheatEditor::ValidateEntry(const zam::EntryFields& fields)
{
    const zam::EntryValidation result = zam::validateEntry(fields);
    // The trimmed fields stay in the boxes whatever the outcome.
    resetLineBoxBytes(txtGameName, result.fields.title);
    resetLineBoxBytes(txtID, result.fields.id);
    resetLineBoxBytes(txtDescription, result.fields.description);
    resetLineBoxBytes(txtComments, result.fields.comment);
    if (result.valid)
        return true;

    // The message names the problem, and the field it points at gets the focus below.
    m_messages.showInfo(shownText(result.message));
    QWidget* focus = nullptr;
    switch (result.focus) {
    case zam::EntryField::GameName:
        focus = txtGameName;
        break;
    case zam::EntryField::ID:
        focus = txtID;
        break;
    case zam::EntryField::Description:
        focus = txtDescription;
        break;
    case zam::EntryField::Comments:
        focus = txtComments;
        break;
    case zam::EntryField::Codes:
        focus = txtCodes;
        break;
    case zam::EntryField::Extensions:
        focus = txtExtensions;
        break;
    case zam::EntryField::None:
        break;
    }
    // A locked box that the message points at is opened, or the user could not correct it.
    if (focus && !focus->isEnabled())
        setEditable(focus, true);
    // The focus moves only to an enabled box; None leaves it where it is.
    if (focus && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// Update refuses a description that another cheat of the game has: the second of two equal names
// could no longer be selected, changed or removed.
bool CheatEditor::descriptionTaken(const std::string& oldDescription, const std::string& description)
{
    // With no clash, nothing is shown and Update goes on.
    if (!zam::anotherCheatHasDescription(m_document.workingCopy(), oldDescription, description))
        return false;
    m_messages.showInfo(cheatExistsText(description));
    txtDescription->setFocus(Qt::OtherFocusReason);
    return true;
}

// Save in the adding state writes over a cheat of the same description and makes a new game of
// a title that no game has, also of a cheat's name typed over the shown title: both are asked
// first. No returns to the field that leads there. Imports tell it in their preview instead.
bool CheatEditor::confirmAdd(const zam::ComposedEntry& entry)
{
    // The entry's key names the game: an existing game is checked for a clash of descriptions, a
    // new one for a clash of ids.
    const zam::GameRef game = m_document.findGame(entry.key);
    if (game.valid()) {
        // No cheat is renamed: any record of that description is the one replaced.
        if (!zam::anotherCheatHasDescription(m_document.blockBytes(game), {}, entry.description))
            return true;
        // Yes lets the save replace the cheat; No returns the focus to the description.
        if (m_messages.askQuestion(cheatExistsText(entry.description) + QStringLiteral(" Replace it?"))
            == QMessageBox::Yes)
            return true;
        txtDescription->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const zam::GameHeader header = zam::splitGameKey(entry.key);
    const zam::GameRef sameId = m_document.findGameWithId(header.id);
    // A new game whose id no game has is added without asking.
    if (!sameId.valid())
        return true;
    if (m_messages.askQuestion(QStringLiteral("The game '") + shownText(m_document.title(sameId))
            + QStringLiteral("' already has the id ") + shownText(header.id) + QStringLiteral(". Add '")
            + shownText(header.title) + QStringLiteral("' as a second game with this id?"))
        == QMessageBox::Yes)
        return true;
    // No puts the focus on the game name, since the title is what makes a new game.
    txtGameName->setFocus(Qt::OtherFocusReason);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Add, Update, Remove

void CheatEditor::startAdding()
{
    // The fields are opened, and then the game name and id too, which ClearCheatFields keeps
    // locked.
    ClearCheatFields(true);
    setEditable(txtGameName, true);
    setEditable(txtID, true);
    btnUpdate->setEnabled(false);
    m_adding = true;
    btnAdd->setText(QStringLiteral("&Save"));
    // Save turns green, adjusted by readableAgainst against the button's text colour.
    setColour(
        btnAdd, QPalette::Button, readableAgainst(QColor(0, 255, 0), btnAdd->palette().color(QPalette::ButtonText)));
    btnRemove->setEnabled(false);
    // The current game's title and id are filled in, so a further cheat for the same game needs no
    // typing.
    ShowGameFields(m_gameKey());
    showCodeMeaning();
    txtGameName->setFocus(Qt::OtherFocusReason);
    m_status.setText(QStringLiteral("Adding new cheat"));
}

void CheatEditor::btnAdd_Click()
{
    // The first click enters the adding state; the next one saves.
    if (!m_adding) {
        startAdding();
        return;
    }
    const zam::EntryFields fields = readEntry();
    if (!ValidateEntry(fields))
        return;
    const zam::ComposedEntry entry = zam::composeEntry(fields);
    // Validation, composing and confirmation must all pass before anything is emitted. Each
    // failure keeps the adding state and the typed fields.
    if (!confirmAdd(entry))
        return;
    emit addRequested(entry);
    // Listed again right after emitting, so the rows reflect what the connected slots wrote.
    RefreshCheatList();
    // The adding state stays (the next click saves again), so the list only marks the cheat just
    // written; showing it would end that state.
    if (m_adding)
        markCheat(entry.description);
    // Warnings come from the codes as typed in fields.codes.
    showWrittenWarnings(QStringLiteral("Added"), fields.codes, entry.description);
}

void CheatEditor::btnUpdate_Click()
{
    const std::string codes = codeBoxBytes(txtCodes);
    if (const auto entry = updateShownCheat(codes, false))
        showWrittenWarnings(QStringLiteral("Updated"), codes, entry->description);
}

std::optional<zam::ComposedEntry> CheatEditor::updateShownCheat(const std::string& codes, bool fix)
{
    const int row = currentRow(lstCheats);
    const std::string key = m_gameKey();
    // Needs a current game key and a selected cheat; otherwise nothing is written and nullopt is
    // returned.
    if (key.empty() || row < 0)
        return std::nullopt;
    zam::EntryFields fields = readEntry();
    // The codes argument replaces the box's text, so a fix writes the split codes without putting
    // them in the box first.
    fields.codes = codes;
    if (!ValidateEntry(fields))
        return std::nullopt;
    const zam::ComposedEntry entry = zam::composeEntry(fields);
    // The selected row's description is read before RefreshCheatList replaces the rows.
    const std::string oldDescription = m_cheats->description(row);
    if (descriptionTaken(oldDescription, entry.description))
        return std::nullopt;
    if (fix)
        emit fixRequested(key, oldDescription, entry);
    else
        emit updateRequested(key, oldDescription, entry);
    RefreshCheatList();
    // The cheat written stays selected and shown as it was stored, so that the next command
    // (Remove, Update again) acts on it rather than on nothing.
    emit cheatWritten(key, entry.description);
    return entry;
}

// Splits the odd 16-bit writes of the code box. A shown cheat is written at once, as its own undo
// step, with the other fields as they stand (as Update would); while adding, only the box changes.
void CheatEditor::btnFixCode_Click()
{
    const std::string codes = codeBoxBytes(txtCodes);
    // Example: codes with two odd 16-bit writes give two fixes. With none, or with the code box
    // locked, nothing happens.
    const std::vector<zam::CodeFix> fixes = zam::codeFixes(zam::readCheatCodes(codes));
    if (fixes.empty() || !txtCodes->isEnabled())
        return;
    const std::string fixedCodes = zam::applyCodeFixes(codes, fixes);
    // While adding, only the box text changes; nothing is written until Save.
    if (m_adding) {
        setCodeBoxBytes(txtCodes, fixedCodes);
        return;
    }
    const auto entry = updateShownCheat(fixedCodes, true);
    // A failed validation or a clash of descriptions writes nothing and shows no split message.
    if (!entry)
        return;
    m_status.setText(QStringLiteral("Split ") + counted(fixes.size(), "odd 16-bit write") + QStringLiteral(" of '")
        + shownText(entry->description) + QStringLiteral("' into byte writes"));
}

void CheatEditor::showWrittenWarnings(const QString& verb, const std::string& codes, const std::string& description)
{
    // The codes are formatted before being read, so the line numbers refer to formatted lines. The
    // warnings are checked against the trimmed id.
    const std::vector<zam::CodeStep> steps = zam::readCheatCodes(zam::formatCodes(codes));
    const std::string id = toBytes(txtID->text().trimmed());
    const std::vector<zam::CodeWarning> warnings = zam::codeWarnings(steps, zam::CheatPlace { id, {} });
    if (warnings.empty())
        return;
    QStringList where;
    std::size_t notes = 0;
    for (const zam::CodeWarning& warning : warnings) {
        const zam::CodeRule* rule = zam::findCodeRule(warning.rule);
        // Only rules of Note level count as notes; a rule that findCodeRule does not know counts
        // as a warning.
        notes += rule && rule->level == zam::RuleLevel::Note;
        where << fromBytes(warning.rule) + QStringLiteral(" on line ") + QString::number(steps[warning.step].line + 1);
    }
    QStringList counts;
    // Example: 3 findings with 1 note give "2 warnings, 1 note"; a single finding that is a note
    // gives only "1 note".
    if (warnings.size() > notes)
        counts << counted(warnings.size() - notes, "warning");
    if (notes > 0)
        counts << counted(notes, "note");
    m_status.setText(verb + QStringLiteral(" '") + shownText(description) + QStringLiteral("': ")
        + counts.join(QStringLiteral(", ")) + QStringLiteral(": ") + where.join(QStringLiteral(", ")));
}

void CheatEditor::btnRemove_Click()
{
    const int row = currentRow(lstCheats);
    if (!m_gameKey().empty() && row >= 0) {
        // The question names a list of code extensions when that box is checked, and a cheat
        // otherwise.
        const QString kind
            = chkExtensions->isChecked() ? QStringLiteral("list of code extensions") : QStringLiteral("cheat");
        if (m_messages.askQuestion(QStringLiteral("Do you want to remove the selected ") + kind + QLatin1Char('?'))
            == QMessageBox::Yes) {
            // The game key is fetched again, and the description comes from the selected row,
            // before the list is rebuilt.
            emit removeRequested(
                m_gameKey(), m_cheats->description(row), QStringLiteral("Removing ") + kind + QLatin1Char(' '));
            RefreshCheatList();
        }
    }
    // Runs in every case, after No too, so the fields end empty and locked and the adding state
    // ends.
    ClearCheatFields(false);
}

// ---------------------------------------------------------------------------------------------
// Find Cheat and Find Next

void CheatEditor::findCheat()
{
    // Modal to the whole application and parented to the window of the message boxes.
    QInputDialog box(m_messages.parent());
    box.setObjectName(QStringLiteral("FindCheat"));
    box.setWindowTitle(QStringLiteral("Find Cheat"));
    box.setLabelText(QStringLiteral("Enter text to find:"));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(QString());
    box.setWindowModality(Qt::ApplicationModal);
    // Cancel and an empty answer both clear the search text, so a later F3 asks again.
    m_searchText = box.exec() == QDialog::Accepted ? box.textValue() : QString();
    if (!m_searchText.isEmpty())
        FindCheat(0);
}

void CheatEditor::findNextCheat()
{
    const QModelIndex current = lstCheats->currentIndex();
    // Searches below the selected row, or from the top when none is selected; F3 on the last row
    // finds nothing.
    FindCheat(current.isValid() ? current.row() + 1 : 0);
}

void CheatEditor::FindCheat(int start)
{
    // Without search text, Find Next opens the dialog instead.
    if (m_searchText.isEmpty() || start < 0) {
        findCheat();
        return;
    }
    // The whole description is searched, also where the list shows it cut.
    const int count = m_cheats->rowCount();
    for (int row = start; row < count; ++row) {
        // Matches anywhere in the decoded description, in any letter case: "LIFE" finds "Infinite
        // life".
        if (fromBytes(m_cheats->description(row)).contains(m_searchText, Qt::CaseInsensitive)) {
            // Only a fresh Find, starting at 0, can land on the row already selected, since Find
            // Next starts below it.
            if (row == lstCheats->currentIndex().row())
                m_status.showCredits(); // found where it stands: no earlier "not found" stays
            // Outside Quiet, so a new row shows the cheat through lstCheats_Click.
            setListIndex(lstCheats, row);
            lstCheats->scrollTo(m_cheats->index(row));
            return;
        }
    }
    // No wrap and no message box, so that F3 can be pressed on; the status line tells the end.
    const QString quoted = QStringLiteral("'") + m_searchText + QStringLiteral("'.");
    // A start of 0 means the whole list was searched.
    m_status.showStatus(start == 0 ? QStringLiteral("No listed cheat contains ") + quoted
                                   : QStringLiteral("No cheat below the selected one contains ") + quoted);
}

} // namespace zam::ui
