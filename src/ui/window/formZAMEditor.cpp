// The main window: builds its parts and wires them together, and holds the commands that concern
// the whole window. Loading, saving, the undo steps and the recovery offer are in
// formZAMEditorDocument.cpp; the imports and the export in formZAMEditorExchange.cpp.
#include "formZAMEditor.h"

#include "dialogs/MessageBoxes.h"
#include "docks/CheckDock.h"
#include "docks/SearchAllDock.h"
#include "files/FavoritesFile.h"
#include "files/Links.h"
#include "models/CheatListModel.h"
#include "models/GameListModel.h"
#include "panels/CheatEditor.h"
#include "panels/GameBrowser.h"
#include "session/DatabaseFiles.h"
#include "session/EditCommands.h"
#include "store/DatabaseText.h"
#include "store/Favorites.h"
#include "store/Format.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"
#include "window/MainMenus.h"
#include "window/StatusLine.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>

#include <iterator>
#include <utility>

using zam::fromBytes;

namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");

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

// The per-user store of the disclaimer flag and the window's place: the application's own settings.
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

// The shift state of a key press: 1 Shift, 2 Ctrl, 4 Alt, added together.
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? kShiftMask : 0) | (modifiers & Qt::ControlModifier ? kCtrlMask : 0)
        | (modifiers & Qt::AltModifier ? kAltMask : 0);
}

enum class SearchKey { None, Find, FindNext };

SearchKey searchKey(int keyCode, int shift)
{
    if (keyCode == Qt::Key_F3)
        return SearchKey::FindNext;
    // Ctrl+Shift+F and the like are left to the focused control.
    if (keyCode == Qt::Key_F && shift == kCtrlMask)
        return SearchKey::Find;
    return SearchKey::None;
}

void openLinkOf(QStringView objectName)
{
    zam::links::openWebLink(zam::links::webLinkUrl(objectName));
}

} // namespace

QString formZAMEditor::caption()
{
    return QStringLiteral("[zam] Cheat Database Editor " ZAM_VERSION " - By the codelist editors");
}

formZAMEditor::formZAMEditor(const QString& appDir, QWidget* parent)
    : QMainWindow(parent)
    , m_appDir(appDir)
{
    setObjectName(QStringLiteral("formZAMEditor"));
    setWindowTitle(caption());
    m_status = std::make_unique<zam::ui::StatusLine>(statusBar());
    m_messages = std::make_unique<zam::ui::MessageBoxes>(this, caption());
    m_session = new zam::ui::DatabaseSession(this);
    m_menus = std::make_unique<zam::ui::MainMenus>(menuBar(), m_session->undoStack());
    buildWindow();
    buildDocks();
    connectMenus();
    buildSession();
    updateWindowTitle();
}

formZAMEditor::formZAMEditor(const zam::ui::ApplicationDirectory& appDir, QWidget* parent)
    : formZAMEditor(appDir.path, parent)
{
    m_appDirNotice = appDir.notice;
}

formZAMEditor::~formZAMEditor()
{
    // The session is a child, deleted after the parts of the window that listen to it are gone.
    disconnect(m_session, nullptr, this, nullptr);
}

void formZAMEditor::setDatabasePath(const QString& path)
{
    m_startPath = path;
}

// ---------------------------------------------------------------------------------------------
// Building and wiring

void formZAMEditor::buildWindow()
{
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    m_browser = new zam::ui::GameBrowser(m_session->document(), *m_status);
    m_cheatEditor = std::make_unique<zam::ui::CheatEditor>(
        m_session->document(), *m_status, *m_messages, [this] { return m_browser->GetGameKey(); });
    auto* frames = new QHBoxLayout(central);
    frames->addWidget(m_browser, 3);
    frames->addWidget(m_cheatEditor->cheatsFrame(), 3);
    frames->addWidget(m_cheatEditor->fieldsFrame(), 4);

    connect(m_browser, &zam::ui::GameBrowser::gameChosen, this, &formZAMEditor::lstGames_Click);
    connect(m_browser, &zam::ui::GameBrowser::gamesListed, m_cheatEditor.get(), [this] {
        m_cheatEditor->clearCheatList();
        m_cheatEditor->ClearCheatFields(false);
    });
    connect(m_browser, &zam::ui::GameBrowser::deleteRequested, this, &formZAMEditor::mnuEditDelete_Click);
    connect(m_browser, &zam::ui::GameBrowser::menuRequested, this,
        [this](const QPoint& pos) { m_menus->mnuEdit->popup(pos); });
    connect(m_cheatEditor.get(), &zam::ui::CheatEditor::addRequested, this,
        [this](const zam::ComposedEntry& entry) { WriteCheat(entry.key, entry.description, entry); });
    connect(m_cheatEditor.get(), &zam::ui::CheatEditor::updateRequested, this, &formZAMEditor::UpdateCheat);
    // The fix writes as Update does; its own step, begun first, names the undo step.
    connect(m_cheatEditor.get(), &zam::ui::CheatEditor::fixRequested, this,
        [this](const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry) {
            const zam::ui::DatabaseSession::EditStep step(
                *m_session, zam::ui::editStepName(zam::ui::EditKind::Fix, zam::ui::shownText(entry.description)), key);
            UpdateCheat(key, oldDescription, entry);
        });
    connect(m_cheatEditor.get(), &zam::ui::CheatEditor::removeRequested, this, &formZAMEditor::RemoveCheatText);
    connect(m_cheatEditor.get(), &zam::ui::CheatEditor::cheatWritten, this,
        [this](const std::string& key, const std::string& description) {
            selectEdited(key, description);
            if (m_browser->currentRow() >= 0)
                m_browser->scrollToRow(m_browser->currentRow());
            m_cheatEditor->selectCheat(description, true);
        });

    // The keyboard walks the window as the eye reads it: the games, the cheats and their buttons,
    // then the fields of the cheat from top to bottom.
    std::vector<QWidget*> tabOrder = m_browser->tabOrder();
    for (QWidget* control : m_cheatEditor->tabOrder())
        tabOrder.push_back(control);
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    m_browser->focusFind();
    // The search keys reach the window before the control that has the focus, wherever that is.
    qApp->installEventFilter(this);

    // Room for long titles and codes at first start, but never larger than the screen.
    QSize size(1100, 700);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.9);
    resize(size.expandedTo(minimumSizeHint()));
}

void formZAMEditor::buildDocks()
{
    m_checkDock = new zam::ui::CheckDock(m_session->document(), this);
    m_searchDock = new zam::ui::SearchAllDock(m_session->document(), this);
    for (QDockWidget* dock : { static_cast<QDockWidget*>(m_checkDock), static_cast<QDockWidget*>(m_searchDock) }) {
        addDockWidget(Qt::BottomDockWidgetArea, dock);
        dock->hide();
    }
    // Tabs of one area: side by side, the panel opened second would get a sliver of the window's
    // width, and one above the other would squeeze the code box and its reading to a few lines.
    // Their tab bar takes no focus (see eventFilter).
    tabifyDockWidget(m_checkDock, m_searchDock);
    connect(m_checkDock, &zam::ui::CheckDock::targetActivated, this, &formZAMEditor::selectGameAndCheat);
    connect(m_searchDock, &zam::ui::SearchAllDock::targetActivated, this, &formZAMEditor::selectGameAndCheat);
    // What the docks found was found in the text as it was.
    using zam::ui::DatabaseSession;
    connect(m_session, &DatabaseSession::loaded, m_searchDock, &zam::ui::SearchAllDock::documentChanged);
    connect(m_session, &DatabaseSession::textChanged, m_searchDock, &zam::ui::SearchAllDock::documentChanged);
    connect(m_session, &DatabaseSession::loaded, m_checkDock, &zam::ui::CheckDock::documentChanged);
    connect(m_session, &DatabaseSession::textChanged, m_checkDock, &zam::ui::CheckDock::documentChanged);
}

void formZAMEditor::connectMenus()
{
    const zam::ui::MainMenus& menus = *m_menus;
    using Handler = void (formZAMEditor::*)();
    const std::pair<QAction*, Handler> commands[] = {
        { menus.mnuFileOpen, &formZAMEditor::mnuFileOpen_Click },
        { menus.mnuFileSave, &formZAMEditor::mnuFileSave_Click },
        { menus.mnuFileSaveAs, &formZAMEditor::mnuFileSaveAs_Click },
        { menus.mnuFileImport, &formZAMEditor::mnuFileImport_Click },
        { menus.mnuFileImportCheats, &formZAMEditor::mnuFileImportCheats_Click },
        { menus.mnuFileImportFolder, &formZAMEditor::mnuFileImportFolder_Click },
        { menus.mnuFileExport, &formZAMEditor::mnuFileExport_Click },
        { menus.mnuFileMerge, &formZAMEditor::mnuFileMerge_Click },
        { menus.mnuFileExit, &formZAMEditor::mnuFileExit_Click },
        { menus.mnuGameInfo, &formZAMEditor::mnuGameInfo_Click },
        { menus.mnuEditReviews, &formZAMEditor::mnuEditReviews_Click },
        { menus.mnuEditFind, &formZAMEditor::mnuEditFind_Click },
        { menus.mnuEditFindNext, &formZAMEditor::mnuEditFindNext_Click },
        { menus.mnuEditDelete, &formZAMEditor::mnuEditDelete_Click },
        { menus.mnuEditFavorite, &formZAMEditor::mnuEditFavorite_Click },
        { menus.mnuEditSwitch, &formZAMEditor::mnuEditSwitch_Click },
        { menus.mnuHelpZAM, &formZAMEditor::mnuHelpZAM_Click },
        { menus.btnHelpGSCC, &formZAMEditor::btnHelpGSCC_Click },
        { menus.mnuGameBuster, &formZAMEditor::mnuGameBuster_Click },
        { menus.mnuHelpVGS, &formZAMEditor::mnuHelpVGS_Click },
        { menus.mnuHelpBleem, &formZAMEditor::mnuHelpBleem_Click },
        { menus.mnuHelpAbout, &formZAMEditor::mnuHelpAbout_Click },
    };
    for (const auto& [action, handler] : commands)
        connect(action, &QAction::triggered, this, handler);
    connect(menus.mnuEditCheck, &QAction::triggered, m_checkDock, &zam::ui::CheckDock::checkDatabase);
    connect(menus.mnuEditSearchAll, &QAction::triggered, m_searchDock, &zam::ui::SearchAllDock::showSearch);
}

void formZAMEditor::showStatus(const QString& text)
{
    m_status->showStatus(text);
}

void formZAMEditor::showCredits()
{
    m_status->showCredits();
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

void formZAMEditor::Form_Load()
{
    auto settings = userSettings();
    const QByteArray geometry = settings->value(kGeometryKey).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QString key = QStringLiteral("Settings/Disclaimer");
    if (settings->value(key, true).toBool()) {
        m_messages->showInfo(disclaimerText());
        settings->setValue(key, false);
        settings->sync();
    }
    showCredits();
    QString path
        = m_startPath.isEmpty() ? AddBackslash(m_appDir) + fromBytes(zam::format::kDatabaseFileName) : m_startPath;
    LoadDatabase(path);
    // After the load, which puts the credits back into the status line.
    if (!m_appDirNotice.isEmpty())
        showStatus(std::exchange(m_appDirNotice, QString()));
    m_files->offerOtherRecoveries([this] { return askToSaveChanges(); });
}

bool formZAMEditor::FileExists(const QString& path)
{
    return zam::ui::DatabaseFile::exists(path);
}

QString formZAMEditor::AddBackslash(const QString& path)
{
    const QChar separator = QDir::separator();
    if (path.endsWith(separator) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + separator;
}

void formZAMEditor::mnuFileOpen_Click()
{
    if (!askToSaveChanges())
        return;
    QString path;
    LoadDatabase(path);
}

void formZAMEditor::mnuFileSave_Click()
{
    if (!currentPath().isEmpty())
        saveToCurrentPath();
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
    if (cancel) {
        event->ignore();
        return;
    }
    m_session->discardRecovery();
    userSettings()->setValue(kGeometryKey, saveGeometry());
    event->accept();
}

void formZAMEditor::mnuFileExit_Click()
{
    close();
}

// ---------------------------------------------------------------------------------------------
// The title: the open file and the unsaved mark

// The session tells when the file's name or the unsaved state changes (see buildSession).
void formZAMEditor::updateWindowTitle()
{
    QString title = caption();
    if (!currentPath().isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(currentPath()).fileName();
    title += QStringLiteral("[*]");
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(m_session->isModified());
}

// ---------------------------------------------------------------------------------------------
// Games and cheats across the panels

void formZAMEditor::lstGames_Click()
{
    m_cheatEditor->showGame(m_browser->GetGameKey());
}

void formZAMEditor::mnuGameInfo_Click()
{
    if (m_browser->currentRow() < 0) {
        m_messages->showInfo(QStringLiteral("Select a game."));
        return;
    }
    zam::links::openWebLink(zam::links::gameInfoUrl(m_browser->currentIndex().data().toString()));
}

void formZAMEditor::mnuEditDelete_Click()
{
    if (m_browser->currentRow() < 0) {
        m_messages->showInfo(QStringLiteral("Select a game."));
        return;
    }
    const std::string key = m_browser->GetGameKey();
    if (m_messages->askQuestion(
            QStringLiteral("Do you want to delete '") + zam::ui::shownText(key) + QStringLiteral("'?"))
        == QMessageBox::Yes)
        DeleteGame(key);
}

// Selects the game in the browser (listing every game first when the filter hides it) and then
// the cheat, through the lists, so that the usual click handlers fill the fields.
bool formZAMEditor::selectGameAndCheat(const std::string& key, const std::string& description)
{
    const zam::GameRef game = doc().findGame(key);
    if (!game.valid())
        return false;
    if (m_browser->rowOf(game) < 0)
        m_browser->listAll(true);
    const int gameRow = m_browser->rowOf(game);
    if (gameRow < 0)
        return false;
    m_browser->setCurrentRow(gameRow, false);
    m_browser->scrollToRow(gameRow);
    if (description.empty())
        return true;
    return m_cheatEditor->selectCheat(description, true);
}

void formZAMEditor::mnuEditFind_Click()
{
    m_cheatEditor->findCheat();
}

void formZAMEditor::mnuEditFindNext_Click()
{
    m_cheatEditor->findNextCheat();
}

void formZAMEditor::Form_KeyDown(int KeyCode, int Shift)
{
    switch (searchKey(KeyCode, Shift)) {
    case SearchKey::FindNext:
        mnuEditFindNext_Click();
        break;
    case SearchKey::Find:
        mnuEditFind_Click();
        break;
    case SearchKey::None:
        break;
    }
}

// The window sees the search keys before the control that has the focus, wherever that is; every
// other key goes on to the control. Qt first offers a key to the focused control as a shortcut
// override and fires a menu shortcut only when nobody claims it: the keys of the search are claimed
// here, so that their menu shortcuts (shown in the menu) never run the same command a second time.
bool formZAMEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The window keeps the tab bar of the docks' tabs even while both docks are closed, off the
    // window but visible to Tab: it would be a stop the eye cannot see. The Edit menu's commands
    // bring either dock to the front.
    if (event->type() == QEvent::ChildPolished && watched == this) {
        if (auto* tabs = qobject_cast<QTabBar*>(static_cast<QChildEvent*>(event)->child()))
            tabs->setFocusPolicy(Qt::NoFocus);
        return false;
    }
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int shift = shiftState(key->modifiers());
    if (searchKey(key->key(), shift) == SearchKey::None)
        return false;
    if (event->type() == QEvent::KeyPress)
        Form_KeyDown(key->key(), shift);
    event->accept();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Favourites

QString formZAMEditor::favoritesPath() const
{
    return AddBackslash(m_appDir) + fromBytes(zam::format::kFavoritesFileName);
}

void formZAMEditor::mnuEditFavorite_Click()
{
    // The working copy holds the selected game's block with its unsaved edits; without a
    // selection it is empty and nothing is written.
    const std::filesystem::path favorites = zam::ui::filePath(favoritesPath());
    std::error_code error;
    const zam::FavoritesAdd added = zam::addToFavorites(favorites, doc().workingCopy(), error);
    if (added == zam::FavoritesAdd::Failed)
        m_messages->showCritical(zam::ui::favoritesAddFailureText(favorites, error));
    else if (added != zam::FavoritesAdd::NothingToAdd)
        showStatus(zam::ui::favoritesAddedText(
            zam::ui::shownText(zam::splitGameKey(doc().currentKey()).title), added == zam::FavoritesAdd::MovedToFront));
}

void formZAMEditor::mnuEditSwitch_Click()
{
    if (currentPath().isEmpty())
        return;
    // Checked before the save below, so that a switch that cannot happen leaves both the files and
    // the unsaved edits as they are.
    const zam::FavoritesSwitch check
        = zam::checkSwitchWithFavorites(zam::ui::filePath(currentPath()), zam::ui::filePath(favoritesPath()));
    if (!check.exchanged()) {
        m_messages->showCritical(zam::ui::favoritesSwitchFailureText(check));
        return;
    }
    // The reload below would drop unsaved edits, so a save that did not happen ends the switch.
    if (m_session->isModified() && !saveToCurrentPath())
        return;
    QString path = currentPath();
    const zam::FavoritesSwitch result
        = zam::switchWithFavorites(zam::ui::filePath(path), zam::ui::filePath(favoritesPath()));
    if (!result.exchanged()) {
        m_messages->showCritical(zam::ui::favoritesSwitchFailureText(result));
        return;
    }
    // The exchange is the editor's own doing: the file now at the current path is not an outside
    // change, even before the reload below reads it.
    m_session->fileStamp() = zam::FileStamp::take(path);
    if (LoadDatabase(path))
        showStatus(zam::ui::favoritesSwitchedText(path, favoritesPath(), doc().gameCount()));
}

// ---------------------------------------------------------------------------------------------
// Web pages

void formZAMEditor::mnuHelpZAM_Click()
{
    openLinkOf(u"mnuHelpZAM");
}

void formZAMEditor::btnHelpGSCC_Click()
{
    openLinkOf(u"btnHelpGSCC");
}

void formZAMEditor::mnuGameBuster_Click()
{
    openLinkOf(u"mnuGameBuster");
}

void formZAMEditor::mnuHelpVGS_Click()
{
    openLinkOf(u"mnuHelpVGS");
}

void formZAMEditor::mnuHelpBleem_Click()
{
    openLinkOf(u"mnuHelpBleem");
}

void formZAMEditor::mnuHelpAbout_Click()
{
    openLinkOf(u"mnuHelpAbout");
}

void formZAMEditor::mnuEditReviews_Click()
{
    openLinkOf(u"mnuEditReviews");
}
