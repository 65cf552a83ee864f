// Where codelist.inf and favorites.inf live: beside a portable editor, and in the user's data
// folder for an installed one, whose first start puts the sample database there and says so.
#include "UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

using namespace zamtest;

namespace {

// A folder that nobody can make a file in, root included, as /usr/local/bin is for a normal user.
const QString kUnwritableFolder = QStringLiteral("/proc");

// An installed editor: its folder cannot be written, the sample lies where the install put it,
// and the user's data folder does not exist yet.
struct Installed {
    QTemporaryDir home;
    QString executableFolder = kUnwritableFolder;
    QString dataFolder = home.filePath(QStringLiteral("data/zam/zam-editor"));
    QString sample = home.filePath(QStringLiteral("share/zam-editor/codelist.inf"));
    QString database = QDir(dataFolder).filePath(QStringLiteral("codelist.inf"));

    Installed()
    {
        QDir().mkpath(QFileInfo(sample).path());
        writeFile(sample, sampleDatabase());
    }

    zam::ui::ApplicationDirectory choose() const
    {
        return zam::ui::chooseApplicationDirectory(executableFolder, dataFolder, sample);
    }
};

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class ApplicationDirectoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo(kUnwritableFolder).isDir())
            QSKIP("no /proc to stand for a folder that cannot be written");
    }

    // A writable folder, or one that holds the database, stays the application directory and
    // gets nothing put into it.
    void portableCopyKeepsItsFolder_data()
    {
        QTest::addColumn<QByteArray>("database"); // null: no codelist.inf beside the executable
        QTest::newRow("writable folder without a database") << QByteArray();
        QTest::newRow("folder with a database") << kTwoGamesThreeCheats;
        QTest::newRow("folder with an empty database") << QByteArray("");
    }

    void portableCopyKeepsItsFolder()
    {
        QFETCH(QByteArray, database);
        Installed installed;
        QTemporaryDir portable;
        if (!database.isNull())
            QVERIFY(writeFile(portable.filePath(QStringLiteral("codelist.inf")), database));
        const QStringList before = filesIn(portable.path());

        const zam::ui::ApplicationDirectory chosen
            = zam::ui::chooseApplicationDirectory(portable.path(), installed.dataFolder, installed.sample);
        QCOMPARE(chosen.path, portable.path());
        QCOMPARE(chosen.notice, QString());
        QCOMPARE(filesIn(portable.path()), before);
        QVERIFY(!QFileInfo::exists(installed.dataFolder));
    }

    // The first start lists the sample from the user's data folder, with no Open dialog, says so
    // once in the status line, and the favourites go beside it.
    void installedCopyStartsOnTheSampleInTheDataFolder()
    {
        Installed installed;
        setDisclaimerShown(true);
        const zam::ui::ApplicationDirectory chosen = installed.choose();
        QCOMPARE(chosen.path, installed.dataFolder);
        QCOMPARE(readFile(installed.database), sampleDatabase());

        ModalWatch watch;
        formZAMEditor window(chosen);
        window.Form_Load();
        QVERIFY(watch.seen().empty());
        QCOMPARE(window.currentPath(), installed.database);
        const List games(window.findChild<QAbstractItemView*>(QStringLiteral("lstGames")));
        QVERIFY(games.count() > 0);
        const QString status = window.findChild<QLabel*>(QStringLiteral("lblCredits"))->text();
        QCOMPARE(status,
            QStringLiteral("First start: the sample database was copied to ")
                + QDir::toNativeSeparators(installed.database));

        games.setCurrentRow(0);
        triggerAction(&window, "mnuEditFavorite");
        QVERIFY(watch.seen().empty());
        QVERIFY(QFileInfo(QDir(installed.dataFolder).filePath(QStringLiteral("favorites.inf"))).size() > 0);
        // Selecting a game put the credits back: the notice is shown once.
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblCredits"))->text() != status);
    }

    // The user's own database is kept on every later start; an empty one gets the sample again.
    void laterStartsKeepTheUsersDatabase_data()
    {
        QTest::addColumn<QByteArray>("database");
        QTest::addColumn<bool>("sampleAgain");
        QTest::newRow("edited database") << kTwoGamesThreeCheats << false;
        QTest::newRow("empty database") << QByteArray("") << true;
    }

    void laterStartsKeepTheUsersDatabase()
    {
        QFETCH(QByteArray, database);
        QFETCH(bool, sampleAgain);
        Installed installed;
        QCOMPARE(installed.choose().path, installed.dataFolder);
        QVERIFY(writeFile(installed.database, database));

        const zam::ui::ApplicationDirectory again = installed.choose();
        QCOMPARE(again.path, installed.dataFolder);
        QCOMPARE(!again.notice.isEmpty(), sampleAgain);
        QCOMPARE(readFile(installed.database), sampleAgain ? sampleDatabase() : database);
    }

    // A data folder that cannot be made leaves the executable's folder, and the notice says why.
    void dataFolderThatCannotBeMadeIsReported()
    {
        Installed installed;
        QVERIFY(writeFile(installed.home.filePath(QStringLiteral("data")), "a file where a folder should be"));
        const zam::ui::ApplicationDirectory chosen = installed.choose();
        QCOMPARE(chosen.path, installed.executableFolder);
        QCOMPARE(chosen.notice,
            QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(installed.dataFolder));
    }
};

ZAM_UI_TEST_MAIN(ApplicationDirectoryTest)
#include "ApplicationDirectoryTest.moc"
