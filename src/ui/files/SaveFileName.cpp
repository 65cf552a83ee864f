/*
 * Appends ".inf" to a save path chosen under the first filter when its file name has no extension.
 */
#include "files/SaveFileName.h"

#include <QDir>

#include <algorithm>

namespace zam {

QString withDatabaseExtension(const QString& path, bool firstFilterSelected)
{
    // The name starts after the last separator of either kind; with no separator, -1 + 1 puts it
    // at 0.
    const qsizetype nameAt = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator())) + 1;
    const QStringView name = QStringView(path).mid(nameAt);
    if (!firstFilterSelected || name.isEmpty() || name.lastIndexOf(QLatin1Char('.')) > 0)
        return path;
    return path + QStringLiteral(".inf");
}

} // namespace zam
