// A child editor is killed at random moments while its session records the steps in the recovery
// journal; every time, the next start must offer exactly a text the child had, or nothing when the
// child's text was the file itself.
#include "session/RecoveryJournal.h"

#include "EditWalk.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using zam::FileStamp;
using zam::RecoveryJournal;
using zam::testing_support::EditWalk;

namespace {

// The texts that the child's walk reached after 0, 1, ... `steps` steps, by size and hash: a child
// that does not wait for its journal may be killed with several steps still on their way to it.
std::vector<std::pair<std::size_t, std::size_t>> statesUpTo(const std::string& loaded, unsigned seed, long steps)
{
    zam::Document doc;
    doc.load(loaded);
    EditWalk walk(doc, seed);
    std::vector<std::pair<std::size_t, std::size_t>> states;
    for (long n = 0;; ++n) {
        const std::string text = doc.writtenText();
        states.emplace_back(text.size(), std::hash<std::string> {}(text));
        if (n == steps)
            return states;
        walk.next();
    }
}

} // namespace

class RecoveryJournalKillTest : public QObject {
    Q_OBJECT

private slots:
    void aKilledEditorLeavesATextItHadOrNothing()
    {
        // The sample with big games, so that a step's record takes many pages: a kill can then
        // land in the middle of its write and leave the journal's last record cut short.
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("codelist.inf"));
        QByteArray padding;
        for (int n = 0; n < 4000; ++n)
            padding += "\"Padding " + QByteArray::number(n) + "\r\n80000000 0000\r\n";
        QByteArray sample = zamtest::readFile(zamtest::examplesDir() + QStringLiteral("/codelist.inf"));
        QVERIFY(zamtest::writeFile(database, sample.replace("\r\n#", "\r\n" + padding + '#')));
        const std::string loaded = zamtest::bytes(zamtest::readFile(database));
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        const QString progressPath = dir.filePath(QStringLiteral("progress"));

        std::mt19937 rng(20240517);
        int offered = 0;
        long mostSteps = 0;
        for (int run = 0; run < 30; ++run) {
            const unsigned seed = 100 + unsigned(run);
            // Half the children wait for each step to be on the disk before they count it, as the
            // window does before a dialog: their journal holds the last step counted or the next.
            const bool waits = run % 2 == 0;
            // Each run is a new session of a new walk: a journal left by the last one would be
            // offered (and restored) before the next session starts.
            QFile::remove(progressPath);
            QVERIFY(QDir(folder).removeRecursively());
            QProcess child;
            child.start(QStringLiteral(ZAM_JOURNAL_CHILD),
                { database, folder, progressPath, QString::number(seed),
                    waits ? QStringLiteral("wait") : QStringLiteral("run") });
            QVERIFY(child.waitForStarted());
            // Killed at a random moment once the child has begun to record.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(progressPath).size() > 0, 10000);
            QThread::msleep(std::uniform_int_distribution<unsigned long>(0, 150)(rng));
            QCOMPARE(child.state(), QProcess::Running);
            child.kill();
            QVERIFY(child.waitForFinished());

            const long steps = zamtest::readFile(progressPath).trimmed().toLong();
            mostSteps = std::max(mostSteps, steps);
            const auto states = statesUpTo(loaded, seed, steps + 1);
            QString aside;
            const auto recovered = RecoveryJournal::find(database, FileStamp::take(database), &aside, folder);
            const QByteArray where = "run " + QByteArray::number(run) + " after " + QByteArray::number(qlonglong(steps))
                + (waits ? " waited" : " unwaited") + " steps";
            QVERIFY2(aside.isEmpty(), where.constData());
            const auto loadedState = states.front();
            const auto lastStates = waits ? std::vector(states.end() - 2, states.end()) : states;
            if (!recovered) {
                QVERIFY2(std::find(lastStates.begin(), lastStates.end(), loadedState) != lastStates.end(),
                    where.constData());
                continue;
            }
            ++offered;
            const std::pair<std::size_t, std::size_t> got(
                recovered->bytes.size(), std::hash<std::string> {}(recovered->bytes));
            QVERIFY2(std::find(lastStates.begin(), lastStates.end(), got) != lastStates.end(), where.constData());
            QVERIFY2(recovered->bytes != loaded, where.constData());
        }
        // The kills must have come while the child was recording, not before it began.
        QVERIFY(offered >= 20);
        qInfo("%d of 30 kills left a journal to offer; the longest run recorded %ld steps", offered, mostSteps);
    }
};

ZAM_UI_TEST_MAIN(RecoveryJournalKillTest)
#include "RecoveryJournalKillTest.moc"
