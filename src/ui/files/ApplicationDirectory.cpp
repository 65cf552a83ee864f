// Choosing the application directory, and putting the sample database into the user's data folder
// at the first start of an installed editor.
#include "files/ApplicationDirectory.h"

#include "files/DatabaseFile.h"
#include "store/Format.h"
#include "widgets/Text1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zam::ui {

namespace {

    // Tried rather than read from the permission bits, which say nothing of a read-only disk and
    // everything is writable to them for root.
    bool canMakeFileIn(const QString& folder)
    {
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zam-probe-XXXXXX")));
        return probe.open();
    }

    QString shown(const QString& path)
    {
        return QDir::toNativeSeparators(path);
    }

} // namespace

ApplicationDirectory chooseApplicationDirectory(
    const QString& executableFolder, const QString& userDataFolder, const QString& sampleDatabase)
{
    const QString databaseName = fromBytes(format::kDatabaseFileName);
    if (QFileInfo::exists(QDir(executableFolder).filePath(databaseName)) || canMakeFileIn(executableFolder))
        return { executableFolder, {} };
    if (userDataFolder.isEmpty() || !QDir().mkpath(userDataFolder))
        return { executableFolder, QStringLiteral("Cannot create the folder ") + shown(userDataFolder) };

    ApplicationDirectory chosen { userDataFolder, {} };
    const QString database = QDir(userDataFolder).filePath(databaseName);
    // An empty file counts as missing everywhere in the store, so it gets the sample too.
    if (DatabaseFile::exists(database) || !QFileInfo(sampleDatabase).isFile())
        return chosen;
    QFile::remove(database);
    if (!QFile::copy(sampleDatabase, database)) {
        chosen.notice = QStringLiteral("Cannot copy the sample database to ") + shown(database);
        return chosen;
    }
    // The installed sample may be read-only; the user's copy is there to be edited.
    QFile::setPermissions(database, QFile::permissions(database) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    chosen.notice = QStringLiteral("First start: the sample database was copied to ") + shown(database);
    return chosen;
}

ApplicationDirectory chooseApplicationDirectory()
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    return chooseApplicationDirectory(executableFolder,
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(ZAM_SAMPLE_FROM_BINDIR "/codelist.inf"))));
}

} // namespace zam::ui
