// The open database and what belongs to it: the document, its undo steps, the file it came from,
// what that file looked like, and the recovery journal. Whatever shows or keeps the database
// (the title, the lists, Search All Games, Check Database) listens to this object's notices
// instead of asking whether something changed.
#pragma once

#include "edit/Document.h"
#include "files/FileStamp.h"
#include "session/RecoveryJournal.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QUndoStack;
class QWidget;

namespace zam::ui {

class JournalThread;

// What an edit step, an undo or a redo changed in the text.
struct TextChange {
    std::vector<std::string> keys; // the games whose blocks changed (GameEdit::touchedKeys)
    bool gameListChanged = false; // a header line came or went: the game list must be read again
};

class DatabaseSession : public QObject {
    Q_OBJECT

public:
    // Journals are kept in `recoveryFolder`.
    explicit DatabaseSession(QObject* parent = nullptr, QString recoveryFolder = RecoveryJournal::defaultFolder());
    // Every step given to the journal is on the disk before this returns.
    ~DatabaseSession() override;

    // The window reads and selects through the document; whatever changes its text goes between
    // beginEdit and endEdit.
    Document& document() { return m_document; }
    const Document& document() const { return m_document; }
    QUndoStack* undoStack() const { return m_undo; }
    const QString& filePath() const { return m_path; }
    // The file as last read or written. Replaced when the user has answered for the file as it is
    // on disk now (an overwrite of an outside change, a switch of the files).
    const FileStamp& fileStamp() const { return m_stamp; }
    FileStamp& fileStamp() { return m_stamp; }

    // Unsaved changes: steps since the last load or save, or a load that did not come from the
    // file as it is (restored or converted). The undo stack is the only judge.
    bool isModified() const;

    // A new text read from the file at `path` that `stamp` describes: the document and the undo
    // steps are replaced. `unsaved` when the text is not what the file holds; no step then leads
    // back to a clean state until a save.
    void load(std::string bytes, const QString& path, const FileStamp& stamp, bool unsaved);
    // The document was written to `path`: it is clean, and the journal starts again from the file
    // as written. Without a stamp, the file's is hashed from the document, so that a large file is
    // not read back.
    void saved(QString path, std::optional<FileStamp> stamp = {});
    // The text belongs to no file any more (a Save As cancelled while closing); its journal stays
    // with the file it came from until a save or a load.
    void forgetFilePath();
    // The window is closing or drops the text without saving: its journal goes.
    void discardRecovery();
    // The text is dropped before the file at `path` is loaded again: when the journal is that
    // file's, it is gone from the disk when this returns, so that the load does not offer back the
    // edits the user just dropped.
    void dropRecoveryOf(const QString& path);
    const QString& recoveryFolder() const { return m_recoveryFolder; }

    // Every change of the text between the outermost beginEdit and its endEdit is one undo step,
    // named by the outermost begin; a step begun inside another joins it.
    void beginEdit(const QString& name, const std::string& key);
    void endEdit();
    class EditStep {
    public:
        EditStep(DatabaseSession& session, const QString& name, const std::string& key);
        ~EditStep();
        EditStep(const EditStep&) = delete;
        EditStep& operator=(const EditStep&) = delete;

    private:
        DatabaseSession& m_session;
    };

    // Takes the recovery copy whenever a modal dialog opens over `window` (QEvent::WindowBlocked):
    // message boxes, file dialogs and the import and export dialogs alike, without each asking.
    void watchDialogsOver(QWidget* window);
    // Waits until every step is on the disk; a failure not yet told in a box is told now (see
    // recoveryFailed). False when the journal does not keep every step.
    bool flushRecovery();

    // The unsaved changes that a journal keeps for the file at `path` as it is on disk now. A journal
    // that is never offered (made from a file that changed since, or damaged) is renamed aside, and
    // *keptAsideNote is the status line's text saying where.
    // With fileBytes, the file just read, whose stamp is `stamp`, the file is not read again.
    struct Recovery {
        std::string bytes;
        QDateTime written;
        bool lastStepLost = false;
    };
    static std::optional<Recovery> findRecovery(const QString& path, QString* keptAsideNote = nullptr,
        const QString& recoveryFolder = RecoveryJournal::defaultFolder(), const std::string* fileBytes = nullptr,
        const FileStamp* stamp = nullptr);
    // The user declined the offer: the journal goes.
    static void removeRecovery(const QString& path, const QString& recoveryFolder = RecoveryJournal::defaultFolder());

signals:
    void loaded();
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString& path);
    // After an edit step, an undo and a redo, with the games they touched.
    void textChanged(const zam::ui::TextChange& change);
    // After an undo (forward false) or a redo, so that the window can show the game and cheat.
    void stepReplayed(const zam::GameEdit& edit, bool forward);
    // A text for the status line: a step that no longer fits the text cleared the undo steps.
    void notice(const QString& text);
    // The journal could not be written: told once in the status line (beforeQuestion false), and
    // once more in a box before the next question (true), while the dialog opens.
    void recoveryFailed(const QString& text, bool beforeQuestion);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void replayStep(const GameEdit& edit, bool forward);
    void cleanChanged(bool clean);
    TextChange changeOf(const GameEdit& edit) const;

    Document m_document;
    QUndoStack* m_undo = nullptr;
    QString m_path;
    QString m_journalFile; // the file whose journal this is: the path, unless it was forgotten
    FileStamp m_stamp;
    QString m_recoveryFolder;
    std::unique_ptr<JournalThread> m_journal;
    int m_editDepth = 0;
    QString m_editName;
    bool m_quietClean = false; // a load or save tells modifiedChanged once, when it is over
};

} // namespace zam::ui

Q_DECLARE_METATYPE(zam::ui::TextChange)
