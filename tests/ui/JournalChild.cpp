// A child editor for the journal's kill test: loads a database into a session, then makes a seeded
// walk of edits, undos and redos through it as fast as it can, the session keeping its recovery
// journal as the window's does, until it is killed. After each step it writes how many steps it
// has made, so that the test knows which texts the journal may hold.
//
// Arguments: the database, the recovery folder, the progress file, the walk's seed, and "wait" to
// wait for each step to be on the disk before it is counted (as before a dialog), or "run" not to.
#include "EditWalk.h"
#include "files/FileStamp.h"
#include "session/DatabaseSession.h"
#include "session/EditCommands.h"
#include "session/RecoveryJournal.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QUndoStack>

#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    QFile file(database);
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray content = file.readAll();
    const std::string loaded(content.constData(), std::size_t(content.size()));
    zam::ui::DatabaseSession session(nullptr, QString::fromLocal8Bit(argv[2]));
    session.load(loaded, database, zam::FileStamp::ofContent(database, loaded), false);
    bool failed = false;
    QObject::connect(&session, &zam::ui::DatabaseSession::recoveryFailed, [&failed] { failed = true; });

    // Unbuffered: each count is in the system's hands before the next step begins.
    QFile progress(QString::fromLocal8Bit(argv[3]));
    if (!progress.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 5;
    const auto tell = [&progress](long steps) {
        const QByteArray count = QByteArray::number(qlonglong(steps)).rightJustified(12, ' ') + '\n';
        return progress.seek(0) && progress.write(count) == count.size();
    };
    const bool wait = qstrcmp(argv[5], "wait") == 0;

    QUndoStack* stack = session.undoStack();
    zam::testing_support::EditWalk walk(session.document(), unsigned(std::stoul(argv[4])),
        { [&session](const std::string& key) { session.beginEdit(QStringLiteral("Walk"), key); },
            [&session, stack] {
                const int before = stack->index();
                session.endEdit();
                if (stack->index() == before)
                    return zam::GameEdit();
                return static_cast<const zam::ui::GameEditCommand*>(stack->command(stack->index() - 1))->edit();
            },
            [stack](const zam::GameEdit&, bool forward) { forward ? stack->redo() : stack->undo(); } });
    for (long n = 0; tell(n); ++n) {
        walk.next();
        if (wait && !session.flushRecovery())
            return 6;
        // A failure of the journal's thread arrives through the event loop.
        QCoreApplication::processEvents();
        if (failed)
            return 7;
    }
    return 8;
}
