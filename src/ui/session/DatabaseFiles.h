// The file workflow of the session: every way a database is loaded (start-up, the command line,
// File > Open, Switch to Favorites, Reload after an outside change) goes through load(), so that
// the offer of a journal a crash left, the text checks and the start of the new journal cannot
// differ between them. The journals of files that are not open are offered once after start-up.
#pragma once

#include "files/FileStamp.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace zam::ui {

class DatabaseSession;
class MessageBoxes;

class DatabaseFiles : public QObject {
    Q_OBJECT

public:
    // `dialogFolder` answers where the Open dialog starts.
    DatabaseFiles(DatabaseSession& session, MessageBoxes& messages, QWidget* window,
        std::function<QString()> dialogFolder, QObject* parent = nullptr);

    // Loads the database at `path`; with an empty path, or nothing readable there, the Open dialog
    // asks for one (after saying why, when a path was given). A journal of the file that fits it
    // is offered first: Yes loads its text as unsaved, No removes it. Whatever the user had
    // unsaved was dropped or saved by the caller: its journal goes before the offer, so that a
    // reload of the same file does not offer it back. True when a text was loaded.
    bool load(QString path);

    // Once after start-up: the journals of other databases, and of untitled texts, that fit their
    // files. Restore loads the first (after `askToSave` agreed to leave the open text), Later keeps
    // them, Discard removes them.
    void offerOtherRecoveries(const std::function<bool()>& askToSave);

    // The question's buttons, for the window's tests.
    static QString restoreButtonText() { return QStringLiteral("Restore"); }
    static QString laterButtonText() { return QStringLiteral("Later"); }
    static QString discardButtonText() { return QStringLiteral("Discard"); }

signals:
    // The old text goes: whatever points into it lets go first.
    void aboutToLoad();
    void status(const QString& text);
    void credits();

private:
    bool offerRecovery(const QString& path, const std::string& fileBytes, const FileStamp& stamp, QString* note);
    std::optional<bool> acceptDatabaseText(const QString& path, std::string& bytes);
    void show(std::string bytes, const QString& path, const FileStamp& stamp, bool unsaved);
    // Why a path that was given cannot be opened, said before the Open dialog asks for another.
    void explainUnreadable(const QString& path);

    DatabaseSession& m_session;
    MessageBoxes& m_messages;
    QWidget* m_window;
    std::function<QString()> m_dialogFolder;
};

} // namespace zam::ui
