// The application directory: the folder where codelist.inf and favorites.inf live. A portable copy
// keeps them beside the executable; an installed copy keeps them in the user's data folder.
#pragma once

#include <QString>

namespace zam::ui {

struct ApplicationDirectory {
    QString path;
    // What the status line says once after the first start: the sample database was put there,
    // or the data folder could not be made. Empty on every other start.
    QString notice;
};

// The executable's folder when it holds codelist.inf or a file can be made in it (a portable
// copy, as ./run builds it); otherwise `userDataFolder`, created when missing, where a copy of
// `sampleDatabase` becomes codelist.inf when there is none or it is empty.
ApplicationDirectory chooseApplicationDirectory(
    const QString& executableFolder, const QString& userDataFolder, const QString& sampleDatabase);

// The same for the running program: its own folder, the user's data folder of the application
// (QStandardPaths::AppDataLocation) and the sample database installed beside it.
ApplicationDirectory chooseApplicationDirectory();

} // namespace zam::ui
