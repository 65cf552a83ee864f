// The main window of the cheat database editor.
#include "formZAMEditor.h"

#include "Text1252.h"
#include "browse/GameList.h"
#include "edit/CheatRecord.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

using zam::fromBytes;
using zam::toBytes;

namespace {

const QString kDatabaseFilter = QStringLiteral("[zam] Database File (*.inf)|*.inf|All files (*.*)|*.*");
const QString kCredits = QStringLiteral("Cheat database editor for [zam] - edit with care, save often");

// Repaints of the status label during long scans: often enough to show progress, rarely enough
// that listing 100,000 games is not slowed down by painting.
constexpr qint64 kProgressIntervalMs = 50;

// Shows the busy pointer for the life of the object.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Writes progress texts into the status label at most every kProgressIntervalMs.
class Progress {
public:
    explicit Progress(QLabel* label)
        : m_label(label)
    {
    }

    template <typename MakeText> void step(MakeText makeText)
    {
        if (m_timer.isValid() && m_timer.elapsed() < kProgressIntervalMs)
            return;
        m_timer.start();
        m_label->setText(makeText());
        m_label->repaint();
    }

private:
    QLabel* m_label;
    QElapsedTimer m_timer;
};

// "a|b|c|d" pairs as Qt's ";;"-separated name filters ("a (b)" keeps its pattern in the name).
QStringList nameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                + QLatin1Char(')');
        out << name;
    }
    return out;
}

// Shows a file dialog modally (Qt's own, the same on every platform); answers the chosen path with
// the platform's separators, or an empty string on cancel.
QString runFileDialog(QFileDialog& dialog, const QString& filter, QFileDialog::AcceptMode mode)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setNameFilters(nameFilters(filter));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst().trimmed());
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QColor editableColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}
QColor lockedColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

// The box's text with its lines joined by CR LF. toPlainText() would fold a no-break space into a
// blank, so the raw text is read and only the block separators become line ends.
QString rawText(const QPlainTextEdit* box)
{
    return box->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// A lone CR or LF inside a line is shown as its control picture: the box would start a new line at
// it, and Update would then write a line end that the record never held.
constexpr QChar kCrPicture(0x240D);
constexpr QChar kLfPicture(0x240A);

std::string plainText(const QPlainTextEdit* box)
{
    QString text = rawText(box).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toBytes(text.replace(kCrPicture, QLatin1Char('\r')).replace(kLfPicture, QLatin1Char('\n')));
}

void setPlainText(QPlainTextEdit* box, const std::string& bytes)
{
    QStringList lines = fromBytes(bytes).split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line.replace(QLatin1Char('\r'), kCrPicture).replace(QLatin1Char('\n'), kLfPicture);
    const QString text = lines.join(QLatin1Char('\n'));
    if (rawText(box) != text)
        box->setPlainText(text);
}

void setLineText(QLineEdit* box, const std::string& bytes)
{
    const QString text = fromBytes(bytes);
    if (box->text() != text)
        box->setText(text);
}

QString disclaimerText()
{
    return QStringList {
        QStringLiteral("VERY IMPORTANT: (Please read)"),
        QStringLiteral("This program is intended only for users"),
        QStringLiteral("who know how the Game Shark codes work,"),
        QStringLiteral("any change that you make to the [zam] Database"),
        QStringLiteral("is your own responsibility and it could crash [zam]."),
        QString(),
        QStringLiteral("If [zam] crashes after changing the cheat database,"),
        QStringLiteral("please contact me not the [zam]-Team."),
    }
        .join(QStringLiteral("\r\n"));
}

// The per-user store of the disclaimer flag: the application's own settings.
std::unique_ptr<QSettings> userSettings()
{
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("zam");
    QString application = QCoreApplication::applicationName();
    if (application.isEmpty())
        application = QStringLiteral("zam-editor");
    return std::make_unique<QSettings>(QSettings::UserScope, organization, application);
}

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

} // namespace

QString formZAMEditor::caption()
{
    return QStringLiteral("[zam] Cheat Database Editor 1.1 - By the codelist editors");
}

formZAMEditor::formZAMEditor(const QString& appDir, QWidget* parent)
    : QMainWindow(parent)
    , m_appDir(appDir)
{
    setObjectName(QStringLiteral("formZAMEditor"));
    setWindowTitle(caption());
    buildWindow();
    buildMenus();
    ClearCheatFields(false);
}

formZAMEditor::~formZAMEditor() = default;

// ---------------------------------------------------------------------------------------------
// Layout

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

    // Games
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
    lstGames = new QListWidget;
    lstGames->setObjectName(QStringLiteral("lstGames"));
    lstGames->setUniformItemSizes(true);
    lstGames->installEventFilter(this);
    lstGames->viewport()->installEventFilter(this);
    lstIDs = new QListWidget(frmGames);
    lstIDs->setObjectName(QStringLiteral("lstIDs"));
    lstIDs->setUniformItemSizes(true);
    lstIDs->hide();
    auto* gamesLayout = new QVBoxLayout(frmGames);
    gamesLayout->addLayout(regions);
    gamesLayout->addLayout(findRow);
    gamesLayout->addWidget(lstGames, 1);

    connect(btnFind, &QPushButton::clicked, this, &formZAMEditor::btnFind_Click);
    connect(txtFind, &QLineEdit::textChanged, this, &formZAMEditor::txtFind_Change);
    connect(lstGames, &QListWidget::currentRowChanged, this, &formZAMEditor::lstGames_Click);

    // Cheats
    frmCheats = new QGroupBox(QStringLiteral("Cheats"));
    frmCheats->setObjectName(QStringLiteral("frmCheats"));
    lstCheats = new QListWidget;
    lstCheats->setObjectName(QStringLiteral("lstCheats"));
    lstCheats->setUniformItemSizes(true);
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

    connect(lstCheats, &QListWidget::currentRowChanged, this, &formZAMEditor::lstCheats_Click);
    connect(btnAdd, &QPushButton::clicked, this, &formZAMEditor::btnAdd_Click);
    connect(btnUpdate, &QPushButton::clicked, this, &formZAMEditor::btnUpdate_Click);
    connect(btnRemove, &QPushButton::clicked, this, &formZAMEditor::btnRemove_Click);

    // One cheat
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

    // Status line
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(padPicture());
    lblCredits = new QLabel(kCredits);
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
    connect(mnuGameInfo, &QAction::triggered, this, [this] {
        if (lstGames->currentRow() < 0) {
            showInfo(QStringLiteral("Select a game."));
            return;
        }
        // The title is percent-encoded, so that "&" or "#" in it cannot change the query.
        const QByteArray title = QUrl::toPercentEncoding(lstGames->currentItem()->text());
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://search.example.org/?MT=") + QString::fromLatin1(title)));
    });
    connect(mnuEditReviews, &QAction::triggered, this,
        [] { QDesktopServices::openUrl(QUrl(QStringLiteral("https://reviews.example.org/psx/"))); });
    // Commands whose work is not built yet stay visible but cannot be chosen.
    for (QAction* later : { mnuFileImport, mnuEditFind, mnuEditFindNext, mnuEditFavorite, mnuEditSwitch })
        later->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Messages and the status label

void formZAMEditor::showInfo(const QString& text)
{
    QMessageBox box(QMessageBox::Information, caption(), text, QMessageBox::Ok, this);
    box.exec();
}

void formZAMEditor::showCritical(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption(), text, QMessageBox::Ok, this);
    box.exec();
}

int formZAMEditor::askQuestion(const QString& text)
{
    QMessageBox box(
        QMessageBox::Question, caption(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec();
}

void formZAMEditor::showStatus(const QString& text)
{
    lblCredits->setText(text);
    lblCredits->repaint();
}

void formZAMEditor::showCredits()
{
    lblCredits->setText(kCredits);
}

// ---------------------------------------------------------------------------------------------
// Start-up and loading

void formZAMEditor::Form_Load()
{
    auto settings = userSettings();
    const QString key = QStringLiteral("Settings/Disclaimer");
    if (settings->value(key, true).toBool()) {
        showInfo(disclaimerText());
        settings->setValue(key, false);
        settings->sync();
    }
    showCredits();
    QString path = AddBackslash(m_appDir) + fromBytes(zam::format::kDatabaseFileName);
    LoadDatabase(path);
}

bool formZAMEditor::FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

QString formZAMEditor::AddBackslash(const QString& path)
{
    const QChar separator = QDir::separator();
    if (path.endsWith(separator) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + separator;
}

QString formZAMEditor::OpenDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir)
{
    QFileDialog dialog(Form1, Title, InitDir);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, Filter, QFileDialog::AcceptOpen);
}

bool formZAMEditor::LoadDatabase(QString& path)
{
    show();
    QCoreApplication::processEvents();
    if (!FileExists(path))
        path = OpenDialog(this, kDatabaseFilter, QStringLiteral("Open Cheat Database"), AddBackslash(m_appDir));
    if (!FileExists(path))
        return false;

    showStatus(QStringLiteral("Reading database, please wait..."));
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        // The text and the path must keep describing the same file.
        showCredits();
        return false;
    }
    zam::replaceText(m_db, std::string(bytes.constData(), std::size_t(bytes.size())));
    m_currentPath = path;

    {
        const QSignalBlocker block(opGameList[3]);
        m_regionGroup->setExclusive(false);
        opGameList[3]->setChecked(false);
        m_regionGroup->setExclusive(true);
    }
    opGameList[3]->setChecked(true);
    showCredits();
    return true;
}

// The question before the open database is replaced or the window closes: Yes saves (and goes on
// only when the save succeeded), No discards, Cancel keeps everything.
bool formZAMEditor::askToSaveChanges()
{
    if (!m_db.modified)
        return true;
    switch (askQuestion(QStringLiteral("Do you want to save the changes?"))) {
    case QMessageBox::Yes:
        return SaveDatabase(m_currentPath);
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void formZAMEditor::mnuFileOpen_Click()
{
    if (!askToSaveChanges())
        return;
    QString path;
    // A successful load starts the new file without unsaved changes.
    if (LoadDatabase(path))
        m_db.modified = false;
}

// ---------------------------------------------------------------------------------------------
// Game list

void formZAMEditor::Redraw(QWidget* Obj, bool enabled)
{
    Obj->setUpdatesEnabled(enabled);
}

void formZAMEditor::setListIndex(QListWidget* list, int index)
{
    if (index < -1 || index >= list->count())
        return;
    if (index < 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
    } else {
        list->setCurrentRow(index);
    }
}

void formZAMEditor::ListGames(const std::string& filter)
{
    BusyCursor busy;
    StoreGameBlock();
    {
        const QSignalBlocker blockGames(lstGames);
        const QSignalBlocker blockCheats(lstCheats);
        lstGames->clear();
        lstIDs->clear();
        lstCheats->clear();
    }
    m_db.workingCopy.clear();
    Redraw(lstGames, false);
    ClearCheatFields(false);

    Progress progress(lblCredits);
    const zam::GameListing listing = zam::listGames(m_db.text, filter,
        [&](std::size_t seen) { progress.step([seen] { return QStringLiteral("Reading game %1").arg(seen); }); });
    QStringList titles;
    QStringList ids;
    titles.reserve(qsizetype(listing.titles.size()));
    ids.reserve(qsizetype(listing.ids.size()));
    for (std::size_t i = 0; i < listing.titles.size(); ++i) {
        titles << fromBytes(listing.titles[i]);
        ids << fromBytes(listing.ids[i]);
    }
    {
        const QSignalBlocker blockGames(lstGames);
        lstGames->addItems(titles);
        lstIDs->addItems(ids);
        // Set through the view, so that focusing the list later does not make the first game current.
        lstGames->setCurrentIndex(QModelIndex());
    }
    lstGames->setToolTip(fromBytes(zam::gamesListedTooltip(listing.titles.size(), listing.seen)));
    Redraw(lstGames, true);
    showCredits();
}

void formZAMEditor::opGameList_Click(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    ListGames(std::string(zam::kRegionFilters[Index]));
}

void formZAMEditor::btnFind_Click()
{
    m_regionGroup->setExclusive(false);
    for (QRadioButton* option : opGameList)
        option->setChecked(false);
    m_regionGroup->setExclusive(true);
    ListGames(toBytes(txtFind->text()));
}

void formZAMEditor::txtFind_Change()
{
    // The first title from the top that begins with the typed text, in any letter case.
    const QString typed = txtFind->text();
    int found = -1;
    for (int i = 0; i < lstGames->count(); ++i) {
        if (lstGames->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
            found = i;
            break;
        }
    }
    setListIndex(lstGames, found);
    setColour(txtFind, QPalette::Text, lstGames->currentRow() < 0 ? QColor(255, 0, 0) : QColor(0, 0, 255));
}

void formZAMEditor::txtFind_KeyDown(int KeyCode)
{
    switch (KeyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnFind_Click();
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        setListIndex(lstGames, lstGames->currentRow() + 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        setListIndex(lstGames, lstGames->currentRow() - 1);
        break;
    default:
        break;
    }
}

void formZAMEditor::lstGames_Click()
{
    ClearCheatFields(false);
    if (lstGames->currentRow() < 0)
        return;
    const std::string key = GetGameKey();
    ShowGameFields(key);
    ListCheats(key);
}

void formZAMEditor::lstGames_KeyDown(int KeyCode)
{
    if (KeyCode == Qt::Key_Delete)
        mnuEditDelete_Click();
}

void formZAMEditor::lstGames_MouseDown(const QPoint& pos)
{
    // The selection stays: the menu acts on the game that is already selected.
    mnuEdit->popup(lstGames->viewport()->mapToGlobal(pos));
}

bool formZAMEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtFind || watched == txtGameName || watched == txtID || watched == txtDescription
            || watched == txtComments)
            static_cast<QLineEdit*>(watched)->selectAll();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == lstGames->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            lstGames_MouseDown(mouse->position().toPoint());
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == txtFind) {
        txtFind_KeyDown(key->key());
        return false;
    }
    if (watched == lstGames) {
        lstGames_KeyDown(key->key());
        return false;
    }
    if (watched == lstCheats) {
        lstCheats_KeyDown(key->key());
        return false;
    }
    if (watched == txtCodes || watched == txtID) {
        const QString text = key->text();
        if (text.size() != 1)
            return false;
        char16_t c = text.front().unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        const bool passes
            = watched == txtID || c == u'?' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || c <= 32;
        if (!passes)
            return true;
        if (c != text.front().unicode()) {
            const QString upper(QChar { c });
            if (watched == txtID)
                txtID->insert(upper);
            else
                txtCodes->insertPlainText(upper);
            return true;
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Cheat list and the working copy

void formZAMEditor::StoreGameBlock()
{
    if (m_db.currentKey.empty() || !m_db.modified || m_db.workingCopy.empty())
        return;
    BusyCursor busy;
    showStatus(QStringLiteral("Updating game ") + fromBytes(m_db.currentKey));
    zam::storeGameBlock(m_db);
    showCredits();
}

void formZAMEditor::ListCheats(const std::string& key)
{
    StoreGameBlock();
    if (!zam::takeGameBlock(m_db, key)) {
        lstCheats->setToolTip(QString());
        ClearCheatFields(false);
        return;
    }
    fillCheatList(true);
}

void formZAMEditor::RefreshCheatList()
{
    fillCheatList(false);
}

// Lists the records of the working copy; a fresh selection reads "&" records as "Reading codes ".
void formZAMEditor::fillCheatList(bool selecting)
{
    BusyCursor busy;
    const QSignalBlocker block(lstCheats);
    lstCheats->clear();
    Redraw(lstCheats, false);
    Progress progress(lblCredits);
    const auto entries = zam::listCheats(m_db.workingCopy, [&](std::size_t count, const zam::CheatEntry& entry) {
        progress.step([&] {
            const bool codes = selecting && entry.extensionList;
            return (codes ? QStringLiteral("Reading codes %1") : QStringLiteral("Reading cheat %1")).arg(count);
        });
    });
    QStringList descriptions;
    descriptions.reserve(qsizetype(entries.size()));
    for (const auto& entry : entries)
        descriptions << fromBytes(entry.description);
    lstCheats->addItems(descriptions);
    // Set through the view, so that focusing the list later does not show the first cheat.
    lstCheats->setCurrentIndex(QModelIndex());
    Redraw(lstCheats, true);
    lstCheats->setToolTip(fromBytes(zam::cheatsListedTooltip(entries.size())));
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// Cheat decoding

void formZAMEditor::setEditable(QWidget* box, bool enabled)
{
    box->setEnabled(enabled);
    setColour(box, QPalette::Base, enabled ? editableColour() : lockedColour());
}

void formZAMEditor::setJokerOptions(bool checked0, bool checked1)
{
    m_jokerGroup->setExclusive(false);
    optJoker[0]->setChecked(checked0);
    optJoker[1]->setChecked(checked1);
    m_jokerGroup->setExclusive(true);
}

void formZAMEditor::ClearCheatFields(bool enable)
{
    txtGameName->setEnabled(false);
    txtID->setEnabled(false);
    chkExtensions->setChecked(false);
    for (QWidget* control : std::initializer_list<QWidget*> {
             chkExtensions, txtDescription, txtComments, txtCodes, txtExtensions, chkJoker })
        control->setEnabled(enable);
    txtGameName->clear();
    txtID->clear();
    txtDescription->clear();
    txtComments->clear();
    txtCodes->clear();
    txtExtensions->clear();
    {
        // The handler runs below in any case; one run is enough.
        const QSignalBlocker block(chkJoker);
        chkJoker->setChecked(false);
    }
    chkJoker_Click();
    for (QWidget* box : std::initializer_list<QWidget*> { txtDescription, txtComments, txtCodes, txtExtensions }) {
        setColour(box, QPalette::Base, enable ? editableColour() : lockedColour());
    }
    for (QWidget* box : std::initializer_list<QWidget*> { txtGameName, txtID }) {
        setColour(box, QPalette::Base, lockedColour());
    }
    btnUpdate->setEnabled(enable);
    btnAdd->setText(QStringLiteral("&Add"));
    setColour(btnAdd, QPalette::Button, lockedColour());
    btnRemove->setEnabled(true);
    showCredits();
}

void formZAMEditor::ShowGameFields(const std::string& key)
{
    const std::size_t hash = key.find(zam::format::kHeader);
    if (hash == std::string::npos) {
        setLineText(txtGameName, key);
        return;
    }
    setLineText(txtGameName, key.substr(0, hash));
    setLineText(txtID, key.substr(hash + 1));
}

std::string formZAMEditor::GetGameKey() const
{
    const int row = lstGames->currentRow();
    const QListWidgetItem* title = row >= 0 ? lstGames->item(row) : nullptr;
    const QListWidgetItem* id = row >= 0 ? lstIDs->item(row) : nullptr;
    return zam::makeGameKey(title ? toBytes(title->text()) : std::string(), id ? toBytes(id->text()) : std::string());
}

void formZAMEditor::ShowCheat(const std::string& key, const std::string& description)
{
    const zam::DecodedCheat cheat = zam::decodeCheat(m_db.workingCopy, key, description);
    if (!cheat.gameFound) {
        ClearCheatFields(false);
        return;
    }
    BusyCursor busy;
    showStatus(QStringLiteral("Reading cheat ") + fromBytes(description));
    ClearCheatFields(true);
    setLineText(txtGameName, cheat.title);
    setLineText(txtID, cheat.id);
    setLineText(txtDescription, cheat.description);
    if (cheat.extensionsOnly)
        chkExtensions->setChecked(true);
    if (cheat.joker) {
        chkJoker->setChecked(true);
        setJokerOptions(!cheat.reversed, cheat.reversed);
    }
    setLineText(txtComments, cheat.comment);
    setPlainText(txtExtensions, cheat.extensions);
    setPlainText(txtCodes, cheat.codes);
    showCredits();
}

void formZAMEditor::lstCheats_Click()
{
    ClearCheatFields(false);
    if (lstGames->currentRow() >= 0 && lstCheats->currentRow() >= 0)
        ShowCheat(GetGameKey(), toBytes(lstCheats->currentItem()->text()));
}

void formZAMEditor::lstCheats_KeyDown(int KeyCode)
{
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

// ---------------------------------------------------------------------------------------------
// Extension and joker controls

void formZAMEditor::chkExtensions_Click()
{
    chkJoker->setChecked(false);
    if (chkExtensions->isChecked()) {
        chkJoker->setEnabled(false);
        setEditable(txtCodes, false);
        // Clearing an empty box would still raise a change and lock the extension box of a list.
        if (!txtCodes->toPlainText().isEmpty())
            txtCodes->clear();
        setEditable(txtComments, false);
    } else {
        chkJoker->setEnabled(true);
        setEditable(txtCodes, true);
        setEditable(txtComments, true);
    }
}

void formZAMEditor::chkJoker_Click()
{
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
        setJokerOptions(false, false);
        optJoker[0]->setEnabled(false);
        optJoker[1]->setEnabled(false);
    }
}

void formZAMEditor::txtCodes_Change()
{
    if (txtCodes->toPlainText().contains(QLatin1Char('?')) && !chkJoker->isChecked())
        setEditable(txtExtensions, txtCodes->isEnabled());
    else
        setEditable(txtExtensions, false);
}

void formZAMEditor::txtID_Change()
{
    const QString upper = txtID->text().toUpper();
    if (upper == txtID->text())
        return;
    const int cursor = txtID->cursorPosition();
    txtID->setText(upper);
    txtID->setCursorPosition(cursor);
}

// ---------------------------------------------------------------------------------------------
// Validation

zam::EntryFields formZAMEditor::readEntry() const
{
    zam::EntryFields entry;
    entry.title = toBytes(txtGameName->text());
    entry.id = toBytes(txtID->text());
    entry.description = toBytes(txtDescription->text());
    entry.comment = toBytes(txtComments->text());
    entry.codes = plainText(txtCodes);
    entry.extensions = plainText(txtExtensions);
    entry.codesEnabled = txtCodes->isEnabled();
    entry.extensionsOnly = chkExtensions->isChecked();
    entry.joker = chkJoker->isChecked();
    return entry;
}

bool formZAMEditor::ValidateEntry()
{
    const zam::EntryValidation result = zam::validateEntry(readEntry());
    setLineText(txtGameName, result.fields.title);
    setLineText(txtID, result.fields.id);
    setLineText(txtDescription, result.fields.description);
    setLineText(txtComments, result.fields.comment);
    if (result.valid)
        return true;

    showInfo(fromBytes(result.message));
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
    if (focus && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Writing cheats

std::size_t formZAMEditor::RemoveCheatText(const std::string& key, const std::string& description)
{
    if (zam::findGame(m_db.workingCopy, key) == zam::npos) {
        ClearCheatFields(false);
        return zam::npos;
    }
    BusyCursor busy;
    showStatus(m_statusPrefix + fromBytes(description));
    const zam::Removal removal = zam::removeCheatText(m_db.workingCopy, key, description);
    m_db.modified = true;
    showCredits();
    return removal.position;
}

void formZAMEditor::WriteCheat(std::string key, std::string oldDescription, std::string title, std::string id,
    std::string description, std::string comment, std::string codes, std::string extensions, bool joker)
{
    if (key.size() <= 1 || oldDescription.empty())
        return;
    // The kind is read before the listing and the removal below clear the controls.
    const bool fromFields = title.empty();
    zam::RecordKind kind = zam::RecordKind::Plain;
    if (fromFields) {
        kind = zam::recordKindFor(joker, optJoker[0]->isChecked(), chkExtensions->isChecked());
        title = std::string(zam::trimBlanks(toBytes(txtGameName->text())));
        id = std::string(zam::trimBlanks(zam::toUpperAscii(toBytes(txtID->text()))));
        description = std::string(zam::trimBlanks(toBytes(txtDescription->text())));
        comment = std::string(zam::trimBlanks(toBytes(txtComments->text())));
        codes = zam::formatCodes(plainText(txtCodes) + "\r\n");
        extensions = zam::formatExtensions(plainText(txtExtensions) + "\r\n");
    }

    // Only the working copy's own game may receive the entry; another game is listed first.
    if (key != m_db.currentKey || m_db.workingCopy.empty())
        ListCheats(key);

    m_statusPrefix = QStringLiteral("Adding cheat ");
    const std::size_t removedAt = RemoveCheatText(key, oldDescription);

    BusyCursor busy;
    showStatus(QStringLiteral("Adding cheat ") + fromBytes(oldDescription));
    const std::string record = zam::composeRecord(kind, description, comment, codes, extensions);
    const zam::Placement placement = zam::placeRecord(m_db.workingCopy, key, removedAt, record);
    m_db.modified = true;
    if (placement == zam::Placement::NewGame) {
        lstGames->addItem(fromBytes(title));
        lstIDs->addItem(fromBytes(id));
        // Listing the first game stores the new block into the text, even when it was selected.
        {
            const QSignalBlocker block(lstGames);
            lstGames->setCurrentRow(0);
        }
        lstGames_Click();
        lstGames->setToolTip(
            fromBytes(zam::gamesListedTooltip(std::size_t(lstGames->count()), std::size_t(lstGames->count()))));
    }
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// Edit commands

void formZAMEditor::btnAdd_Click()
{
    if (btnAdd->text() != QStringLiteral("&Save")) {
        ClearCheatFields(true);
        setEditable(txtGameName, true);
        setEditable(txtID, true);
        btnUpdate->setEnabled(false);
        btnAdd->setText(QStringLiteral("&Save"));
        setColour(btnAdd, QPalette::Button, QColor(0, 255, 0));
        btnRemove->setEnabled(false);
        ShowGameFields(GetGameKey());
        txtGameName->setFocus(Qt::OtherFocusReason);
        lblCredits->setText(QStringLiteral("Adding new cheat"));
        return;
    }
    if (!ValidateEntry())
        return;
    const std::string key = zam::makeGameKey(toBytes(txtGameName->text()), toBytes(txtID->text()));
    WriteCheat(key, toBytes(txtDescription->text()), {}, {}, {}, {}, {}, {}, chkJoker->isChecked());
    RefreshCheatList();
}

void formZAMEditor::btnUpdate_Click()
{
    if (lstGames->currentRow() < 0 || lstCheats->currentRow() < 0)
        return;
    if (!ValidateEntry())
        return;
    WriteCheat(GetGameKey(), toBytes(lstCheats->currentItem()->text()), {}, {}, {}, {}, {}, {}, chkJoker->isChecked());
    RefreshCheatList();
}

void formZAMEditor::btnRemove_Click()
{
    if (lstGames->currentRow() >= 0 && lstCheats->currentRow() >= 0) {
        const QString kind
            = chkExtensions->isChecked() ? QStringLiteral("list of code extensions") : QStringLiteral("cheat");
        if (askQuestion(QStringLiteral("Do you want to remove the selected ") + kind + QLatin1Char('?'))
            == QMessageBox::Yes) {
            m_statusPrefix = QStringLiteral("Removing ") + kind + QLatin1Char(' ');
            RemoveCheatText(GetGameKey(), toBytes(lstCheats->currentItem()->text()));
            RefreshCheatList();
        }
    }
    ClearCheatFields(false);
}

void formZAMEditor::mnuEditDelete_Click()
{
    if (lstGames->currentRow() < 0) {
        showInfo(QStringLiteral("Select a game."));
        return;
    }
    const std::string key = GetGameKey();
    if (askQuestion(QStringLiteral("Do you want to delete '") + fromBytes(key) + QStringLiteral("'?"))
        == QMessageBox::Yes)
        DeleteGame(key);
}

void formZAMEditor::DeleteGame(const std::string& key)
{
    // Edits of the working copy go back first, so that the bounds below are those of the text.
    StoreGameBlock();
    const auto block = zam::findGameBlock(m_db.text, key);
    if (!block)
        return;
    BusyCursor busy;
    showStatus(QStringLiteral("Removing game ") + lstGames->currentItem()->text());
    m_db.text.erase(block->begin, block->size());
    {
        const QSignalBlocker blockCheats(lstCheats);
        lstCheats->clear();
    }
    lstCheats->setToolTip(QString());
    m_db.workingCopy.clear();
    const int row = lstGames->currentRow();
    {
        const QSignalBlocker blockGames(lstGames);
        delete lstGames->takeItem(row);
        delete lstIDs->takeItem(row);
        lstGames->setCurrentRow(-1);
        lstGames->clearSelection();
    }
    ClearCheatFields(false);
    m_db.modified = true;
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// Saving

QString formZAMEditor::SaveDialog(
    QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir, const QString& DefaultFilename)
{
    // Asks before a file is created, as well as before one is overwritten.
    class SaveFileDialog : public QFileDialog {
    public:
        using QFileDialog::QFileDialog;

    protected:
        void accept() override
        {
            const QStringList files = selectedFiles();
            if (!files.isEmpty() && !QFileInfo(files.constFirst()).isDir() && !QFileInfo::exists(files.constFirst())) {
                QMessageBox box(QMessageBox::Question, windowTitle(),
                    QDir::toNativeSeparators(files.constFirst())
                        + QStringLiteral("\r\nThis file does not exist.\r\nDo you want to create it?"),
                    QMessageBox::Yes | QMessageBox::No, this);
                if (box.exec() != QMessageBox::Yes)
                    return;
            }
            QFileDialog::accept();
        }
    };

    SaveFileDialog dialog(Form1, Title, InitDir);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!DefaultFilename.isEmpty())
        dialog.selectFile(DefaultFilename);
    return runFileDialog(dialog, Filter, QFileDialog::AcceptSave);
}

bool formZAMEditor::writeBytes(QSaveFile& file, const std::string& bytes)
{
    return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool formZAMEditor::SaveDatabase(QString& path)
{
    StoreGameBlock();
    if (!FileExists(path)) {
        const QString defaultName = m_currentPath.isEmpty()
            ? AddBackslash(m_appDir) + fromBytes(zam::format::kDatabaseFileName)
            : m_currentPath;
        path = SaveDialog(
            this, kDatabaseFilter, QStringLiteral("Save Cheat Database"), AddBackslash(m_appDir), defaultName);
    }
    if (path.isEmpty())
        return false;

    zam::ensureEndLine(m_db.text);

    // The new text goes to a temporary file beside the old one and replaces it in one rename, so
    // that a failed write never leaves the old file damaged.
    const QFileInfo target(path);
    if (target.isDir()) {
        showCritical(QStringLiteral("Cannot replace ") + path);
        return false;
    }
    showStatus(QStringLiteral("Saving database, please wait..."));
    QSaveFile file(target.exists() ? target.canonicalFilePath() : path);
    if (!file.open(QIODevice::WriteOnly)) {
        showCredits();
        showCritical(
            target.exists() ? QStringLiteral("Cannot replace ") + path : path + QStringLiteral(" couldn't be saved."));
        return false;
    }
    const bool written = writeBytes(file, m_db.text) && file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        file.cancelWriting();
        file.commit();
        showCredits();
        showCritical(path + QStringLiteral(" couldn't be saved."));
        return false;
    }
    if (!file.commit()) {
        showCredits();
        showCritical(QStringLiteral("Cannot replace ") + path);
        return false;
    }
    showCredits();
    m_db.modified = false;
    m_currentPath = path;
    return true;
}

void formZAMEditor::mnuFileSave_Click()
{
    if (!m_currentPath.isEmpty())
        SaveDatabase(m_currentPath);
    else
        mnuFileSaveAs_Click();
}

void formZAMEditor::mnuFileSaveAs_Click()
{
    QString path;
    SaveDatabase(path);
}

void formZAMEditor::Form_Unload(int& Cancel)
{
    Cancel = askToSaveChanges() ? 0 : 1;
}

void formZAMEditor::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void formZAMEditor::mnuFileExit_Click()
{
    close();
}
