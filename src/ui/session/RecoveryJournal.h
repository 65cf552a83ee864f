// Where the recovery copy is kept: a journal per database in the user's recovery folder, holding
// the stamp of the file on disk that the edits start from and every undo step made, undone or
// redone since, each appended and synced to disk before the edit's handler returns. An edit costs
// the bytes of its step, never a write of the whole file; a killed editor's journal, replayed on
// the file at the next start, gives back exactly the text it had at its last whole step.
#pragma once

#include "edit/Document.h"
#include "files/FileStamp.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

class RecoveryJournal {
public:
    struct Recovered {
        std::string bytes; // the text the editor had, to be loaded as unsaved
        QDateTime written; // when its last step was recorded
        std::size_t steps = 0; // the steps replayed on the file (or on the journal's own text)
        bool lastStepLost = false; // the last record was cut short by the crash
    };

    // Why a journal was kept aside instead of offered.
    enum class Aside {
        FileChanged, // the database changed since the journal started from it
        Damaged, // a record before the last one is damaged
        NotAJournal, // it does not start as a journal does
        Unreadable, // it cannot be read (its rights, or it is no plain file)
        NotFitting, // its steps do not fit the file
    };
    struct KeptAside {
        QString path; // where it is now; empty when it could not be moved
        Aside why = Aside::FileChanged;
        QString detail; // the system's reason, for Unreadable
        QString databasePath; // set by pending()
    };

    // A journal waiting in the folder for a database that is not open, or for an untitled text.
    struct Pending {
        QString journalPath;
        QString databasePath; // empty for an untitled text
        Recovered recovered;
    };

    // Journals live in `folder`, which is never the database's own folder.
    explicit RecoveryJournal(QString folder = defaultFolder());
    // Closes the journal and keeps it: only discard() and start() remove one.
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    // "recovery" in the application's data folder (QStandardPaths::AppDataLocation).
    static QString defaultFolder();
    // The journal of a database: its file name and a hash of its canonical path, so that databases
    // of the same name in different folders keep apart.
    static QString journalPath(const QString& databasePath, const QString& folder = defaultFolder());

    // Whether journals may be kept in `folder`: it is no link, belongs to the user and no one else
    // can write to it (anyone who could would choose what a restore puts back). Empty when it may,
    // else the reason. A folder that is not there yet may.
    static QString unsafeFolderReason(const QString& folder);

    // The database is loaded: the edits from now on start from the file on disk with this stamp,
    // or, when given, from wholeText (a load that starts unsaved, such as a converted or restored
    // text), which is then written at once. Replaces the database's previous journal, so find() it
    // first: with wholeText the new journal takes its place in one rename, so that a journal just
    // restored is never missing from the disk. Without wholeText the old one goes and nothing is
    // written until the first step.
    //
    // An empty databasePath is a text that belongs to no file yet: its journal gets a name of its
    // own, and its steps start from an empty text. So does a session that was never started.
    bool start(const QString& databasePath, const FileStamp& stamp, std::optional<std::string_view> wholeText = {});

    // A step pushed or redone (forward) or undone, already made in the document: its record is on
    // disk when this returns. The first step after start() or discard() writes the journal's start
    // and the step as one new file, atomically.
    //
    // A failure is answered once: the call that failed answers false (errorString() says why);
    // the journal then keeps no more steps (each would need the lost one) and later calls answer
    // true without writing, until start() or discard() begins again.
    bool recordStep(const GameEdit& edit, bool forward);

    // Before a modal dialog. Every step is already on disk, so this writes nothing; it answers false
    // once after a failure of recordStep or start, so that the failure is told again before the
    // question.
    bool flush();

    // The text is the file on disk again (undone back to the save, or saved, or closed without
    // unsaved changes): the journal goes, and the next step starts a new one from the same file.
    // After a save, call start() with the new stamp instead.
    bool discard();

    // Every step since start() or discard() is on disk.
    bool keepsEveryStep() const { return !m_stopped; }
    QString errorString() const { return m_error; }
    const QString& path() const { return m_journalPath; }

    // The text that the database's journal holds, when the journal was made from the file as it is
    // now (currentStamp: the file just read) and replays whole onto it. A journal cut short in its
    // last step gives the text before that step. A journal of a file that changed since, or one
    // that is damaged or does not fit, is never offered: it is renamed to end in ".recovery-aside"
    // and *keptAside tells where. A journal that gives the file's own text is removed.
    //
    // A journal that cannot be read at all is kept aside too, never removed. *why says why a
    // journal was kept aside. With fileBytes (the file just read, which currentStamp describes),
    // the file is not read again.
    static std::optional<Recovered> find(const QString& databasePath, const FileStamp& currentStamp,
        QString* keptAside = nullptr, const QString& folder = defaultFolder(), KeptAside* why = nullptr,
        const std::string* fileBytes = nullptr);

    // The journals in `folder` of databases other than `except`, and of untitled texts, that can be
    // offered; those of files that changed since are kept aside, as find() does (listed in *aside).
    static std::vector<Pending> pending(
        const QString& except, const QString& folder = defaultFolder(), std::vector<KeptAside>* aside = nullptr);
    // The text an untitled journal holds.
    static std::optional<Recovered> readUntitled(const QString& journalPath);

private:
    bool fail(const QString& reason);
    bool create(std::string_view firstRecordHead, std::string_view firstRecordPayload);
    void close();

    QString m_folder;
    QString m_databasePath; // canonical
    QString m_journalPath;
    std::string m_stampText; // of the file the edits start from
    int m_fd = -1; // the journal, open to append, once it exists
    bool m_stopped = false;
    bool m_failureToldAtFlush = true;
    QString m_error;
};

} // namespace zam
