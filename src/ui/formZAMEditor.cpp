// The handlers of the main window: each reads the controls, asks the document and shows the
// answer. The layout is in formZAMEditorLayout.cpp.
#include "formZAMEditor.h"

#include "CheatListModel.h"
#include "EditCommands.h"
#include "FileDialogs.h"
#include "GameListModel.h"
#include "Links.h"
#include "Text1252.h"
#include "WidgetHelpers.h"
#include "browse/CheatList.h"
#include "browse/CheatSearch.h"
#include "browse/GameList.h"
#include "edit/CheatRecord.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QUndoStack>

#include <memory>
#include <utility>

using zam::fromBytes;
using zam::toBytes;
using zam::ui::BusyCursor;
using zam::ui::Progress;
using zam::ui::shownText;

namespace {

// The status line returns to this text after each read, save or edit step that showed progress in
// it.
const QString kCredits = QStringLiteral("Cheat database editor for [zam] - edit with care, save often");

// The lines are joined with CR LF; Form_Load shows the text only while the user's disclaimer flag
// is unset or true.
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
    // An application that set no names still gets a named settings store, so the disclaimer flag
    // and the window place persist.
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("zam");
    QString application = QCoreApplication::applicationName();
    if (application.isEmpty())
        application = QStringLiteral("zam-editor");
    return std::make_unique<QSettings>(QSettings::UserScope, organization, application);
}

// -1 stands for "no current row"; every handler below compares against it before reading a row.
int currentRow(const QAbstractItemView* list)
{
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Clears the current row and the selection of a list.
void clearCurrent(QAbstractItemView* list)
{
    // The Clear flag drops the marked rows together with the current index, so nothing stays
    // highlighted.
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

// Keeps the window's own changes of the lists' rows from running the click handlers.
class QuietLists {
public:
    // The previous value is kept, so a guard nested inside another restores true on the way out,
    // not false, and the outer guard still holds.
    explicit QuietLists(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~QuietLists() { m_flag = m_was; }
    QuietLists(const QuietLists&) = delete;
    QuietLists& operator=(const QuietLists&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

// Used as the window title and as the title of every message box below.
QString formZAMEditor::caption()
{
    return QStringLiteral("[zam] Cheat Database Editor 1.1 - By the codelist editors");
}

// The build steps create the controls that ClearCheatFields writes to; buildEntryKeys comes after
// buildWindow because it walks the children of the cheat frame.
formZAMEditor::formZAMEditor(const QString& appDir, QWidget* parent)
    : QMainWindow(parent)
    , m_appDir(appDir)
{
    setObjectName(QStringLiteral("formZAMEditor"));
    setWindowTitle(caption());
    buildWindow();
    buildMenus();
    buildSafety();
    buildCheckDocks();
    buildEntryKeys();
    ClearCheatFields(false);
    followDocumentState();
}

formZAMEditor::formZAMEditor(const zam::ui::ApplicationDirectory& appDir, QWidget* parent)
    : formZAMEditor(appDir.path, parent)
{
    // Kept until Form_Load has loaded the database, because loading resets the status line.
    m_appDirNotice = appDir.notice;
}

formZAMEditor::~formZAMEditor()
{
    // The undo stack is a child, deleted after the members are gone; it clears itself on the way
    // out, and the window must not hear of that.
    disconnect(m_undo, nullptr, this, nullptr);
}

void formZAMEditor::setDatabasePath(const QString& path)
{
    // Only recorded: Form_Load opens this path instead of the default database in the application
    // folder.
    m_startPath = path;
}

// ---------------------------------------------------------------------------------------------
// Messages and the status label

void formZAMEditor::showInfo(const QString& text)
{
    // Edits not yet in the recovery copy are written before the modal box blocks the window.
    m_recovery->flush();
    QMessageBox box(QMessageBox::Information, caption(), text, QMessageBox::Ok, this);
    box.exec();
}

void formZAMEditor::showCritical(const QString& text)
{
    m_recovery->flush();
    QMessageBox box(QMessageBox::Critical, caption(), text, QMessageBox::Ok, this);
    box.exec();
}

int formZAMEditor::askQuestion(const QString& text)
{
    m_recovery->flush();
    QMessageBox box(
        QMessageBox::Question, caption(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // Cancel as the default means Enter keeps everything, which askToSaveChanges treats as "do not
    // go on".
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec();
}

void formZAMEditor::showStatus(const QString& text)
{
    zam::ui::showStatus(lblCredits, text);
}

void formZAMEditor::showCredits()
{
    lblCredits->setText(kCredits);
}

// ---------------------------------------------------------------------------------------------
// Start-up and loading

void formZAMEditor::Form_Load()
{
    // The flag is written false and synced at once, so the disclaimer is shown a single time per
    // user even if the program later crashes.
    auto settings = userSettings();
    restoreWindowPlace(*settings);
    const QString key = QStringLiteral("Settings/Disclaimer");
    if (settings->value(key, true).toBool()) {
        showInfo(disclaimerText());
        settings->setValue(key, false);
        settings->sync();
    }
    showCredits();
    // Without a start path the database file name in the application folder is tried.
    QString path
        = m_startPath.isEmpty() ? AddBackslash(m_appDir) + fromBytes(zam::format::kDatabaseFileName) : m_startPath;
    loadAtStart(path);
    // After the load, which puts the credits back into the status line.
    if (!m_appDirNotice.isEmpty())
        showStatus(std::exchange(m_appDirNotice, QString()));
}

bool formZAMEditor::FileExists(const QString& path)
{
    return zam::ui::DatabaseFile::exists(path);
}

QString formZAMEditor::AddBackslash(const QString& path)
{
    // Either separator counts as a trailing one: "C:\zam" becomes "C:\zam\", while "dir/" stays as
    // it is.
    const QChar separator = QDir::separator();
    if (path.endsWith(separator) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + separator;
}

QString formZAMEditor::OpenDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir)
{
    // The recovery copy is brought up to date before the dialog blocks the window.
    m_recovery->flush();
    return zam::ui::openFileDialog(Form1, Filter, Title, InitDir);
}

QString formZAMEditor::dialogFolder() const
{
    // With a database open, dialogs start in its folder, in native separators and with a trailing
    // separator.
    if (m_currentPath.isEmpty())
        return AddBackslash(m_appDir);
    return AddBackslash(QDir::toNativeSeparators(QFileInfo(m_currentPath).absolutePath()));
}

bool formZAMEditor::LoadDatabase(QString& path)
{
    // The window is shown and painted before the read, so the open dialog and any message have a
    // visible parent.
    show();
    QCoreApplication::processEvents();
    // A folder or a pipe is not taken for a missing file: it is refused with the reason below.
    const auto worthReading
        = [](const QString& file) { return FileExists(file) || zam::ui::DatabaseFile::isNotAFile(file); };
    // A missing path opens the dialog; a cancelled dialog answers an empty path, which the second
    // check refuses.
    if (!worthReading(path))
        path = OpenDialog(this, zam::ui::kDatabaseFilter, QStringLiteral("Open Cheat Database"), dialogFolder());
    if (!worthReading(path))
        return false;

    showStatus(QStringLiteral("Reading database, please wait..."));
    // An absent byte buffer means the file could not be read; read.reason then says why.
    zam::ui::DatabaseFile::ReadResult read = zam::ui::DatabaseFile::read(path);
    if (!read.bytes) {
        // The text and the path must keep describing the same file.
        showCredits();
        showCritical(zam::ui::DatabaseFile::readFailureText(QDir::toNativeSeparators(path), read.reason));
        return false;
    }
    std::string& bytes = *read.bytes;
    // The stamp is taken from the bytes as read, before acceptDatabaseText gets them.
    const zam::FileStamp stamp = zam::FileStamp::ofContent(path, bytes);
    // An empty answer means the text was refused; otherwise the value tells databaseShown whether
    // the text was converted.
    const std::optional<bool> converted = acceptDatabaseText(path, bytes);
    if (!converted) {
        showCredits();
        return false;
    }
    // The bytes are moved into the document; showDatabase also resets the lists, the undo steps
    // and the recovery copy.
    showDatabase(std::move(bytes), path);
    databaseShown(stamp, *converted);
    return true;
}

void formZAMEditor::showDatabase(std::string bytes, const QString& path)
{
    // The undo steps and the recovery copy belong to the text that goes: once another text is
    // loaded, the copy could only offer edits back that the user dropped.
    m_undo->clear();
    // The copy of the text that is being replaced, named by its old path.
    discardRecovery(m_currentPath);
    {
        // The listed games point into the old text: they go before it does.
        const QuietLists quiet(m_quietLists);
        m_games->setGames({});
        m_cheats->setCheats({});
    }
    // The path is set only after the load, so it always names the text in the document.
    m_document.load(std::move(bytes));
    m_currentPath = path;

    {
        // The fourth region option is unchecked silently, with exclusivity off because an
        // exclusive group cannot uncheck its checked button.
        const QSignalBlocker block(opGameList[3]);
        m_regionGroup->setExclusive(false);
        opGameList[3]->setChecked(false);
        m_regionGroup->setExclusive(true);
    }
    // Unblocked, this check is always a change of state, so the games are listed again even when
    // that option was already checked.
    opGameList[3]->setChecked(true);
    showCredits();
}

// The question before the open database is replaced or the window closes: Yes saves (and goes on
// only when the save succeeded), No discards, Cancel keeps everything.
bool formZAMEditor::askToSaveChanges()
{
    // An unmodified document is replaced or closed without a question.
    if (!m_document.modified())
        return true;
    switch (askQuestion(QStringLiteral("Do you want to save the changes?"))) {
    case QMessageBox::Yes:
        // SaveDatabase may open a save dialog when the current file is missing; a failed or
        // cancelled save stops the caller.
        return SaveDatabase(m_currentPath);
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void formZAMEditor::mnuFileOpen_Click()
{
    // Cancel or a failed save keeps the open database; the empty path then makes LoadDatabase open
    // the dialog.
    if (!askToSaveChanges())
        return;
    QString path;
    LoadDatabase(path);
}

// ---------------------------------------------------------------------------------------------
// Game list

void formZAMEditor::Redraw(QWidget* Obj, bool enabled)
{
    // Turned off while a list is refilled and on again afterwards, so the list is painted once.
    Obj->setUpdatesEnabled(enabled);
}

void formZAMEditor::setListIndex(QAbstractItemView* list, int index)
{
    // -1 clears the current row and anything outside -1 to rowCount - 1 is ignored: Up on row 0
    // clears the row, Up with no row or Down on the last row does nothing.
    if (index < -1 || index >= list->model()->rowCount())
        return;
    if (index < 0)
        clearCurrent(list);
    else
        list->setCurrentIndex(list->model()->index(index, 0));
}

void formZAMEditor::setGamesTooltip(std::size_t listed, std::size_t seen)
{
    lstGames->setToolTip(fromBytes(zam::gamesListedTooltip(listed, seen)));
}

void formZAMEditor::ListGames(const std::string& filter)
{
    // The cursor shows work and the status label shows progress while the document goes through
    // its games.
    BusyCursor busy;
    Redraw(lstGames, false);
    Progress progress(lblCredits);
    zam::GameRefListing listing = m_document.listGames(filter,
        [&](std::size_t seen) { progress.step([seen] { return QStringLiteral("Reading game %1").arg(seen); }); });
    const std::size_t listed = listing.games.size();
    {
        const QuietLists quiet(m_quietLists);
        // The lists are replaced quietly; with no game selected the cheat list is emptied as well.
        m_games->setGames(std::move(listing.games));
        m_cheats->setCheats({});
    }
    // Set through the views, so that focusing a list later does not make its first row current.
    lstGames->setCurrentIndex(QModelIndex());
    lstCheats->setCurrentIndex(QModelIndex());
    // No game is current any more, so the cheat fields are cleared and locked.
    ClearCheatFields(false);
    setGamesTooltip(listed, listing.seen);
    Redraw(lstGames, true);
    showCredits();
}

void formZAMEditor::opGameList_Click(int Index)
{
    // Only the four region options map to kRegionFilters; any other index is ignored.
    if (Index < 0 || Index > 3)
        return;
    ListGames(std::string(zam::kRegionFilters[Index]));
}

void formZAMEditor::btnFind_Click()
{
    // Exclusivity is dropped so that every option can be unchecked: a search result belongs to
    // none of the regions.
    m_regionGroup->setExclusive(false);
    for (QRadioButton* option : opGameList)
        option->setChecked(false);
    m_regionGroup->setExclusive(true);
    ListGames(toBytes(txtFind->text()));
}

void formZAMEditor::txtFind_Change()
{
    // The first game whose title starts with the typed text becomes current; the text turns red
    // when none matches and blue when one does, adjusted to stay readable on the box's background.
    setListIndex(lstGames, m_games->findTitlePrefix(txtFind->text()));
    const QColor meaning = currentRow(lstGames) < 0 ? QColor(255, 0, 0) : QColor(0, 0, 255);
    zam::ui::setColour(
        txtFind, QPalette::Text, zam::ui::readableAgainst(meaning, txtFind->palette().color(QPalette::Base)));
}

void formZAMEditor::txtFind_KeyDown(int KeyCode)
{
    // Page keys move a single row, as the arrow keys do; the key still reaches the box afterwards.
    switch (KeyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnFind_Click();
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        setListIndex(lstGames, currentRow(lstGames) + 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        setListIndex(lstGames, currentRow(lstGames) - 1);
        break;
    default:
        break;
    }
}

void formZAMEditor::lstGames_Click()
{
    // The fields are cleared first, so a click that leaves no current row also leaves empty,
    // locked fields.
    ClearCheatFields(false);
    if (currentRow(lstGames) < 0)
        return;
    // The key of the current game is read once and used for both the game fields and its cheats.
    const std::string key = GetGameKey();
    ShowGameFields(key);
    ListCheats(key);
}

void formZAMEditor::lstGames_KeyDown(int KeyCode)
{
    // The same deletion as the menu entry, with its question.
    if (KeyCode == Qt::Key_Delete)
        mnuEditDelete_Click();
}

void formZAMEditor::lstGames_MouseDown(const QPoint& pos)
{
    // The menu acts on the selected game, so the game under the pointer is selected first, as the
    // left button would: Delete Game must never take another game than the one pointed at. Below
    // the last row the selection stays, and the menu acts on the game that is marked.
    const QModelIndex pointed = lstGames->indexAt(pos);
    if (pointed.isValid() && pointed != lstGames->currentIndex())
        lstGames->setCurrentIndex(pointed);
    // The press position is in viewport coordinates, hence the mapping from the viewport.
    mnuEdit->popup(lstGames->viewport()->mapToGlobal(pos));
}

void formZAMEditor::mnuGameInfo_Click()
{
    // The link is built from the title shown in the current row.
    if (currentRow(lstGames) < 0) {
        showInfo(QStringLiteral("Select a game."));
        return;
    }
    zam::links::openWebLink(zam::links::gameInfoUrl(lstGames->currentIndex().data().toString()));
}

bool formZAMEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Entering one of the five line boxes selects its text; focus handling goes on as usual.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtFind || watched == txtGameName || watched == txtID || watched == txtDescription
            || watched == txtComments)
            static_cast<QLineEdit*>(watched)->selectAll();
        return false;
    }
    // A right press on the game list is consumed, so the list does not handle it as well after the
    // menu opens.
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
    // Esc in any cheat field while adding (the button reads &Save) leaves the adding state, and
    // the key goes no further.
    if (key->key() == Qt::Key_Escape && watched->isWidgetType()
        && frmCheat->isAncestorOf(static_cast<QWidget*>(watched)) && btnAdd->text() == QStringLiteral("&Save")) {
        cheatFields_Escape();
        return true;
    }
    // The handlers below only react; returning false lets the widget itself still receive the key.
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
        // The id box takes capitals only; the code box also only code characters and blanks.
        const QString text = key->text();
        // Only keys that produce a single character are filtered; arrows and shortcuts pass
        // untouched.
        if (text.size() != 1)
            return false;
        const char16_t typed = text.front().unicode();
        // Lower-case ASCII letters become capitals by subtracting 32: 'a' (97) becomes 'A' (65).
        const char16_t c = typed >= u'a' && typed <= u'z' ? char16_t(typed - 32) : typed;
        // The id box takes every character; the code box takes control characters, blanks and
        // ASCII code characters, and any other key is swallowed.
        const bool passes = watched == txtID || c <= 32 || (c < 128 && zam::format::isCodeCharacter(char(c)));
        if (!passes)
            return true;
        // A changed letter is inserted in capitals by hand and the original key is dropped; an
        // unchanged character is typed as usual.
        if (c != typed) {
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
// Cheat list

void formZAMEditor::ListCheats(const std::string& key)
{
    // When the game cannot be selected, its list has nothing to show: the tooltip and the fields
    // are cleared.
    if (!m_document.selectGame(key)) {
        lstCheats->setToolTip(QString());
        ClearCheatFields(false);
        return;
    }
    fillCheatList(true);
}

void formZAMEditor::RefreshCheatList()
{
    // Not a fresh selection, so the progress always reads "Reading cheat".
    fillCheatList(false);
}

// Lists the records of the working copy; a fresh selection reads "&" records as "Reading codes ".
void formZAMEditor::fillCheatList(bool selecting)
{
    BusyCursor busy;
    Progress progress(lblCredits);
    std::vector<zam::CheatEntry> entries = m_document.listCheats([&](std::size_t count, const zam::CheatEntry& entry) {
        progress.step([&] {
            // "Reading codes" is shown only on a fresh selection and only for an entry that is an
            // extension list.
            const bool codes = selecting && entry.extensionList;
            return (codes ? QStringLiteral("Reading codes %1") : QStringLiteral("Reading cheat %1")).arg(count);
        });
    });
    const std::size_t count = entries.size();
    {
        const QuietLists quiet(m_quietLists);
        m_cheats->setCheats(std::move(entries));
    }
    // Set through the view, so that focusing the list later does not show the first cheat.
    lstCheats->setCurrentIndex(QModelIndex());
    // The tooltip counts the cheats that were listed.
    lstCheats->setToolTip(fromBytes(zam::cheatsListedTooltip(count)));
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// The edit fields

void formZAMEditor::setJokerOptions(bool checked0, bool checked1)
{
    // Exclusivity is dropped so both options can end up unchecked, which an exclusive group would
    // refuse.
    m_jokerGroup->setExclusive(false);
    optJoker[0]->setChecked(checked0);
    optJoker[1]->setChecked(checked1);
    m_jokerGroup->setExclusive(true);
}

void formZAMEditor::ClearCheatFields(bool enable)
{
    // The game name and id boxes are always locked here; only btnAdd_Click opens them.
    txtGameName->setEnabled(false);
    txtID->setEnabled(false);
    // Unchecked before the loop so the extension state never survives into the next cheat.
    chkExtensions->setChecked(false);
    for (QWidget* control : std::initializer_list<QWidget*> {
             chkExtensions, txtDescription, txtComments, txtCodes, txtExtensions, chkJoker })
        control->setEnabled(enable);
    for (QLineEdit* box : { txtGameName, txtID, txtDescription, txtComments })
        zam::ui::clearBox(box);
    for (QPlainTextEdit* box : { txtCodes, txtExtensions })
        zam::ui::clearBox(box);
    {
        // The handler runs below in any case; one run is enough.
        const QSignalBlocker block(chkJoker);
        chkJoker->setChecked(false);
    }
    // Runs after the loop, so its settings of the extension and joker controls are the ones that
    // stay.
    chkJoker_Click();
    for (QWidget* box : std::initializer_list<QWidget*> { txtDescription, txtComments, txtCodes, txtExtensions })
        zam::ui::setColour(box, QPalette::Base, enable ? zam::ui::editableColour() : zam::ui::lockedColour());
    for (QWidget* box : std::initializer_list<QWidget*> { txtGameName, txtID })
        zam::ui::setColour(box, QPalette::Base, zam::ui::lockedColour());
    // Update follows the fields, Remove stays enabled, and the Add caption marks that no entry is
    // being added.
    btnUpdate->setEnabled(enable);
    btnAdd->setText(QStringLiteral("&Add"));
    zam::ui::setColour(btnAdd, QPalette::Button, zam::ui::lockedColour());
    btnRemove->setEnabled(true);
    showCredits();
}

void formZAMEditor::ShowGameFields(const std::string& key)
{
    // The id is filled in only when the key contains the format's header.
    const zam::GameHeader game = zam::splitGameKey(key);
    zam::ui::setLineBoxBytes(txtGameName, game.title);
    if (key.find(zam::format::kHeader) != std::string::npos)
        zam::ui::setLineBoxBytes(txtID, game.id);
}

std::string formZAMEditor::GetGameKey() const
{
    // An empty key when no game row is current or the row gives no valid game.
    const zam::GameRef game = m_games->game(currentRow(lstGames));
    return game.valid() ? m_document.key(game) : std::string();
}

void formZAMEditor::ShowCheat(const std::string& key, const std::string& description)
{
    // The cheat list may show another game than the one selected (after an entry went there):
    // its records are then not the selected game's.
    const zam::DecodedCheat cheat
        = key == m_document.currentKey() ? m_document.decodeCheat(description) : zam::DecodedCheat();
    // A cheat not found in the current game leaves the fields cleared and locked.
    if (!cheat.gameFound) {
        ClearCheatFields(false);
        return;
    }
    BusyCursor busy;
    showStatus(QStringLiteral("Reading cheat ") + shownText(description));
    // The fields are unlocked and emptied before the cheat's values are filled in.
    ClearCheatFields(true);
    zam::ui::setLineBoxBytes(txtGameName, cheat.title);
    zam::ui::setLineBoxBytes(txtID, cheat.id);
    zam::ui::setLineBoxBytes(txtDescription, cheat.description);
    if (cheat.kind == zam::RecordKind::ExtensionList)
        chkExtensions->setChecked(true);
    if (zam::isJoker(cheat.kind)) {
        // A reversed joker checks the second option, any other joker the first.
        const bool reversed = cheat.kind == zam::RecordKind::JokerReversed;
        chkJoker->setChecked(true);
        setJokerOptions(!reversed, reversed);
    }
    zam::ui::setLineBoxBytes(txtComments, cheat.comment);
    zam::ui::setCodeBoxBytes(txtExtensions, cheat.extensions);
    zam::ui::setCodeBoxBytes(txtCodes, cheat.codes);
    showCredits();
}

void formZAMEditor::lstCheats_Click()
{
    ClearCheatFields(false);
    // A cheat is shown only when a game row and a cheat row are both current.
    const int row = currentRow(lstCheats);
    if (currentRow(lstGames) >= 0 && row >= 0)
        ShowCheat(GetGameKey(), m_cheats->description(row));
}

void formZAMEditor::lstCheats_KeyDown(int KeyCode)
{
    switch (KeyCode) {
    case Qt::Key_Delete:
        // Delete asks before removing; Insert starts adding; F5 lists the cheats again.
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

// Esc anywhere in the cheat fields and Enter in the description or comment box.
void formZAMEditor::buildEntryKeys()
{
    // Every focusable control of the cheat frame gets the filter, so Esc reaches eventFilter
    // wherever the focus is.
    for (QWidget* control : frmCheat->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus)
            control->installEventFilter(this);
    }
    for (QLineEdit* box : { txtDescription, txtComments })
        connect(box, &QLineEdit::returnPressed, this, &formZAMEditor::cheatFields_Return);
}

// Leaves the adding state as if Add had not been pressed: the cheat list still marks the cheat
// shown before, unless a save listed the cheats again; nothing is written.
void formZAMEditor::cheatFields_Escape()
{
    // The click handler restores the Add caption and shows the marked cheat again, if there is
    // one.
    lstCheats_Click();
    if (!txtDescription->isEnabled())
        lstCheats->setFocus(Qt::OtherFocusReason);
}

void formZAMEditor::cheatFields_Return()
{
    // Enter saves while adding and updates otherwise; a disabled button is left alone.
    QPushButton* button = btnAdd->text() == QStringLiteral("&Save") ? btnAdd : btnUpdate;
    if (button->isEnabled())
        button->click();
}

// ---------------------------------------------------------------------------------------------
// Extension and joker controls

void formZAMEditor::chkExtensions_Click()
{
    // Extensions and joker exclude each other: an extension list has no codes or comment of its
    // own, so those boxes are locked and the codes emptied.
    chkJoker->setChecked(false);
    if (chkExtensions->isChecked()) {
        chkJoker->setEnabled(false);
        zam::ui::setEditable(txtCodes, false);
        // Clearing an empty box would still raise a change and lock the extension box of a list.
        if (!txtCodes->toPlainText().isEmpty())
            zam::ui::clearBox(txtCodes);
        zam::ui::setEditable(txtComments, false);
    } else {
        chkJoker->setEnabled(true);
        zam::ui::setEditable(txtCodes, true);
        zam::ui::setEditable(txtComments, true);
    }
}

void formZAMEditor::chkJoker_Click()
{
    // Checking the joker locks the extensions and picks the first option when neither is checked.
    if (chkJoker->isChecked()) {
        chkExtensions->setChecked(false);
        chkExtensions->setEnabled(false);
        zam::ui::setEditable(txtExtensions, false);
        optJoker[0]->setEnabled(true);
        optJoker[1]->setEnabled(true);
        if (!optJoker[0]->isChecked() && !optJoker[1]->isChecked())
            optJoker[0]->setChecked(true);
    } else {
        chkExtensions->setEnabled(true);
        zam::ui::setEditable(txtExtensions, true);
        setJokerOptions(false, false);
        optJoker[0]->setEnabled(false);
        optJoker[1]->setEnabled(false);
    }
}

void formZAMEditor::txtCodes_Change()
{
    // The extension box opens only for codes that contain '?', outside a joker, while the codes
    // box is enabled.
    if (txtCodes->toPlainText().contains(QLatin1Char('?')) && !chkJoker->isChecked())
        zam::ui::setEditable(txtExtensions, txtCodes->isEnabled());
    else
        zam::ui::setEditable(txtExtensions, false);
}

void formZAMEditor::txtID_Change()
{
    const QString upper = txtID->text().toUpper();
    // setText raises this handler again; the early return on text that is already upper case ends
    // that second run.
    if (upper == txtID->text())
        return;
    // The cursor position is kept, so typing in the middle of the id does not jump to its end.
    const int cursor = txtID->cursorPosition();
    txtID->setText(upper);
    txtID->setCursorPosition(cursor);
}

// ---------------------------------------------------------------------------------------------
// Validation and writing

zam::EntryFields formZAMEditor::readEntry() const
{
    zam::EntryFields entry;
    entry.title = zam::ui::lineBoxBytes(txtGameName);
    entry.id = zam::ui::lineBoxBytes(txtID);
    entry.description = zam::ui::lineBoxBytes(txtDescription);
    entry.comment = zam::ui::lineBoxBytes(txtComments);
    entry.codes = zam::ui::codeBoxBytes(txtCodes);
    entry.extensions = zam::ui::codeBoxBytes(txtExtensions);
    // Passed on with the fields, since a locked codes box means its text is not the user's input.
    entry.codesEnabled = txtCodes->isEnabled();
    // The kind comes from the joker box, the first joker option and the extensions box, in that
    // order.
    entry.kind = zam::recordKindFor(chkJoker->isChecked(), optJoker[0]->isChecked(), chkExtensions->isChecked());
    return entry;
}

bool formZAMEditor::ValidateEntry(const zam::EntryFields& fields)
{
    const zam::EntryValidation result = zam::validateEntry(fields);
    // The trimmed fields stay in the boxes whatever the outcome.
    zam::ui::resetLineBoxBytes(txtGameName, result.fields.title);
    zam::ui::resetLineBoxBytes(txtID, result.fields.id);
    zam::ui::resetLineBoxBytes(txtDescription, result.fields.description);
    zam::ui::resetLineBoxBytes(txtComments, result.fields.comment);
    if (result.valid)
        return true;

    // The message comes first; the box it names is unlocked and focused afterwards.
    showInfo(shownText(result.message));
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
        zam::ui::setEditable(focus, true);
    if (focus && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

void formZAMEditor::RemoveCheatText(const std::string& key, const std::string& description)
{
    BusyCursor busy;
    // The prefix is set by the caller before this call (btnRemove_Click sets "Removing ...").
    showStatus(m_statusPrefix + shownText(description));
    // The removal is one undo step, and the step is ended even when the game was not found.
    beginEditStep(zam::ui::editStepName(zam::ui::EditKind::Remove, shownText(description)), key);
    if (!m_document.removeCheat(key, description).gameFound)
        ClearCheatFields(false);
    endEditStep();
    showCredits();
}

void formZAMEditor::WriteCheat(
    const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry)
{
    // A key of one character or less, or an empty description, writes nothing.
    if (key.size() <= 1 || oldDescription.empty())
        return;
    BusyCursor busy;
    m_statusPrefix = QStringLiteral("Adding cheat ");
    showStatus(m_statusPrefix + shownText(oldDescription));
    // Whether the game is new is decided before the write, as it names the undo step.
    const bool newGame = !m_document.findGame(key).valid();
    beginEditStep(newGame ? zam::ui::editStepName(zam::ui::EditKind::NewGame, shownText(zam::splitGameKey(key).title))
                          : zam::ui::editStepName(zam::ui::EditKind::Add, shownText(entry.description)),
        key);
    // A new game is appended to the list, made current quietly and then shown through the click
    // handler, once.
    if (m_document.writeCheat(key, oldDescription, entry.record) == zam::Placement::NewGame) {
        m_games->appendGame(m_document.findGame(key));
        // Listing the first game stores the new block into the text, even when it was selected.
        {
            const QuietLists quiet(m_quietLists);
            lstGames->setCurrentIndex(m_games->index(0));
        }
        lstGames_Click();
        // After a new game the list shows every game, so listed and seen are the same count.
        const std::size_t count = std::size_t(m_games->rowCount());
        setGamesTooltip(count, count);
    }
    endEditStep();
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// Edit commands

void formZAMEditor::btnAdd_Click()
{
    // The button has two states: the first press opens the fields for a new entry, the second
    // (&Save) writes it.
    if (btnAdd->text() != QStringLiteral("&Save")) {
        ClearCheatFields(true);
        zam::ui::setEditable(txtGameName, true);
        zam::ui::setEditable(txtID, true);
        btnUpdate->setEnabled(false);
        btnAdd->setText(QStringLiteral("&Save"));
        // The green is adjusted to stay readable against the button's text colour.
        zam::ui::setColour(btnAdd, QPalette::Button,
            zam::ui::readableAgainst(QColor(0, 255, 0), btnAdd->palette().color(QPalette::ButtonText)));
        btnRemove->setEnabled(false);
        // The selected game's name and id are filled in as a start for the new cheat.
        ShowGameFields(GetGameKey());
        txtGameName->setFocus(Qt::OtherFocusReason);
        lblCredits->setText(QStringLiteral("Adding new cheat"));
        return;
    }
    const zam::EntryFields fields = readEntry();
    if (!ValidateEntry(fields))
        return;
    const zam::ComposedEntry entry = zam::composeEntry(fields);
    if (!confirmAdd(entry))
        return;
    // A new cheat passes its own description as the old one, since nothing is replaced.
    WriteCheat(entry.key, entry.description, entry);
    RefreshCheatList();
}

void formZAMEditor::btnUpdate_Click()
{
    const int row = currentRow(lstCheats);
    if (currentRow(lstGames) < 0 || row < 0)
        return;
    const zam::EntryFields fields = readEntry();
    if (!ValidateEntry(fields))
        return;
    const zam::ComposedEntry entry = zam::composeEntry(fields);
    // Stops when the new description is taken, checked against the row's current description.
    if (descriptionTaken(m_cheats->description(row), entry.description))
        return;
    const std::string key = GetGameKey();
    // WriteCheat opens its own step inside this one, so the update is a single undo step.
    beginEditStep(zam::ui::editStepName(zam::ui::EditKind::Update, shownText(entry.description)), key);
    WriteCheat(key, m_cheats->description(row), entry);
    endEditStep();
    RefreshCheatList();
}

void formZAMEditor::btnRemove_Click()
{
    const int row = currentRow(lstCheats);
    if (currentRow(lstGames) >= 0 && row >= 0) {
        // The question names an extension list when the extensions box is checked, otherwise a
        // cheat.
        const QString kind
            = chkExtensions->isChecked() ? QStringLiteral("list of code extensions") : QStringLiteral("cheat");
        if (askQuestion(QStringLiteral("Do you want to remove the selected ") + kind + QLatin1Char('?'))
            == QMessageBox::Yes) {
            m_statusPrefix = QStringLiteral("Removing ") + kind + QLatin1Char(' ');
            RemoveCheatText(GetGameKey(), m_cheats->description(row));
            RefreshCheatList();
        }
    }
    // The fields are cleared whatever the answer, and also when nothing was selected.
    ClearCheatFields(false);
}

void formZAMEditor::mnuEditDelete_Click()
{
    if (currentRow(lstGames) < 0) {
        showInfo(QStringLiteral("Select a game."));
        return;
    }
    const std::string key = GetGameKey();
    if (askQuestion(QStringLiteral("Do you want to delete '") + shownText(key) + QStringLiteral("'?"))
        == QMessageBox::Yes)
        DeleteGame(key);
}

void formZAMEditor::DeleteGame(const std::string& key)
{
    const zam::GameRef gone = m_document.findGame(key);
    // A key whose game is gone already changes nothing.
    if (!gone.valid())
        return;
    BusyCursor busy;
    showStatus(QStringLiteral("Removing game ") + lstGames->currentIndex().data().toString());
    // The row is read before the deletion, to find the list row to remove.
    const int selected = currentRow(lstGames);
    beginEditStep(zam::ui::editStepName(zam::ui::EditKind::DeleteGame, shownText(zam::splitGameKey(key).title)), key);
    m_document.deleteGame(key);
    endEditStep();
    {
        const QuietLists quiet(m_quietLists);
        m_cheats->setCheats({});
        // Of two games with the same header the first one goes; both rows read the same, and the
        // row that goes must be the one whose block is gone.
        const int row = m_games->game(selected) == gone ? selected : m_games->rowOf(gone);
        m_games->removeGame(row);
        // No game is current after the deletion, so the cheat list and fields stay empty.
        clearCurrent(lstGames);
    }
    lstCheats->setToolTip(QString());
    ClearCheatFields(false);
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// Saving and closing

QString formZAMEditor::SaveDialog(
    QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir, const QString& DefaultFilename)
{
    // The recovery copy is brought up to date before the dialog blocks the window.
    m_recovery->flush();
    return zam::ui::saveFileDialog(Form1, Filter, Title, InitDir, DefaultFilename);
}

bool formZAMEditor::SaveDatabase(QString& path)
{
    // An outside change of the file that the user does not want overwritten stops the save before
    // anything else.
    if (!confirmOutsideChange(path))
        return false;
    // A path that no longer exists, or an empty one, is chosen again in the dialog, starting from
    // the current database.
    if (!FileExists(path)) {
        const QString defaultName = m_currentPath.isEmpty()
            ? AddBackslash(m_appDir) + fromBytes(zam::format::kDatabaseFileName)
            : m_currentPath;
        path = SaveDialog(
            this, zam::ui::kDatabaseFilter, QStringLiteral("Save Cheat Database"), dialogFolder(), defaultName);
    }
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;

    m_document.prepareSave();
    showStatus(QStringLiteral("Saving database, please wait..."));
    // The document writes itself into the file's sink piece by piece.
    const auto result
        = m_file.save(path, [this](const zam::ui::DatabaseFile::Sink& sink) { return m_document.writeTo(sink); });
    showCredits();
    if (!result.saved) {
        showCritical(result.message);
        return false;
    }
    // The old path is kept for databaseSaved, as the saved path may differ from it.
    const QString previousPath = m_currentPath;
    m_document.markSaved();
    m_currentPath = path;
    databaseSaved(previousPath);
    return true;
}

void formZAMEditor::mnuFileSave_Click()
{
    // Without a current path, Save asks for one as Save As does.
    if (!m_currentPath.isEmpty())
        SaveDatabase(m_currentPath);
    else
        mnuFileSaveAs_Click();
}

void formZAMEditor::mnuFileSaveAs_Click()
{
    QString path;
    // The empty path makes SaveDatabase always open the dialog.
    SaveDatabase(path);
}

void formZAMEditor::Form_Unload(int& Cancel)
{
    // 1 cancels the close, when the user chose Cancel or the save failed.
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
    // The recovery copy goes only once the close is certain; a cancelled close keeps it.
    discardRecovery(m_currentPath);
    saveWindowPlace(*userSettings());
    event->accept();
}

void formZAMEditor::mnuFileExit_Click()
{
    // close() goes through closeEvent, so Exit asks about unsaved changes as the title bar's close
    // does.
    close();
}
