#include "session/DatabaseFiles.h"

#include "dialogs/FileDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "files/DatabaseFile.h"
#include "session/DatabaseSession.h"
#include "session/RecoveryJournal.h"
#include "session/RecoveryTexts.h"
#include "store/DatabaseText.h"
#include "store/LineEnds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace zam::ui {
namespace {

    QString shownPath(const QString& path)
    {
        return QDir::toNativeSeparators(path);
    }

    // A folder or a pipe is not taken for a missing file: it is refused with the reason when read.
    bool worthReading(const QString& path)
    {
        return DatabaseFile::exists(path) || DatabaseFile::isNotAFile(path);
    }

} // namespace

DatabaseFiles::DatabaseFiles(DatabaseSession& session, MessageBoxes& messages, QWidget* window,
    std::function<QString()> dialogFolder, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_messages(messages)
    , m_window(window)
    , m_dialogFolder(std::move(dialogFolder))
{
}

void DatabaseFiles::explainUnreadable(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        m_messages.showWarning(shownPath(path)
            + QStringLiteral(" is a link that leads to no file (a loop of links, or its target is gone). "
                             "Choose the database to open."));
    else if (info.isFile() && info.size() == 0)
        m_messages.showWarning(shownPath(path)
            + QStringLiteral(" is empty (0 bytes) and holds no database. Choose the database to open."));
}

bool DatabaseFiles::load(QString path)
{
    m_window->show();
    QCoreApplication::processEvents();
    if (!worthReading(path)) {
        if (!path.isEmpty())
            explainUnreadable(path);
        path = openFileDialog(m_window, kDatabaseFilter, QStringLiteral("Open Cheat Database"), m_dialogFolder());
    }
    if (!worthReading(path))
        return false;

    emit status(QStringLiteral("Reading database, please wait..."));
    DatabaseFile::ReadResult read = DatabaseFile::read(path);
    if (!read.bytes) {
        // The text and the path must keep describing the same file.
        emit credits();
        m_messages.showCritical(DatabaseFile::readFailureText(shownPath(path), read.reason));
        return false;
    }
    std::string& bytes = *read.bytes;
    const FileStamp stamp = FileStamp::ofContent(path, bytes);
    m_session.dropRecoveryOf(path);
    QString note;
    if (offerRecovery(path, bytes, stamp, &note))
        return true;
    const std::optional<bool> converted = acceptDatabaseText(path, bytes);
    if (!converted) {
        emit credits();
        if (!note.isEmpty())
            emit status(note);
        return false;
    }
    // What a save will change is said; the text stays clean unless it already had to change.
    const bool endLineMissing
        = !missingEndTail(std::string_view(bytes).substr(bytes.size() - std::min<std::size_t>(8, bytes.size())))
               .empty();
    show(std::move(bytes), path, stamp, *converted);
    QString changes;
    if (*converted)
        changes += QStringLiteral(" LF line ends converted to CR LF; not saved yet.");
    if (endLineMissing)
        changes += QStringLiteral(" No end line; saving adds it.");
    if (!changes.isEmpty())
        emit status(shownPath(path) + QLatin1Char(':') + changes);
    if (!note.isEmpty())
        emit status(note);
    return true;
}

// True when the unsaved changes were restored in place of the file.
bool DatabaseFiles::offerRecovery(
    const QString& path, const std::string& fileBytes, const FileStamp& stamp, QString* note)
{
    std::optional<DatabaseSession::Recovery> found
        = DatabaseSession::findRecovery(path, note, m_session.recoveryFolder(), &fileBytes, &stamp);
    if (!found)
        return false;
    m_window->show();
    if (m_messages.askYesNo(recoveryOfferText(shownPath(path), found->written, found->lastStepLost))
        != QMessageBox::Yes) {
        DatabaseSession::removeRecovery(path, m_session.recoveryFolder());
        return false;
    }
    // The journal stays on the disk until the restored text's journal replaces it.
    show(std::move(found->bytes), path, stamp, true);
    return true;
}

// Whether bytes just read may be loaded: nothing when they are no database or the user keeps the
// old one, else whether they were converted (and so hold changes that are not saved yet).
std::optional<bool> DatabaseFiles::acceptDatabaseText(const QString& path, std::string& bytes)
{
    switch (checkDatabaseText(bytes)) {
    case TextCheck::Ok:
        return false;
    case TextCheck::NotADatabase:
        m_messages.showInfo(shownPath(path) + QStringLiteral(" is not a cheat database."));
        return std::nullopt;
    case TextCheck::LfLineEnds:
        break;
    }
    if (m_messages.askYesNo(shownPath(path) + QStringLiteral(" uses LF line ends. Convert them to CR LF?"))
        != QMessageBox::Yes)
        return std::nullopt;
    bytes = lfToCrLf(bytes);
    return true;
}

void DatabaseFiles::show(std::string bytes, const QString& path, const FileStamp& stamp, bool unsaved)
{
    emit aboutToLoad();
    m_session.load(std::move(bytes), path, stamp, unsaved);
    emit credits();
}

void DatabaseFiles::offerOtherRecoveries(const std::function<bool()>& askToSave)
{
    std::vector<RecoveryJournal::KeptAside> aside;
    std::vector<RecoveryJournal::Pending> pending
        = RecoveryJournal::pending(m_session.filePath(), m_session.recoveryFolder(), &aside);
    // Said last, so that the load of a restore does not put the credits over it.
    const auto tellAside = qScopeGuard([&] {
        QString notes;
        for (const RecoveryJournal::KeptAside& one : aside)
            notes += (notes.isEmpty() ? QString() : QStringLiteral(" "))
                + recoveryKeptAsideText(shownPath(one.databasePath), one);
        if (!notes.isEmpty())
            emit status(notes);
    });
    if (pending.empty())
        return;
    // The newest first: it is the one Restore opens.
    std::stable_sort(pending.begin(), pending.end(),
        [](const auto& a, const auto& b) { return a.recovered.written > b.recovered.written; });

    QMessageBox box(
        QMessageBox::Question, m_messages.caption(), otherRecoveriesText(pending), QMessageBox::NoButton, m_window);
    QPushButton* restore = box.addButton(restoreButtonText(), QMessageBox::AcceptRole);
    QPushButton* later = box.addButton(laterButtonText(), QMessageBox::RejectRole);
    QPushButton* discard = box.addButton(discardButtonText(), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == discard) {
        for (const RecoveryJournal::Pending& one : pending)
            QFile::remove(one.journalPath);
        return;
    }
    if (box.clickedButton() != restore || !askToSave())
        return;
    RecoveryJournal::Pending& first = pending.front();
    if (!first.databasePath.isEmpty()) {
        // Through the one way a file is loaded, with the user's answer given: the file is read and
        // checked against the journal as any load does.
        DatabaseFile::ReadResult read = DatabaseFile::read(first.databasePath);
        if (!read.bytes)
            return;
        const FileStamp stamp = FileStamp::ofContent(first.databasePath, *read.bytes);
        std::optional<DatabaseSession::Recovery> found = DatabaseSession::findRecovery(
            first.databasePath, nullptr, m_session.recoveryFolder(), &*read.bytes, &stamp);
        if (found)
            show(std::move(found->bytes), first.databasePath, stamp, true);
        return;
    }
    // An untitled text gets a journal of its own again; the old one goes once that is on the disk.
    show(std::move(first.recovered.bytes), QString(), FileStamp(), true);
    m_session.flushRecovery();
    QFile::remove(first.journalPath);
}

} // namespace zam::ui
