// The main window and its database session: every write as an undo step, what an undo shows,
// loading and saving, the recovery offer at start-up, files that are not CR LF text, and changes
// made to the file by another program.
#include "formZAMEditor.h"

#include "dialogs/FileDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "edit/CheatRecord.h"
#include "files/OutsideChange.h"
#include "panels/CheatEditor.h"
#include "panels/GameBrowser.h"
#include "session/EditCommands.h"
#include "session/RecoveryTexts.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/LineEnds.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"
#include "window/StatusLine.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QModelIndex>

#include <utility>

using zam::fromBytes;
using zam::ui::BusyCursor;
using zam::ui::shownText;

namespace {

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void formZAMEditor::buildSession()
{
    using zam::ui::DatabaseSession;
    connect(m_session, &DatabaseSession::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_session, &DatabaseSession::fileNameChanged, this, &formZAMEditor::updateWindowTitle);
    connect(m_session, &DatabaseSession::stepReplayed, this, &formZAMEditor::showReplayedStep);
    connect(m_session, &DatabaseSession::notice, this, &formZAMEditor::showStatus);
    // A failure before a question is told while the question's dialog opens, from inside the
    // session's watch of the window: the box waits until that event is over.
    connect(m_session, &DatabaseSession::recoveryFailed, this, &formZAMEditor::recoveryFailed, Qt::QueuedConnection);
    m_session->watchDialogsOver(this);
}

// ---------------------------------------------------------------------------------------------
// Undo steps

void formZAMEditor::showReplayedStep(const zam::GameEdit& edit, bool forward)
{
    // The listed games point at blocks that a header change replaced: list them again, under the
    // same region or find text.
    if (edit.changesGameList())
        m_browser->relist();
    selectEdited(edit.key(), forward ? edit.descriptionAfter() : edit.descriptionBefore());
}

// Shows the game of an undone or redone step, and its cheat when the step names one that is there.
void formZAMEditor::selectEdited(const std::string& key, const std::string& description)
{
    const zam::GameRef game = doc().findGame(key);
    int row = game.valid() ? m_browser->rowOf(game) : -1;
    if (game.valid() && row < 0 && !m_browser->listsAll()) {
        // The game is not under the current region or find text: all games are listed instead.
        m_browser->listAll(false);
        row = m_browser->rowOf(game);
    }
    m_browser->setCurrentRow(row, true);
    if (row < 0)
        m_cheatEditor->clearCheatList();
    lstGames_Click();
    if (row >= 0 && !description.empty())
        m_cheatEditor->selectCheat(description, false);
}

// ---------------------------------------------------------------------------------------------
// Writing cheats and games

void formZAMEditor::WriteCheat(
    const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry)
{
    if (key.size() <= 1 || oldDescription.empty())
        return;
    BusyCursor busy;
    showStatus(QStringLiteral("Adding cheat ") + shownText(oldDescription));
    const bool newGame = !doc().findGame(key).valid();
    const zam::ui::DatabaseSession::EditStep step(*m_session,
        newGame ? zam::ui::editStepName(zam::ui::EditKind::NewGame, shownText(zam::splitGameKey(key).title))
                : zam::ui::editStepName(zam::ui::EditKind::Add, shownText(entry.description)),
        key);
    if (doc().writeCheat(key, oldDescription, entry.record) == zam::Placement::NewGame) {
        m_browser->appendGame(doc().findGame(key));
        // Listing the first game stores the new block into the text, even when it was selected.
        m_browser->setCurrentRow(0, true);
        lstGames_Click();
        const std::size_t count = std::size_t(m_browser->rowCount());
        m_browser->setGamesTooltip(count, count);
    }
    showCredits();
}

void formZAMEditor::UpdateCheat(
    const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry)
{
    const zam::ui::DatabaseSession::EditStep step(
        *m_session, zam::ui::editStepName(zam::ui::EditKind::Update, shownText(entry.description)), key);
    WriteCheat(key, oldDescription, entry);
}

void formZAMEditor::RemoveCheatText(const std::string& key, const std::string& description, const QString& status)
{
    BusyCursor busy;
    showStatus(status + shownText(description));
    {
        const zam::ui::DatabaseSession::EditStep step(
            *m_session, zam::ui::editStepName(zam::ui::EditKind::Remove, shownText(description)), key);
        if (!doc().removeCheat(key, description).gameFound)
            m_cheatEditor->ClearCheatFields(false);
    }
    showCredits();
}

void formZAMEditor::DeleteGame(const std::string& key)
{
    const zam::GameRef gone = doc().findGame(key);
    if (!gone.valid())
        return;
    BusyCursor busy;
    showStatus(QStringLiteral("Removing game ") + m_browser->currentIndex().data().toString());
    const int selected = m_browser->currentRow();
    {
        const zam::ui::DatabaseSession::EditStep step(*m_session,
            zam::ui::editStepName(zam::ui::EditKind::DeleteGame, shownText(zam::splitGameKey(key).title)), key);
        doc().deleteGame(key);
    }
    m_cheatEditor->forgetGame();
    m_browser->removeGame(gone, selected);
    m_cheatEditor->ClearCheatFields(false);
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// The recovery copy

// Told once in the status line, and once more in a box before the next question: a status line is
// easily missed, and the user is about to decide something while the work is not kept.
void formZAMEditor::recoveryFailed(const QString& text, bool beforeQuestion)
{
    if (beforeQuestion)
        m_messages->showWarning(text);
    else
        showStatus(text);
}

// Start-up: unsaved changes kept for the file as it still is are offered in place of the file;
// those kept for a file that changed since are put aside, and the status line says where.
void formZAMEditor::loadAtStart(QString path)
{
    QString note;
    std::optional<zam::ui::DatabaseSession::Recovery> found = zam::ui::DatabaseSession::findRecovery(path, &note);
    if (found && offerRecovery(path, *found))
        return;
    LoadDatabase(path);
    if (!note.isEmpty())
        showStatus(note);
}

// True when the unsaved changes were restored in place of the file.
bool formZAMEditor::offerRecovery(const QString& path, zam::ui::DatabaseSession::Recovery& found)
{
    show();
    if (m_messages->askYesNo(zam::recoveryOfferText(shownPath(path), found.written)) != QMessageBox::Yes) {
        zam::ui::DatabaseSession::removeRecovery(path);
        return false;
    }
    showDatabase(std::move(found.bytes), path, zam::FileStamp::take(path), true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

QString formZAMEditor::OpenDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir)
{
    return zam::ui::openFileDialog(Form1, Filter, Title, InitDir);
}

QString formZAMEditor::dialogFolder() const
{
    if (currentPath().isEmpty())
        return AddBackslash(m_appDir);
    return AddBackslash(QDir::toNativeSeparators(QFileInfo(currentPath()).absolutePath()));
}

bool formZAMEditor::LoadDatabase(QString& path)
{
    show();
    QCoreApplication::processEvents();
    // A folder or a pipe is not taken for a missing file: it is refused with the reason below.
    const auto worthReading
        = [](const QString& file) { return FileExists(file) || zam::ui::DatabaseFile::isNotAFile(file); };
    if (!worthReading(path))
        path = OpenDialog(this, zam::ui::kDatabaseFilter, QStringLiteral("Open Cheat Database"), dialogFolder());
    if (!worthReading(path))
        return false;

    showStatus(QStringLiteral("Reading database, please wait..."));
    zam::ui::DatabaseFile::ReadResult read = zam::ui::DatabaseFile::read(path);
    if (!read.bytes) {
        // The text and the path must keep describing the same file.
        showCredits();
        m_messages->showCritical(zam::ui::DatabaseFile::readFailureText(QDir::toNativeSeparators(path), read.reason));
        return false;
    }
    std::string& bytes = *read.bytes;
    const zam::FileStamp stamp = zam::FileStamp::ofContent(path, bytes);
    const std::optional<bool> converted = acceptDatabaseText(path, bytes);
    if (!converted) {
        showCredits();
        return false;
    }
    showDatabase(std::move(bytes), path, stamp, *converted);
    return true;
}

// Whether bytes just read may be loaded: nothing when they are no database or the user keeps the
// old one, else whether they were converted (and so hold changes that are not saved yet).
std::optional<bool> formZAMEditor::acceptDatabaseText(const QString& path, std::string& bytes)
{
    switch (zam::checkDatabaseText(bytes)) {
    case zam::TextCheck::Ok:
        return false;
    case zam::TextCheck::NotADatabase:
        m_messages->showInfo(shownPath(path) + QStringLiteral(" is not a cheat database."));
        return std::nullopt;
    case zam::TextCheck::LfLineEnds:
        break;
    }
    if (m_messages->askYesNo(shownPath(path) + QStringLiteral(" uses LF line ends. Convert them to CR LF?"))
        != QMessageBox::Yes)
        return std::nullopt;
    bytes = zam::lfToCrLf(bytes);
    return true;
}

void formZAMEditor::showDatabase(std::string bytes, const QString& path, const zam::FileStamp& stamp, bool unsaved)
{
    // The listed games point into the old text: they go before it does.
    m_browser->clearForLoad();
    m_cheatEditor->clearCheatList();
    m_session->load(std::move(bytes), path, stamp, unsaved);
    m_declinedStamp = {};
    m_browser->showLoaded();
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// Saving

// The question before the open database is replaced or the window closes: Yes saves (and goes on
// only when the save succeeded), No discards, Cancel keeps everything.
bool formZAMEditor::askToSaveChanges()
{
    if (!m_session->isModified())
        return true;
    switch (m_messages->askQuestion(QStringLiteral("Do you want to save the changes?"))) {
    case QMessageBox::Yes:
        return saveToCurrentPath();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

QString formZAMEditor::SaveDialog(
    QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir, const QString& DefaultFilename)
{
    return zam::ui::saveFileDialog(Form1, Filter, Title, InitDir, DefaultFilename);
}

// The file dialog's answer replaces the path, even when it was cancelled: the text then belongs to
// no file, and the next Save asks where to put it.
bool formZAMEditor::saveToCurrentPath()
{
    QString path = currentPath();
    const bool saved = SaveDatabase(path);
    if (path.isEmpty())
        m_session->forgetFilePath();
    return saved;
}

bool formZAMEditor::SaveDatabase(QString& path)
{
    if (!confirmOutsideChange(path))
        return false;
    if (!FileExists(path)) {
        const QString defaultName = currentPath().isEmpty()
            ? AddBackslash(m_appDir) + fromBytes(zam::format::kDatabaseFileName)
            : currentPath();
        path = SaveDialog(
            this, zam::ui::kDatabaseFilter, QStringLiteral("Save Cheat Database"), dialogFolder(), defaultName);
    }
    if (path.isEmpty())
        return false;

    doc().prepareSave();
    showStatus(QStringLiteral("Saving database, please wait..."));
    const auto result
        = m_file.save(path, [this](const zam::ui::DatabaseFile::Sink& sink) { return doc().writeTo(sink); });
    showCredits();
    if (!result.saved) {
        m_messages->showCritical(result.message);
        return false;
    }
    m_session->saved(path);
    m_declinedStamp = {};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Changes made by another program

// Before a save to the loaded file: false when the user reloads or cancels instead.
bool formZAMEditor::confirmOutsideChange(const QString& path)
{
    if (path.isEmpty() || path != currentPath() || m_session->fileStamp().check(path) != zam::FileStamp::State::Changed)
        return true;
    switch (zam::askOutsideChange(this, caption(), shownPath(path))) {
    case zam::OutsideChangeAnswer::Overwrite:
        return true;
    case zam::OutsideChangeAnswer::Reload:
        reloadFromDisk();
        return false;
    case zam::OutsideChangeAnswer::Cancel:
        return false;
    }
    return false;
}

bool formZAMEditor::reloadFromDisk()
{
    if (m_session->isModified()
        && m_messages->askYesNo(QStringLiteral("Your unsaved changes will be lost. Reload ") + shownPath(currentPath())
               + QStringLiteral(" anyway?"))
            != QMessageBox::Yes)
        return false;
    QString path = currentPath();
    return LoadDatabase(path);
}

void formZAMEditor::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Checked once the activation is over, so that a box closing does not ask in its own wake.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, &formZAMEditor::checkOutsideChange, Qt::QueuedConnection);
}

void formZAMEditor::checkOutsideChange()
{
    if (m_checkingOutside || QApplication::activeModalWidget() || !isActiveWindow() || currentPath().isEmpty())
        return;
    QString path = currentPath();
    if (m_session->fileStamp().check(path) != zam::FileStamp::State::Changed
        || m_declinedStamp.check(path) == zam::FileStamp::State::Unchanged)
        return;
    m_checkingOutside = true;
    switch (zam::askOutsideChange(this, caption(), shownPath(path))) {
    case zam::OutsideChangeAnswer::Reload:
        reloadFromDisk();
        break;
    case zam::OutsideChangeAnswer::Overwrite: {
        // The user has answered for the file as it is now: the save asks no second time.
        const zam::FileStamp before = std::exchange(m_session->fileStamp(), zam::FileStamp::take(path));
        if (!saveToCurrentPath())
            m_session->fileStamp() = before;
        break;
    }
    case zam::OutsideChangeAnswer::Cancel:
        // Not asked again while the file stays as it is now.
        m_declinedStamp = zam::FileStamp::take(path);
        break;
    }
    m_checkingOutside = false;
}
