// A child editor for the journal's kill test: loads a database, then makes a seeded walk of edits,
// undos and redos as fast as it can, recording each step in the recovery journal the way the
// window's session does, until it is killed. After each step it writes how many steps it has
// recorded, so that the test knows which texts the journal may hold.
//
// Arguments: the database, the recovery folder, the progress file, the walk's seed.
#include "EditWalk.h"
#include "files/FileStamp.h"
#include "session/RecoveryJournal.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    QFile file(database);
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray content = file.readAll();
    const std::string loaded(content.constData(), std::size_t(content.size()));
    zam::Document doc;
    doc.load(loaded);

    zam::RecoveryJournal journal(QString::fromLocal8Bit(argv[2]));
    if (!journal.start(database, zam::FileStamp::ofContent(database, loaded)))
        return 4;
    // Unbuffered: each count is in the system's hands before the next step begins.
    QFile progress(QString::fromLocal8Bit(argv[3]));
    if (!progress.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 5;
    const auto tell = [&progress](long steps) {
        const QByteArray count = QByteArray::number(qlonglong(steps)).rightJustified(12, ' ') + '\n';
        return progress.seek(0) && progress.write(count) == count.size();
    };
    zam::testing_support::EditWalk walk(doc, unsigned(std::stoul(argv[4])));
    for (long n = 0; tell(n); ++n) {
        const zam::testing_support::EditWalk::Step step = walk.next();
        if (!journal.recordStep(step.edit, step.forward))
            return 6;
        // Undone back to the file: the session's clean state removes the journal.
        if (step.clean && !journal.discard())
            return 7;
    }
    return 8;
}
