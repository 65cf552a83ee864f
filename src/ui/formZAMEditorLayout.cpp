// The layout of the main window and its menus, built in code: every control and menu item gets
// the objectName that the rest of the editor and its tests know it by.
#include "formZAMEditor.h"

#include "CheatListModel.h"
#include "GameListModel.h"
#include "Links.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QVBoxLayout>

#include <functional>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// The picture's edge in the window, in device-independent pixels.
constexpr int kPictureSize = 64;

// The picture from the resources at the screen's pixel density, so that it stays sharp at 200%.
QPixmap windowPicture(qreal pixelRatio)
{
    const int edge = qRound(kPictureSize * pixelRatio);
    QPixmap picture
        = QPixmap(QStringLiteral(":/zam/image1.png")).scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}

// Runs a handler when the left mouse button is released over the watched widget: a label has no
// click signal of its own.
class ClickWatch : public QObject {
public:
    ClickWatch(QWidget* widget, std::function<void()> onClick)
        : QObject(widget)
        , m_widget(widget)
        , m_onClick(std::move(onClick))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget || event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_widget->rect().contains(mouse->position().toPoint()))
            return false;
        m_onClick();
        return true;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_onClick;
};

// Draws a highlighted frame round a list or code box that has the keyboard focus. The usual
// style marks a focused line box, button or check box, but a list without a current row or a
// code box shows nothing but a blinking cursor.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_Frame || !(option->state & State_HasFocus)
            || !qobject_cast<const QAbstractScrollArea*>(widget))
            return;
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
    }
};

// A list over one of the window's models; every row has the same height, so that a list of
// 100,000 games is laid out without measuring each one.
QListView* makeList(const char* name, QAbstractItemModel* model)
{
    auto* list = new QListView;
    list->setObjectName(QLatin1String(name));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(model);
    // Wide enough for a usual title, high enough for a handful of rows.
    const QFontMetrics metrics = list->fontMetrics();
    list->setMinimumSize(metrics.averageCharWidth() * 22, metrics.lineSpacing() * 8);
    return list;
}

// The width a line box needs to show `sample` whole, measured as Qt measures a line box.
int lineBoxWidthFor(const QLineEdit* box, const QString& sample)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QMargins margins = box->textMargins() + box->contentsMargins();
    // A line box keeps two pixels on either side of its text, and the cursor needs one more.
    const int text = box->fontMetrics().horizontalAdvance(sample) + 2 * 2 + 1 + margins.left() + margins.right();
    return box->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, box->sizeHint().height()), box)
        .width();
}

} // namespace

QLineEdit* formZAMEditor::makeLineEdit(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    // Qt cuts a line box at 32,767 characters by default; a description or title of any length
    // that the file holds must survive an update unchanged.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->installEventFilter(this);
    return box;
}

QPlainTextEdit* formZAMEditor::makeCodeBox(const char* name)
{
    auto* box = new QPlainTextEdit;
    box->setObjectName(QLatin1String(name));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A whole code line and its scroll bar, and a few lines of codes.
    const QFontMetrics metrics(box->font());
    const int frame = 2 * box->frameWidth() + 2 * qCeil(box->document()->documentMargin());
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    box->setMinimumSize(metrics.horizontalAdvance(QStringLiteral("00000000 0000")) + frame + scrollBar + 2,
        metrics.lineSpacing() * 5 + frame);
    return box;
}

void formZAMEditor::buildWindow()
{
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    buildLists();
    buildCheatFields();

    lblCredits = new QLabel;
    lblCredits->setObjectName(QStringLiteral("lblCredits"));
    lblCredits->setToolTip(zam::links::webLink(u"lblCredits")->address);
    lblCredits->setCursor(Qt::PointingHandCursor);
    lblCredits->setContentsMargins(4, 0, 4, 0);
    new ClickWatch(lblCredits, [this] { lblCredits_Click(); });
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->addWidget(lblCredits, 1);

    auto* frames = new QHBoxLayout(central);
    frames->addWidget(frmGames, 3);
    frames->addWidget(frmCheats, 3);
    frames->addWidget(frmCheat, 4);

    // The keyboard walks the window as the eye reads it: the games, the cheats and their buttons,
    // then the fields of the cheat from top to bottom.
    QWidget* const tabOrder[] = { opGameList[0], opGameList[1], opGameList[2], opGameList[3], txtFind, btnFind,
        lstGames, lstCheats, btnAdd, btnUpdate, btnRemove, txtGameName, txtID, txtDescription, txtCodes, chkExtensions,
        txtExtensions, chkJoker, optJoker[0], optJoker[1], txtComments };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Typing at once searches the game list.
    txtFind->setFocus(Qt::OtherFocusReason);
    auto* focusStyle = new FocusFrameStyle;
    focusStyle->setParent(this);
    for (QWidget* box : std::initializer_list<QWidget*> { lstGames, lstCheats, txtCodes, txtExtensions })
        box->setStyle(focusStyle);

    // Room for long titles and codes at first start, but never larger than the screen.
    QSize size(1100, 700);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.9);
    resize(size.expandedTo(minimumSizeHint()));
}

void formZAMEditor::buildLists()
{
    frmGames = new QGroupBox(QStringLiteral("Game"));
    frmGames->setObjectName(QStringLiteral("frmGames"));
    m_regionGroup = new QButtonGroup(this);
    // Two rows of two options, and two rows of the cheats' buttons below, keep the window narrow
    // enough for a screen 1600 pixels wide at 200%.
    auto* regions = new QGridLayout;
    const QString regionCaptions[4]
        = { QStringLiteral("NTSC"), QStringLiteral("PAL"), QStringLiteral("JAP"), QStringLiteral("All") };
    for (int i = 0; i < 4; ++i) {
        opGameList[i] = new QRadioButton(regionCaptions[i]);
        opGameList[i]->setObjectName(QStringLiteral("opGameList%1").arg(i));
        m_regionGroup->addButton(opGameList[i], i);
        regions->addWidget(opGameList[i], i / 2, i % 2);
        connect(opGameList[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                opGameList_Click(i);
        });
    }
    regions->setColumnStretch(2, 1);
    // As in any group of options, only the checked one is a stop of the Tab key.
    connect(m_regionGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* button, bool on) {
        if (!on)
            return;
        for (QRadioButton* option : opGameList)
            option->setFocusPolicy(option == button ? Qt::StrongFocus : Qt::ClickFocus);
    });
    txtFind = makeLineEdit("txtFind");
    btnFind = new QPushButton(QStringLiteral("Fi&nd"));
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setAutoDefault(false);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(txtFind, 1);
    findRow->addWidget(btnFind);
    m_games = new zam::ui::GameListModel(m_document, this);
    m_ids = new zam::ui::GameIdModel(m_document, m_games, this);
    lstGames = makeList("lstGames", m_games);
    lstGames->installEventFilter(this);
    lstGames->viewport()->installEventFilter(this);
    lstIDs = makeList("lstIDs", m_ids);
    lstIDs->setParent(frmGames);
    lstIDs->hide();
    auto* gamesLayout = new QVBoxLayout(frmGames);
    gamesLayout->addLayout(regions);
    gamesLayout->addLayout(findRow);
    gamesLayout->addWidget(lstGames, 1);

    connect(btnFind, &QPushButton::clicked, this, &formZAMEditor::btnFind_Click);
    connect(txtFind, &QLineEdit::textChanged, this, &formZAMEditor::txtFind_Change);
    connect(lstGames->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_quietLists)
            lstGames_Click();
    });

    // Cheats
    frmCheats = new QGroupBox(QStringLiteral("Cheats"));
    frmCheats->setObjectName(QStringLiteral("frmCheats"));
    m_cheats = new zam::ui::CheatListModel(this);
    lstCheats = makeList("lstCheats", m_cheats);
    lstCheats->installEventFilter(this);
    btnAdd = new QPushButton(QStringLiteral("&Add"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnUpdate = new QPushButton(QStringLiteral("&Update"));
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnRemove = new QPushButton(QStringLiteral("&Remove"));
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    auto* buttons = new QGridLayout;
    for (QPushButton* button : { btnAdd, btnUpdate, btnRemove }) {
        button->setAutoDefault(false);
        button->setAutoFillBackground(true);
    }
    buttons->addWidget(btnAdd, 0, 0);
    buttons->addWidget(btnUpdate, 0, 1);
    buttons->addWidget(btnRemove, 1, 0, 1, 2);
    auto* cheatsLayout = new QVBoxLayout(frmCheats);
    cheatsLayout->addWidget(lstCheats, 1);
    cheatsLayout->addLayout(buttons);

    connect(lstCheats->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_quietLists)
            lstCheats_Click();
    });
    connect(btnAdd, &QPushButton::clicked, this, &formZAMEditor::btnAdd_Click);
    connect(btnUpdate, &QPushButton::clicked, this, &formZAMEditor::btnUpdate_Click);
    connect(btnRemove, &QPushButton::clicked, this, &formZAMEditor::btnRemove_Click);
}

void formZAMEditor::buildCheatFields()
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
    txtCodes->installEventFilter(this);
    txtExtensions = makeCodeBox("txtExtensions");
    txtExtensions->setToolTip(QStringLiteral("Use: ?000-000 for Range or $000 description"));
    chkExtensions = new QCheckBox(QStringLiteral("Only"));
    chkExtensions->setObjectName(QStringLiteral("chkExtensions"));
    chkJoker = new QCheckBox(QStringLiteral("Joker Command"));
    chkJoker->setObjectName(QStringLiteral("chkJoker"));
    m_jokerGroup = new QButtonGroup(this);
    const QString jokerCaptions[2] = { QStringLiteral("Normal"), QStringLiteral("Reversed") };
    for (int i = 0; i < 2; ++i) {
        optJoker[i] = new QRadioButton(jokerCaptions[i]);
        optJoker[i]->setObjectName(QStringLiteral("optJoker%1").arg(i));
        m_jokerGroup->addButton(optJoker[i], i);
    }

    auto label = [](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    // An id is ten characters; the box shows one whole with a little room to spare.
    txtID->setFixedWidth(lineBoxWidthFor(txtID, QStringLiteral("SLUS-00000W")));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(windowPicture(devicePixelRatioF()));
    Image1->setAlignment(Qt::AlignRight | Qt::AlignTop);

    auto* grid = new QGridLayout(frmCheat);
    grid->addWidget(label("lblGameName", QStringLiteral("Game:"), txtGameName), 0, 0);
    grid->addWidget(txtGameName, 0, 1, 1, 2);
    grid->addWidget(label("lblID", QStringLiteral("ID:"), txtID), 1, 0);
    grid->addWidget(txtID, 1, 1, Qt::AlignLeft);
    grid->addWidget(label("lblDescription", QStringLiteral("Description:"), txtDescription), 2, 0);
    grid->addWidget(txtDescription, 2, 1, 1, 2);
    grid->addWidget(Image1, 0, 3, 3, 1);
    grid->addWidget(label("lblCodes", QStringLiteral("Game Shark Codes"), txtCodes), 3, 0, 1, 2);
    grid->addWidget(label("lblExtensions", QStringLiteral("Code Extensions"), txtExtensions), 3, 2);
    grid->addWidget(chkExtensions, 3, 3, Qt::AlignRight);
    grid->addWidget(txtCodes, 4, 0, 1, 2);
    grid->addWidget(txtExtensions, 4, 2, 1, 2);
    auto* jokerRow = new QHBoxLayout;
    jokerRow->addWidget(chkJoker);
    jokerRow->addWidget(optJoker[0]);
    jokerRow->addWidget(optJoker[1]);
    jokerRow->addStretch();
    grid->addLayout(jokerRow, 5, 0, 1, 4);
    grid->addWidget(label("lblComments", QStringLiteral("Comments:"), txtComments), 6, 0);
    grid->addWidget(txtComments, 6, 1, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(chkExtensions, &QCheckBox::toggled, this, &formZAMEditor::chkExtensions_Click);
    connect(chkJoker, &QCheckBox::toggled, this, &formZAMEditor::chkJoker_Click);
    connect(txtCodes, &QPlainTextEdit::textChanged, this, &formZAMEditor::txtCodes_Change);
    connect(txtID, &QLineEdit::textChanged, this, &formZAMEditor::txtID_Change);
}

void formZAMEditor::buildMenus()
{
    auto addItem = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys = {}) {
        auto* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        return action;
    };
    auto addSeparator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QLatin1String(name)); };

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileOpen = addItem(mnuFile, "mnuFileOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = addItem(mnuFile, "mnuFileSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = addItem(mnuFile, "mnuFileSaveAs", QStringLiteral("Save &As..."));
    addSeparator(mnuFile, "mnuFileSep1");
    mnuFileImport
        = addItem(mnuFile, "mnuFileImport", QStringLiteral("&Import from HTML..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    addSeparator(mnuFile, "mnuFileSep2");
    mnuFileExit = addItem(mnuFile, "mnuFileExit", QStringLiteral("E&xit"));

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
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

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    // The captions and addresses of the help items live with the other web links.
    using Handler = void (formZAMEditor::*)();
    const std::pair<const char*, Handler> helpItems[] = {
        { "mnuHelpZAM", &formZAMEditor::mnuHelpZAM_Click },
        { "btnHelpGSCC", &formZAMEditor::btnHelpGSCC_Click },
        { "mnuGameBuster", &formZAMEditor::mnuGameBuster_Click },
        { "mnuHelpSep0", nullptr },
        { "mnuHelpVGS", &formZAMEditor::mnuHelpVGS_Click },
        { "mnuHelpBleem", &formZAMEditor::mnuHelpBleem_Click },
        { "mnuHelpSep1", nullptr },
        { "mnuHelpAbout", &formZAMEditor::mnuHelpAbout_Click },
    };
    for (const auto& [name, handler] : helpItems) {
        if (!handler) {
            addSeparator(mnuHelp, name);
            continue;
        }
        const QString caption = zam::links::webLink(QString::fromLatin1(name))->caption;
        connect(addItem(mnuHelp, name, caption), &QAction::triggered, this, handler);
    }

    connect(mnuFileOpen, &QAction::triggered, this, &formZAMEditor::mnuFileOpen_Click);
    connect(mnuFileSave, &QAction::triggered, this, &formZAMEditor::mnuFileSave_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &formZAMEditor::mnuFileSaveAs_Click);
    connect(mnuFileExit, &QAction::triggered, this, &formZAMEditor::mnuFileExit_Click);
    connect(mnuEditDelete, &QAction::triggered, this, &formZAMEditor::mnuEditDelete_Click);
    connect(mnuGameInfo, &QAction::triggered, this, &formZAMEditor::mnuGameInfo_Click);
    connect(mnuEditReviews, &QAction::triggered, this, &formZAMEditor::mnuEditReviews_Click);
    connect(mnuEditFavorite, &QAction::triggered, this, &formZAMEditor::mnuEditFavorite_Click);
    connect(mnuEditSwitch, &QAction::triggered, this, &formZAMEditor::mnuEditSwitch_Click);
    connect(mnuFileImport, &QAction::triggered, this, &formZAMEditor::mnuFileImport_Click);
    connect(mnuEditFind, &QAction::triggered, this, &formZAMEditor::mnuEditFind_Click);
    connect(mnuEditFindNext, &QAction::triggered, this, &formZAMEditor::mnuEditFindNext_Click);
    installKeyPreview();
    buildExchangeMenus();
}

// ---------------------------------------------------------------------------------------------
