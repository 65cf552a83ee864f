// The main window and its database session: every write as an undo step, what an undo shows,
// saving, and changes made to the file by another program. Loading, with the recovery offer and
// the checks of the text, is the session's file workflow (session/DatabaseFiles).
#include "formZAMEditor.h"

#include "dialogs/FileDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "edit/CheatRecord.h"
#include "files/OutsideChange.h"
#include "panels/CheatEditor.h"
#include "panels/GameBrowser.h"
#include "session/DatabaseFiles.h"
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

    using zam::ui::DatabaseFiles;
    m_files = new DatabaseFiles(
        *m_session, *m_messages, this, [this] { return dialogFolder(); }, this);
    // The listed games point into the old text: they go before it does.
    connect(m_files, &DatabaseFiles::aboutToLoad, this, [this] {
        m_browser->clearForLoad();
        m_cheatEditor->clearCheatList();
    });
    connect(m_session, &DatabaseSession::loaded, this, [this] {
        m_declinedStamp = {};
        m_browser->showLoaded();
    });
    connect(m_files, &DatabaseFiles::status, this, &formZAMEditor::showStatus);
    connect(m_files, &DatabaseFiles::credits, this, &formZAMEditor::showCredits);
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

// ---------------------------------------------------------------------------------------------
// Loading: every load goes through the session's file workflow (m_files), which offers a journal
// a crash left of the file first.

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
    const bool loaded = m_files->load(path);
    if (loaded)
        path = currentPath();
    return loaded;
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
