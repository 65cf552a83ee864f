// What keeps the user's work: every edit as an undo step, the recovery copy written while there
// are unsaved changes, files that are not CR LF text, and changes made to the file by another
// program.
#include "formZAMEditor.h"

#include "CheatListModel.h"
#include "EditCommands.h"
#include "GameListModel.h"
#include "OutsideChange.h"
#include "Text1252.h"
#include "WidgetHelpers.h"
#include "browse/DescriptionClash.h"
#include "edit/CheatRecord.h"
#include "store/DatabaseText.h"
#include "store/LineEnds.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QUndoStack>

#include <algorithm>
#include <iterator>
#include <utility>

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

    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEditSep3"));
    mnuEditUndo = m_undo->createUndoAction(mnuEdit, QStringLiteral("Undo"));
    mnuEditUndo->setObjectName(QStringLiteral("mnuEditUndo"));
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = m_undo->createRedoAction(mnuEdit, QStringLiteral("Redo"));
    mnuEditRedo->setObjectName(QStringLiteral("mnuEditRedo"));
    mnuEditRedo->setShortcuts({ QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    mnuEdit->addAction(mnuEditUndo);
    mnuEdit->addAction(mnuEditRedo);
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
    if (edit.changesGameList()) {
        // The listed games point at blocks that a header change replaced: list them again, under
        // the same region or find text.
        const auto region = std::find_if(std::begin(opGameList), std::end(opGameList),
            [](const QRadioButton* option) { return option->isChecked(); });
        if (region != std::end(opGameList))
            ListGames(std::string(zam::kRegionFilters[region - std::begin(opGameList)]));
        else
            ListGames(zam::toBytes(txtFind->text()));
    }
    selectEdited(edit.key(), forward ? edit.descriptionAfter() : edit.descriptionBefore());
    m_recovery->edited();
}

// Shows the game of an undone or redone step, and its cheat when the step names one that is there.
void formZAMEditor::selectEdited(const std::string& key, const std::string& description)
{
    const zam::GameRef game = m_document.findGame(key);
    int row = game.valid() ? m_games->rowOf(game) : -1;
    if (game.valid() && row < 0 && !opGameList[3]->isChecked()) {
        // The game is not under the current region or find text: all games are listed instead.
        opGameList[3]->setChecked(true);
        row = m_games->rowOf(game);
    }
    {
        const bool quiet = std::exchange(m_quietLists, true);
        setListIndex(lstGames, row);
        if (row < 0)
            m_cheats->setCheats({});
        m_quietLists = quiet;
    }
    lstGames_Click();
    if (row < 0 || description.empty())
        return;
    for (int cheat = 0; cheat < m_cheats->rowCount(); ++cheat) {
        if (m_cheats->description(cheat) == description) {
            setListIndex(lstCheats, cheat);
            return;
        }
    }
}

namespace {

QString cheatExistsText(const std::string& description)
{
    return QStringLiteral("A cheat named '") + zam::ui::shownText(description)
        + QStringLiteral("' already exists in this game.");
}

} // namespace

// Update refuses a description that another cheat of the game has: the second of two equal names
// could no longer be selected, changed or removed.
bool formZAMEditor::descriptionTaken(const std::string& oldDescription, const std::string& description)
{
    if (!zam::anotherCheatHasDescription(m_document.workingCopy(), oldDescription, description))
        return false;
    showInfo(cheatExistsText(description));
    txtDescription->setFocus(Qt::OtherFocusReason);
    return true;
}

// Save in the adding state writes over a cheat of the same description and makes a new game of
// a title that no game has, also of a cheat's name typed over the shown title: both are asked
// first. No returns to the field that leads there. Imports tell it in their preview instead.
bool formZAMEditor::confirmAdd(const zam::ComposedEntry& entry)
{
    const zam::GameRef game = m_document.findGame(entry.key);
    if (game.valid()) {
        // No cheat is renamed: any record of that description is the one replaced.
        if (!zam::anotherCheatHasDescription(m_document.blockBytes(game), {}, entry.description))
            return true;
        if (askQuestion(cheatExistsText(entry.description) + QStringLiteral(" Replace it?")) == QMessageBox::Yes)
            return true;
        txtDescription->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const zam::GameHeader header = zam::splitGameKey(entry.key);
    const zam::GameRef sameId = m_document.findGameWithId(header.id);
    if (!sameId.valid())
        return true;
    if (askQuestion(QStringLiteral("The game '") + zam::ui::shownText(m_document.title(sameId))
            + QStringLiteral("' already has the id ") + zam::ui::shownText(header.id) + QStringLiteral(". Add '")
            + zam::ui::shownText(header.title) + QStringLiteral("' as a second game with this id?"))
        == QMessageBox::Yes)
        return true;
    txtGameName->setFocus(Qt::OtherFocusReason);
    return false;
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
    if (beforeQuestion && !std::exchange(m_recoveryFailure.inBox, true)) {
        QMessageBox box(QMessageBox::Warning, caption(), m_recoveryFailure.text, QMessageBox::Ok, this);
        box.exec();
    }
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
    if (askYesNo(zam::recoveryOfferText(shownPath(path), copy->written)) != QMessageBox::Yes) {
        recovery.remove();
        return false;
    }
    showDatabase(std::move(copy->bytes), path);
    databaseShown(zam::FileStamp::take(path), true);
    return true;
}

int formZAMEditor::askYesNo(const QString& text)
{
    m_recovery->flush();
    QMessageBox box(QMessageBox::Question, caption(), text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

// Whether bytes just read may be loaded: nothing when they are no database or the user keeps the
// old one, else whether they were converted (and so hold changes that are not saved yet).
std::optional<bool> formZAMEditor::acceptDatabaseText(const QString& path, std::string& bytes)
{
    switch (zam::checkDatabaseText(bytes)) {
    case zam::TextCheck::Ok:
        return false;
    case zam::TextCheck::NotADatabase:
        showInfo(shownPath(path) + QStringLiteral(" is not a cheat database."));
        return std::nullopt;
    case zam::TextCheck::LfLineEnds:
        break;
    }
    if (askYesNo(shownPath(path) + QStringLiteral(" uses LF line ends. Convert them to CR LF?")) != QMessageBox::Yes)
        return std::nullopt;
    bytes = zam::lfToCrLf(bytes);
    return true;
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
        && askYesNo(QStringLiteral("Your unsaved changes will be lost. Reload ") + shownPath(m_currentPath)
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
