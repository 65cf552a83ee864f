// The recovery copy of a database: where it lives, what it holds, when it is offered, and how
// often it is written.
#include "RecoveryFile.h"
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
        QVERIFY2(recovery.write(writerOf(kPieces)), qPrintable(recovery.errorString()));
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
        QVERIFY(recovery.write(writerOf(kPieces)));
        const bool written
            = recovery.write([](const zam::ByteSink& sink) { return sink("#New#SLUS-00002\r\n") && false; });
        QVERIFY(!written);
        QVERIFY(!recovery.errorString().isEmpty());
        QVERIFY(recovery.find()->bytes == joined(kPieces));
        QCOMPARE(f.copies().size(), 1); // no temporary file left behind

        QVERIFY(recovery.write(writerOf({ "#New#SLUS-00002\r\n" })));
        QVERIFY(recovery.find()->bytes == "#New#SLUS-00002\r\n");
        QCOMPARE(f.copies().size(), 1);
    }

    void offeredOnlyWhenNewerThanTheDatabase_data()
    {
        QTest::addColumn<QString>("database"); // what happens to the database after the copy
        QTest::addColumn<bool>("offered");
        QTest::newRow("untouched") << QString() << true;
        QTest::newRow("saved again later") << QStringLiteral("later") << false;
        QTest::newRow("deleted") << QStringLiteral("deleted") << true;
        QTest::newRow("emptied") << QStringLiteral("emptied") << true;
    }
    void offeredOnlyWhenNewerThanTheDatabase()
    {
        QFETCH(QString, database);
        QFETCH(bool, offered);
        Fixture f;
        RecoveryFile recovery(f.databasePath(), f.folder());
        QVERIFY(recovery.write(writerOf(kPieces)));
        if (database == u"later")
            QVERIFY(setModified(f.databasePath(), QDateTime::currentDateTime().addSecs(60)));
        else if (database == u"deleted")
            QVERIFY(QFile::remove(f.databasePath()));
        else if (database == u"emptied")
            QVERIFY(zamtest::writeFile(f.databasePath(), QByteArray()));
        QCOMPARE(bool(recovery.find()), offered);
        // An older copy is not offered, but neither is it thrown away.
        QVERIFY(QFile::exists(recovery.copyPath()));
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
        QVERIFY(RecoveryFile(unsaved, f.folder()).write(writerOf(kPieces)));
        QVERIFY(RecoveryFile(unsaved, f.folder()).find());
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
        QVERIFY(theirs.write(writerOf(kPieces)));
        QVERIFY(QFile::rename(theirs.copyPath(), mine.copyPath()));
        QVERIFY(!mine.find());

        QVERIFY(zamtest::writeFile(mine.copyPath(), QByteArray("#Racer#SLUS-00001\r\n")));
        QVERIFY(!mine.find());
        QVERIFY(zamtest::writeFile(mine.copyPath(), QByteArray("zam-editor recovery copy 1\npath: x")));
        QVERIFY(!mine.find());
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
        QVERIFY(!recovery.write(writerOf(kPieces)));
        QCOMPARE(QFileInfo(f.databaseDir.path()).permissions(), permissions);
        QVERIFY(!recovery.errorString().isEmpty());
        QCOMPARE(QDir(f.databaseDir.path()).entryList(QDir::Files), QStringList { QStringLiteral("codelist.inf") });

        RecoveryFile nothing(QString(), f.folder());
        QVERIFY(!nothing.write(writerOf(kPieces)));
        QVERIFY(!nothing.find());
        QVERIFY(nothing.remove());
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
        RecoveryThrottle throttle([&attempts] { return ++attempts > 1; }, 100ms);
        throttle.flush();
        QCOMPARE(attempts, 0);
        throttle.edited();
        QTRY_COMPARE(attempts, 1);
        QVERIFY(throttle.pending());
        QTRY_COMPARE(attempts, 2);
        QVERIFY(!throttle.pending());
        QTest::qWait(250);
        QCOMPARE(attempts, 2);
    }
};

ZAM_UI_TEST_MAIN(RecoveryFileTest)
#include "RecoveryFileTest.moc"
