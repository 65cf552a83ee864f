// The layout of the main window and its menus, built in code: every control and menu item gets
// the objectName that the rest of the editor and its tests know it by.
#include "formZAMEditor.h"

#include "CheatListModel.h"
#include "GameListModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

namespace {

// A small picture for the corner of the window: a controller pad drawn in code.
QPixmap padPicture()
{
    QPixmap pixmap(96, 56);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x5a, 0x5f, 0x6e));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 10, 88, 36), 16, 16);
    painter.setBrush(QColor(0xe8, 0xe8, 0xe8));
    painter.drawRect(QRectF(18, 24, 14, 4));
    painter.drawRect(QRectF(23, 19, 4, 14));
    const QColor buttons[4]
        = { QColor(0x2e, 0xcc, 0x71), QColor(0xe7, 0x4c, 0x3c), QColor(0x34, 0x98, 0xdb), QColor(0xf1, 0xc4, 0x0f) };
    const QPointF at[4] = { { 70, 20 }, { 78, 28 }, { 70, 36 }, { 62, 28 } };
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(buttons[i]);
        painter.drawEllipse(at[i], 3.5, 3.5);
    }
    return pixmap;
}

// A list over one of the window's models; every row has the same height, so that a list of
// 100,000 games is laid out without measuring each one.
QListView* makeList(const char* name, QAbstractItemModel* model)
{
    auto* list = new QListView;
    list->setObjectName(QLatin1String(name));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(model);
    return list;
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
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    box->setFont(mono);
    return box;
}

void formZAMEditor::buildWindow()
{
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    buildLists();
    buildCheatFields();

    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(padPicture());
    lblCredits = new QLabel;
    lblCredits->setObjectName(QStringLiteral("lblCredits"));
    lblCredits->setToolTip(QStringLiteral("https://codelist-editor.example.org/"));

    auto* frames = new QHBoxLayout;
    frames->addWidget(frmGames, 3);
    frames->addWidget(frmCheats, 3);
    frames->addWidget(frmCheat, 4);
    auto* status = new QHBoxLayout;
    status->addWidget(Image1);
    status->addWidget(lblCredits, 1);
    auto* root = new QVBoxLayout(central);
    root->addLayout(frames, 1);
    root->addLayout(status);
    resize(1000, 620);
}

void formZAMEditor::buildLists()
{
    frmGames = new QGroupBox(QStringLiteral("Game"));
    frmGames->setObjectName(QStringLiteral("frmGames"));
    m_regionGroup = new QButtonGroup(this);
    auto* regions = new QHBoxLayout;
    const QString regionCaptions[4]
        = { QStringLiteral("NTSC"), QStringLiteral("PAL"), QStringLiteral("JAP"), QStringLiteral("All") };
    for (int i = 0; i < 4; ++i) {
        opGameList[i] = new QRadioButton(regionCaptions[i]);
        opGameList[i]->setObjectName(QStringLiteral("opGameList%1").arg(i));
        m_regionGroup->addButton(opGameList[i], i);
        regions->addWidget(opGameList[i]);
        connect(opGameList[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                opGameList_Click(i);
        });
    }
    regions->addStretch();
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
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { btnAdd, btnUpdate, btnRemove }) {
        button->setAutoDefault(false);
        button->setAutoFillBackground(true);
        buttons->addWidget(button);
    }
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
    auto* grid = new QGridLayout(frmCheat);
    grid->addWidget(label("lblGameName", QStringLiteral("Game:"), txtGameName), 0, 0);
    grid->addWidget(txtGameName, 0, 1, 1, 3);
    grid->addWidget(label("lblID", QStringLiteral("ID:"), txtID), 1, 0);
    grid->addWidget(txtID, 1, 1);
    grid->addWidget(label("lblDescription", QStringLiteral("Description:"), txtDescription), 2, 0);
    grid->addWidget(txtDescription, 2, 1, 1, 3);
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
    struct Link {
        const char* name;
        QString text;
        QString url;
    };
    const Link links[] = {
        { "mnuHelpZAM", QStringLiteral("[zam] Home Page"), QStringLiteral("https://zam.example.org/") },
        { "btnHelpGSCC", QStringLiteral("Game Shark Code Creator Club Home Page"),
            QStringLiteral("https://gscc.example.org/") },
        { "mnuGameBuster", QStringLiteral("GameBuster's Paradise"), QStringLiteral("https://gamebuster.example.org/") },
        { "mnuHelpSep0", {}, {} },
        { "mnuHelpVGS", QStringLiteral("Virtual Game Station Home Page"), QStringLiteral("https://vgs.example.org/") },
        { "mnuHelpBleem", QStringLiteral("Bleem! Home Page"), QStringLiteral("https://bleem.example.org/") },
        { "mnuHelpSep1", {}, {} },
        { "mnuHelpAbout", QStringLiteral("&About"), QStringLiteral("https://codelist-editor.example.org") },
    };
    for (const Link& link : links) {
        if (link.text.isEmpty()) {
            addSeparator(mnuHelp, link.name);
            continue;
        }
        const QUrl url(link.url);
        connect(addItem(mnuHelp, link.name, link.text), &QAction::triggered, this,
            [url] { QDesktopServices::openUrl(url); });
    }

    connect(mnuFileOpen, &QAction::triggered, this, &formZAMEditor::mnuFileOpen_Click);
    connect(mnuFileSave, &QAction::triggered, this, &formZAMEditor::mnuFileSave_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &formZAMEditor::mnuFileSaveAs_Click);
    connect(mnuFileExit, &QAction::triggered, this, &formZAMEditor::mnuFileExit_Click);
    connect(mnuEditDelete, &QAction::triggered, this, &formZAMEditor::mnuEditDelete_Click);
    connect(mnuGameInfo, &QAction::triggered, this, &formZAMEditor::mnuGameInfo_Click);
    connect(mnuEditReviews, &QAction::triggered, this,
        [] { QDesktopServices::openUrl(QUrl(QStringLiteral("https://reviews.example.org/psx/"))); });
    connect(mnuFileImport, &QAction::triggered, this, &formZAMEditor::mnuFileImport_Click);
    connect(mnuEditFind, &QAction::triggered, this, &formZAMEditor::mnuEditFind_Click);
    connect(mnuEditFindNext, &QAction::triggered, this, &formZAMEditor::mnuEditFindNext_Click);
    installKeyPreview();
    buildExchangeMenus();
    // Commands whose work is not built yet stay visible but cannot be chosen.
    for (QAction* later : { mnuEditFavorite, mnuEditSwitch })
        later->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
