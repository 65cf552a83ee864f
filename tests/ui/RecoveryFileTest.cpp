// The recovery copy of a database: where it lives, what it holds, when it is offered, and how
// often it is written.
#include "files/RecoveryFile.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <string>
#include <vector>

using zam::RecoveryFile;
using zam::RecoveryThrottle;
using namespace std::chrono_literals;

namespace {

// A database with bytes that a text conversion would mangle: CR LF, a lone LF, NUL and 0xA7.
const std::vector<std::string> kPieces
    = { "#Racer#SLUS-00001\r\n", std::string("\xA7N Joker\r\n\0\n", 12), ".end\r\n" };

std::string joined(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const auto& piece : pieces)
        all += piece;
    return all;
}

RecoveryFile::PieceWriter writerOf(const std::vector<std::string>& pieces)
{
    return [pieces](const zam::ByteSink& sink) {
        for (const auto& piece : pieces)
            if (!sink(piece))
                return false;
        return true;
    };
}

bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

// Writes a copy of text read from the database file as it is now.
bool writeCopy(RecoveryFile& recovery, const std::vector<std::string>& pieces)
{
    return recovery.write(writerOf(pieces), zam::FileStamp::take(recovery.databasePath()));
}

// A database file last changed an hour ago, and a separate recovery folder.
struct Fixture {
    Fixture()
    {
        zamtest::writeFile(databasePath(), QByteArray("#Old#SLUS-00001\r\n.end\r\n"));
        setModified(databasePath(), QDateTime::currentDateTime().addSecs(-3600));
    }
    QString databasePath() const { return databaseDir.filePath(QStringLiteral("codelist.inf")); }
    QString folder() const { return recoveryDir.filePath(QStringLiteral("recovery")); }
    QStringList copies() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir databaseDir;
    QTemporaryDir recoveryDir;
};

} // namespace

class RecoveryFileTest : public QObject {
    Q_OBJECT

private slots:
    void writesFindsAndRemovesTheExactBytes()
    {
        Fixture f;
        RecoveryFile recovery(f.databasePath(), f.folder());
        QVERIFY(!recovery.find());

        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        QVERIFY2(writeCopy(recovery, kPieces), qPrintable(recovery.errorString()));
        const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

        QCOMPARE(QFileInfo(recovery.copyPath()).absolutePath(), QFileInfo(f.folder()).absoluteFilePath());
        QVERIFY(QFileInfo(recovery.copyPath()).fileName().startsWith(QLatin1String("codelist.inf-")));
        QCOMPARE(QFileInfo(f.folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
        QVERIFY(!recovery.copyPath().endsWith(QLatin1String(".inf"))); // hidden from the database filter
        QCOMPARE(QDir(f.databaseDir.path()).entryList(QDir::Files), QStringList { QStringLiteral("codelist.inf") });

        const auto copy = recovery.find();
        QVERIFY(copy);
        QVERIFY(copy->bytes == joined(kPieces));
        QVERIFY(copy->written >= before && copy->written <= after);
        // Another object for the same database (the next start) finds the same copy.
        QVERIFY(RecoveryFile(f.databasePath(), f.folder()).find());

        QVERIFY(recovery.remove());
        QVERIFY(!recovery.find());
        QVERIFY(f.copies().isEmpty());
        QVERIFY(recovery.remove());
        QCOMPARE(zamtest::readFile(f.databasePath()), QByteArray("#Old#SLUS-00001\r\n.end\r\n"));
    }

    void aStoppedWriteKeepsThePreviousCopy()
    {
        Fixture f;
        RecoveryFile recovery(f.databasePath(), f.folder());
        QVERIFY(writeCopy(recovery, kPieces));
        const bool written = recovery.write(
            [](const zam::ByteSink& sink) { return sink("#New#SLUS-00002\r\n") && false; }, zam::FileStamp());
        QVERIFY(!written);
        QVERIFY(!recovery.errorString().isEmpty());
        QVERIFY(recovery.find()->bytes == joined(kPieces));
        QCOMPARE(f.copies().size(), 1); // no temporary file left behind

        QVERIFY(writeCopy(recovery, { "#New#SLUS-00002\r\n" }));
        QVERIFY(recovery.find()->bytes == "#New#SLUS-00002\r\n");
        QCOMPARE(f.copies().size(), 1);
    }

    // Restoring a copy puts its text over the file: only right while the file is still the one
    // the text was read from.
    void offeredOnlyWhileTheDatabaseIsUnchanged_data()
    {
        QTest::addColumn<QString>("database"); // what happens to the database after the copy
        QTest::addColumn<bool>("offered");
        QTest::newRow("untouched") << QString() << true;
        QTest::newRow("touched, same bytes") << QStringLiteral("touched") << true;
        QTest::newRow("changed by another program, time set back") << QStringLiteral("changed") << false;
        QTest::newRow("deleted") << QStringLiteral("deleted") << false;
        QTest::newRow("emptied") << QStringLiteral("emptied") << false;
    }
    void offeredOnlyWhileTheDatabaseIsUnchanged()
    {
        QFETCH(QString, database);
        QFETCH(bool, offered);
        Fixture f;
        RecoveryFile recovery(f.databasePath(), f.folder());
        QVERIFY(writeCopy(recovery, kPieces));
        const QByteArray copyFile = zamtest::readFile(recovery.copyPath());
        if (database == u"touched") {
            QVERIFY(setModified(f.databasePath(), QDateTime::currentDateTime().addSecs(60)));
        } else if (database == u"changed") {
            QVERIFY(zamtest::writeFile(f.databasePath(), QByteArray("#Newer#SLUS-00002\r\n.end\r\n")));
            QVERIFY(setModified(f.databasePath(), QDateTime::currentDateTime().addSecs(-7200)));
        } else if (database == u"deleted") {
            QVERIFY(QFile::remove(f.databasePath()));
        } else if (database == u"emptied") {
            QVERIFY(zamtest::writeFile(f.databasePath(), QByteArray()));
        }
        QCOMPARE(bool(recovery.find()), offered);

        // A copy that is not offered is moved out of the way, whole, and never offered again.
        const QString aside = recovery.keepAside();
        QCOMPARE(aside.isEmpty(), offered);
        QCOMPARE(QFile::exists(recovery.copyPath()), offered);
        if (offered)
            return;
        QCOMPARE(QFileInfo(aside).absolutePath(), QFileInfo(recovery.copyPath()).absolutePath());
        QCOMPARE(zamtest::readFile(aside), copyFile);
        QVERIFY(!recovery.find());
        QVERIFY(recovery.keepAside().isEmpty());
        // A later copy kept aside in the same second gets a name of its own.
        QVERIFY(zamtest::writeFile(recovery.copyPath(), copyFile));
        const QString second = recovery.keepAside();
        QVERIFY(!second.isEmpty() && second != aside);
        QCOMPARE(f.copies().size(), 2);
    }

    void oneCopyPerDatabaseFile()
    {
        Fixture f;
        QTemporaryDir other;
        const QString otherDatabase = other.filePath(QStringLiteral("codelist.inf"));
        zamtest::writeFile(otherDatabase, QByteArray(".end\r\n"));
        const QString link = other.filePath(QStringLiteral("link.inf"));
        QVERIFY(QFile::link(f.databasePath(), link));
        const QString roundabout = f.databaseDir.path() + QStringLiteral("/../")
            + QFileInfo(f.databaseDir.path()).fileName() + QStringLiteral("/codelist.inf");

        const RecoveryFile recovery(f.databasePath(), f.folder());
        QCOMPARE(RecoveryFile(link, f.folder()).copyPath(), recovery.copyPath());
        QCOMPARE(RecoveryFile(roundabout, f.folder()).copyPath(), recovery.copyPath());
        QVERIFY(RecoveryFile(otherDatabase, f.folder()).copyPath() != recovery.copyPath());
        // A database not saved yet has a copy of its own as well.
        const QString unsaved = other.filePath(QStringLiteral("new.inf"));
        QVERIFY(RecoveryFile(unsaved, f.folder()).copyPath() != recovery.copyPath());
        RecoveryFile unsavedCopy(unsaved, f.folder());
        QVERIFY(unsavedCopy.write(writerOf(kPieces), zam::FileStamp()));
        QCOMPARE(zamtest::readFile(unsavedCopy.copyPath()).right(qsizetype(joined(kPieces).size())),
            QByteArray::fromStdString(joined(kPieces)));
    }

    // Two paths whose names share a hash must never be handed each other's copy, and a damaged
    // copy is no copy.
    void aCopyOfAnotherPathOrADamagedOneIsNotFound()
    {
        Fixture f;
        QTemporaryDir other;
        const QString otherDatabase = other.filePath(QStringLiteral("codelist.inf"));
        RecoveryFile mine(f.databasePath(), f.folder());
        RecoveryFile theirs(otherDatabase, f.folder());
        QVERIFY(writeCopy(theirs, kPieces));
        QVERIFY(QFile::rename(theirs.copyPath(), mine.copyPath()));
        QVERIFY(!mine.find());
        QVERIFY(mine.keepAside().isEmpty()); // not this database's to move

        QVERIFY(zamtest::writeFile(mine.copyPath(), QByteArray("#Racer#SLUS-00001\r\n")));
        QVERIFY(!mine.find());
        QVERIFY(zamtest::writeFile(mine.copyPath(), QByteArray("zam-editor recovery copy 1\npath: x")));
        QVERIFY(!mine.find());

        // A copy that does not say which file it was made from cannot be shown to fit the file.
        const QByteArray unsourced = "zam-editor recovery copy 1\npath: "
            + QFileInfo(f.databasePath()).canonicalFilePath().toUtf8().toPercentEncoding()
            + "\nwritten: 2030-01-01T00:00:00.000Z\n\n#Racer#SLUS-00001\r\n";
        QVERIFY(zamtest::writeFile(mine.copyPath(), unsourced));
        QVERIFY(!mine.find());
        QVERIFY(!mine.keepAside().isEmpty());
    }

    void neverNextToTheDatabase()
    {
        Fixture f;
        // An ordinary folder that others may read; the copy's folder is locked, this one must not be.
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(f.databaseDir.path(), permissions));
        RecoveryFile recovery(f.databasePath(), f.databaseDir.path());
        QVERIFY(!writeCopy(recovery, kPieces));
        QCOMPARE(QFileInfo(f.databaseDir.path()).permissions(), permissions);
        QVERIFY(!recovery.errorString().isEmpty());
        QCOMPARE(QDir(f.databaseDir.path()).entryList(QDir::Files), QStringList { QStringLiteral("codelist.inf") });

        RecoveryFile nothing(QString(), f.folder());
        QVERIFY(!writeCopy(nothing, kPieces));
        QVERIFY(!nothing.find());
        QVERIFY(nothing.remove());
    }

    // The reason names the folder: the user has to find and mend it.
    void aFolderThatIsAFileIsNamed()
    {
        Fixture f;
        QVERIFY(QDir().mkpath(QFileInfo(f.folder()).absolutePath()));
        QVERIFY(zamtest::writeFile(f.folder(), QByteArray("in the way")));
        RecoveryFile recovery(f.databasePath(), f.folder());
        QVERIFY(!writeCopy(recovery, kPieces));
        QCOMPARE(
            recovery.errorString(), QDir::toNativeSeparators(f.folder()) + QStringLiteral(" is a file, not a folder"));
        QCOMPARE(zam::recoveryFailureText(recovery.copyPath(), recovery.errorString()),
            QStringLiteral("The recovery copy ") + QDir::toNativeSeparators(recovery.copyPath())
                + QStringLiteral(" cannot be written: ") + recovery.errorString()
                + QStringLiteral(". Until it can, a crash loses every unsaved change."));
        QCOMPARE(zamtest::readFile(f.folder()), QByteArray("in the way"));
    }

    void livesInTheUsersDataFolder()
    {
        QCOMPARE(RecoveryFile::defaultFolder(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery"));
        const QString text
            = zam::recoveryOfferText(QStringLiteral("/games/codelist.inf"), QDateTime::currentDateTime());
        QVERIFY2(text.startsWith(QLatin1String("Unsaved changes to /games/codelist.inf from "))
                && text.endsWith(QLatin1String(" were found. Restore them?")),
            qPrintable(text));
    }

    void throttleWritesOnceForABurstOfEdits()
    {
        int writes = 0;
        RecoveryThrottle throttle(
            [&writes] {
                ++writes;
                return true;
            },
            5s);
        QVERIFY(!throttle.pending());
        throttle.edited();
        throttle.edited();
        QCOMPARE(writes, 0); // never inside the edit's own handler
        QVERIFY(throttle.pending());
        QTRY_COMPARE(writes, 1);
        QVERIFY(!throttle.pending());

        // Within the interval an edit waits...
        throttle.edited();
        QTest::qWait(50);
        QCOMPARE(writes, 1);
        QVERIFY(throttle.pending());
        // ...unless a modal question is about to be shown.
        throttle.flush();
        QCOMPARE(writes, 2);
        QVERIFY(!throttle.pending());
        throttle.flush();
        QCOMPARE(writes, 2);

        // A save clears what waits.
        throttle.edited();
        throttle.clear();
        QVERIFY(!throttle.pending());
        throttle.flush();
        QCOMPARE(writes, 2);
    }

    void throttleWritesAgainAfterTheInterval()
    {
        constexpr auto interval = 150ms;
        std::vector<qint64> at;
        QElapsedTimer clock;
        clock.start();
        RecoveryThrottle throttle(
            [&] {
                at.push_back(clock.elapsed());
                return true;
            },
            interval);
        throttle.edited();
        QTRY_COMPARE(at.size(), std::size_t(1));
        throttle.edited();
        QTRY_COMPARE(at.size(), std::size_t(2));
        // Timers may fire a little early; they never fire at half the interval.
        QVERIFY2(at[1] - at[0] >= interval.count() * 9 / 10, qPrintable(QString::number(at[1] - at[0])));
    }

    void throttleTriesAFailedWriteAgain()
    {
        int attempts = 0;
        std::vector<bool> failures; // beforeQuestion of each failure reported
        RecoveryThrottle throttle([&attempts] { return ++attempts > 2; }, 100ms);
        throttle.onFailure([&failures](bool beforeQuestion) { failures.push_back(beforeQuestion); });
        throttle.flush();
        QCOMPARE(attempts, 0);
        throttle.edited();
        QTRY_COMPARE(attempts, 1);
        QCOMPARE(failures, std::vector<bool> { false });
        QVERIFY(throttle.pending());
        throttle.flush();
        QCOMPARE(attempts, 2);
        QCOMPARE(failures, (std::vector<bool> { false, true }));
        QVERIFY(throttle.pending());
        QTRY_COMPARE(attempts, 3);
        QVERIFY(!throttle.pending());
        QTest::qWait(250);
        QCOMPARE(attempts, 3);
        QCOMPARE(failures.size(), std::size_t(2));
    }
};

ZAM_UI_TEST_MAIN(RecoveryFileTest)
#include "RecoveryFileTest.moc"
