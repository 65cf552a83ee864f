// The main window and its document: every write as an undo step, loading and saving, the recovery
// copy written while there are unsaved changes, files that are not CR LF text, and changes made to
// the file by another program.
#include "formZAMEditor.h"

#include "dialogs/FileDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "edit/CheatRecord.h"
#include "files/OutsideChange.h"
#include "panels/CheatEditor.h"
#include "panels/GameBrowser.h"
#include "session/EditCommands.h"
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
#include <QUndoStack>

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

void formZAMEditor::buildSafety()
{
    m_recovery = std::make_unique<zam::RecoveryThrottle>([this] { return writeRecoveryCopy(); });
    m_recovery->onFailure([this](bool beforeQuestion) { recoveryCopyFailed(beforeQuestion); });

    m_undo = new QUndoStack(this);
    m_undo->setObjectName(QStringLiteral("undoStack"));
    // The unsaved mark is the stack's: undoing back to the last save clears it. The recovery copy
    // goes with it: kept, it would offer the undone edits back at the next start.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        m_document.setModified(!clean);
        if (clean)
            discardRecovery(m_currentPath);
    });
}

// ---------------------------------------------------------------------------------------------
// Undo steps

void formZAMEditor::beginEditStep(const QString& name, const std::string& key)
{
    if (m_editDepth++ > 0)
        return;
    m_editName = name;
    m_document.beginEdit(key);
}

void formZAMEditor::endEditStep()
{
    if (m_editDepth == 0 || --m_editDepth > 0)
        return;
    zam::GameEdit edit = m_document.finishEdit();
    if (edit.empty())
        return;
    m_undo->push(new zam::ui::GameEditCommand(m_editName, std::move(edit),
        [this](const zam::GameEdit& step, bool forward) { replayEditStep(step, forward); }));
    m_recovery->edited();
}

void formZAMEditor::replayEditStep(const zam::GameEdit& edit, bool forward)
{
    const bool replayed = forward ? m_document.redo(edit) : m_document.undo(edit);
    if (!replayed) {
        // The text was changed outside the steps: the older steps no longer fit it. Dropping them
        // waits until the stack has finished with this one.
        showStatus(QStringLiteral("This step no longer fits the database; the undo history was cleared."));
        QMetaObject::invokeMethod(m_undo, &QUndoStack::clear, Qt::QueuedConnection);
        return;
    }
    // The listed games point at blocks that a header change replaced: list them again, under the
    // same region or find text.
    if (edit.changesGameList())
        m_browser->relist();
    selectEdited(edit.key(), forward ? edit.descriptionAfter() : edit.descriptionBefore());
    m_recovery->edited();
}

// Shows the game of an undone or redone step, and its cheat when the step names one that is there.
void formZAMEditor::selectEdited(const std::string& key, const std::string& description)
{
    const zam::GameRef game = m_document.findGame(key);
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
    const bool newGame = !m_document.findGame(key).valid();
    beginEditStep(newGame ? zam::ui::editStepName(zam::ui::EditKind::NewGame, shownText(zam::splitGameKey(key).title))
                          : zam::ui::editStepName(zam::ui::EditKind::Add, shownText(entry.description)),
        key);
    if (m_document.writeCheat(key, oldDescription, entry.record) == zam::Placement::NewGame) {
        m_browser->appendGame(m_document.findGame(key));
        // Listing the first game stores the new block into the text, even when it was selected.
        m_browser->setCurrentRow(0, true);
        lstGames_Click();
        const std::size_t count = std::size_t(m_browser->rowCount());
        m_browser->setGamesTooltip(count, count);
    }
    endEditStep();
    showCredits();
}

void formZAMEditor::UpdateCheat(
    const std::string& key, const std::string& oldDescription, const zam::ComposedEntry& entry)
{
    beginEditStep(zam::ui::editStepName(zam::ui::EditKind::Update, shownText(entry.description)), key);
    WriteCheat(key, oldDescription, entry);
    endEditStep();
}

void formZAMEditor::RemoveCheatText(const std::string& key, const std::string& description, const QString& status)
{
    BusyCursor busy;
    showStatus(status + shownText(description));
    beginEditStep(zam::ui::editStepName(zam::ui::EditKind::Remove, shownText(description)), key);
    if (!m_document.removeCheat(key, description).gameFound)
        m_cheatEditor->ClearCheatFields(false);
    endEditStep();
    showCredits();
}

void formZAMEditor::DeleteGame(const std::string& key)
{
    const zam::GameRef gone = m_document.findGame(key);
    if (!gone.valid())
        return;
    BusyCursor busy;
    showStatus(QStringLiteral("Removing game ") + m_browser->currentIndex().data().toString());
    const int selected = m_browser->currentRow();
    beginEditStep(zam::ui::editStepName(zam::ui::EditKind::DeleteGame, shownText(zam::splitGameKey(key).title)), key);
    m_document.deleteGame(key);
    endEditStep();
    m_cheatEditor->forgetGame();
    m_browser->removeGame(gone, selected);
    m_cheatEditor->ClearCheatFields(false);
    showCredits();
}

// ---------------------------------------------------------------------------------------------
// The recovery copy

bool formZAMEditor::writeRecoveryCopy()
{
    zam::RecoveryFile copy(m_currentPath);
    if (!m_document.modified()) {
        copy.remove();
        return true;
    }
    // Storing the working copy changes no byte of the text (an edit step already stored it), so
    // the lists and fields stay as they are.
    m_document.storeWorkingCopy();
    if (copy.write([this](const zam::ByteSink& sink) { return m_document.writeTo(sink); }, m_stamp)) {
        m_recoveryFailure = {};
        return true;
    }
    m_recoveryFailure.text = zam::recoveryFailureText(copy.copyPath(), copy.errorString());
    return false;
}

// Told once in the status line, and once more in a box before the first question that should
// have been preceded by a copy: a status line is easily missed, and the user is about to decide
// something while the work is not kept. The copy is tried again all the same.
void formZAMEditor::recoveryCopyFailed(bool beforeQuestion)
{
    // A database that was never saved has no copy to write.
    if (m_currentPath.isEmpty())
        return;
    if (!std::exchange(m_recoveryFailure.inStatus, true))
        showStatus(m_recoveryFailure.text);
    if (beforeQuestion && !std::exchange(m_recoveryFailure.inBox, true))
        m_messages->showWarning(m_recoveryFailure.text);
}

void formZAMEditor::discardRecovery(const QString& path)
{
    m_recovery->clear();
    zam::RecoveryFile(path).remove();
}

// Start-up: a copy of unsaved changes made from the file as it still is, is offered in place of the
// file; a copy made from a file that changed since is kept aside, and the status line says where.
void formZAMEditor::loadAtStart(QString path)
{
    zam::RecoveryFile recovery(path);
    if (offerRecovery(recovery, path))
        return;
    const QString aside = recovery.keepAside();
    const QString note = aside.isEmpty() ? QString() : zam::recoveryKeptAsideText(shownPath(path), aside);
    LoadDatabase(path);
    if (!note.isEmpty())
        showStatus(note);
}

// True when the copy was restored in place of the file.
bool formZAMEditor::offerRecovery(zam::RecoveryFile& recovery, const QString& path)
{
    std::optional<zam::RecoveryFile::Copy> copy = recovery.find();
    if (!copy)
        return false;
    show();
    if (m_messages->askYesNo(zam::recoveryOfferText(shownPath(path), copy->written)) != QMessageBox::Yes) {
        recovery.remove();
        return false;
    }
    showDatabase(std::move(copy->bytes), path);
    databaseShown(zam::FileStamp::take(path), true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

QString formZAMEditor::OpenDialog(QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir)
{
    m_recovery->flush();
    return zam::ui::openFileDialog(Form1, Filter, Title, InitDir);
}

QString formZAMEditor::dialogFolder() const
{
    if (m_currentPath.isEmpty())
        return AddBackslash(m_appDir);
    return AddBackslash(QDir::toNativeSeparators(QFileInfo(m_currentPath).absolutePath()));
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
    showDatabase(std::move(bytes), path);
    databaseShown(stamp, *converted);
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

void formZAMEditor::showDatabase(std::string bytes, const QString& path)
{
    // The undo steps and the recovery copy belong to the text that goes: once another text is
    // loaded, the copy could only offer edits back that the user dropped.
    m_undo->clear();
    discardRecovery(m_currentPath);
    // The listed games point into the old text: they go before it does.
    m_browser->clearForLoad();
    m_cheatEditor->clearCheatList();
    m_document.load(std::move(bytes));
    m_currentPath = path;
    m_browser->showLoaded();
    showCredits();
}

// After a new text was loaded from the file that `stamp` describes; `unsaved` when the text is
// not what the file holds (restored or converted).
void formZAMEditor::databaseShown(const zam::FileStamp& stamp, bool unsaved)
{
    m_stamp = stamp;
    m_declinedStamp = {};
    if (unsaved) {
        // No step leads back to what the file holds: the mark stays until a save.
        m_undo->resetClean();
        m_document.setModified(true);
        m_recovery->edited();
    } else {
        m_recovery->clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

// The question before the open database is replaced or the window closes: Yes saves (and goes on
// only when the save succeeded), No discards, Cancel keeps everything.
bool formZAMEditor::askToSaveChanges()
{
    if (!m_document.modified())
        return true;
    switch (m_messages->askQuestion(QStringLiteral("Do you want to save the changes?"))) {
    case QMessageBox::Yes:
        return SaveDatabase(m_currentPath);
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

QString formZAMEditor::SaveDialog(
    QWidget* Form1, const QString& Filter, const QString& Title, const QString& InitDir, const QString& DefaultFilename)
{
    m_recovery->flush();
    return zam::ui::saveFileDialog(Form1, Filter, Title, InitDir, DefaultFilename);
}

bool formZAMEditor::SaveDatabase(QString& path)
{
    if (!confirmOutsideChange(path))
        return false;
    if (!FileExists(path)) {
        const QString defaultName = m_currentPath.isEmpty()
            ? AddBackslash(m_appDir) + fromBytes(zam::format::kDatabaseFileName)
            : m_currentPath;
        path = SaveDialog(
            this, zam::ui::kDatabaseFilter, QStringLiteral("Save Cheat Database"), dialogFolder(), defaultName);
    }
    if (path.isEmpty())
        return false;

    m_document.prepareSave();
    showStatus(QStringLiteral("Saving database, please wait..."));
    const auto result
        = m_file.save(path, [this](const zam::ui::DatabaseFile::Sink& sink) { return m_document.writeTo(sink); });
    showCredits();
    if (!result.saved) {
        m_messages->showCritical(result.message);
        return false;
    }
    const QString previousPath = m_currentPath;
    m_document.markSaved();
    m_currentPath = path;
    databaseSaved(previousPath);
    return true;
}

void formZAMEditor::databaseSaved(const QString& previousPath)
{
    // Hashed from the document that was just written, so that a large file is not read back.
    m_stamp = zam::FileStamp::ofPieces(
        m_currentPath, [this](const zam::ByteSink& sink) { return m_document.writeTo(sink); });
    m_declinedStamp = {};
    m_undo->setClean();
    discardRecovery(previousPath);
    discardRecovery(m_currentPath);
}

// ---------------------------------------------------------------------------------------------
// Changes made by another program

// Before a save to the loaded file: false when the user reloads or cancels instead.
bool formZAMEditor::confirmOutsideChange(const QString& path)
{
    if (path.isEmpty() || path != m_currentPath || m_stamp.check(path) != zam::FileStamp::State::Changed)
        return true;
    m_recovery->flush();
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
    if (m_document.modified()
        && m_messages->askYesNo(QStringLiteral("Your unsaved changes will be lost. Reload ") + shownPath(m_currentPath)
               + QStringLiteral(" anyway?"))
            != QMessageBox::Yes)
        return false;
    QString path = m_currentPath;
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
    if (m_checkingOutside || QApplication::activeModalWidget() || !isActiveWindow() || m_currentPath.isEmpty())
        return;
    const QString path = m_currentPath;
    if (m_stamp.check(path) != zam::FileStamp::State::Changed
        || m_declinedStamp.check(path) == zam::FileStamp::State::Unchanged)
        return;
    m_checkingOutside = true;
    m_recovery->flush();
    switch (zam::askOutsideChange(this, caption(), shownPath(path))) {
    case zam::OutsideChangeAnswer::Reload:
        reloadFromDisk();
        break;
    case zam::OutsideChangeAnswer::Overwrite: {
        // The user has answered for the file as it is now: the save asks no second time.
        const zam::FileStamp before = std::exchange(m_stamp, zam::FileStamp::take(path));
        if (!SaveDatabase(m_currentPath))
            m_stamp = before;
        break;
    }
    case zam::OutsideChangeAnswer::Cancel:
        // Not asked again while the file stays as it is now.
        m_declinedStamp = zam::FileStamp::take(path);
        break;
    }
    m_checkingOutside = false;
}
