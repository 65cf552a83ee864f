#include "session/RecoveryTexts.h"

#include <QDir>
#include <QLocale>

namespace zam {

QString recoveryOfferText(const QString& file, const QDateTime& written)
{
    return QStringLiteral("Unsaved changes to ") + file + QStringLiteral(" from ")
        + QLocale().toString(written.toLocalTime(), QLocale::ShortFormat)
        + QStringLiteral(" were found. Restore them?");
}

QString recoveryFailureText(const QString& copyPath, const QString& reason)
{
    QString text = QStringLiteral("The recovery copy ") + QDir::toNativeSeparators(copyPath)
        + QStringLiteral(" cannot be written: ") + reason;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QStringLiteral(" Until it can, a crash loses every unsaved change.");
}

QString recoveryKeptAsideText(const QString& file, const QString& asidePath)
{
    return QStringLiteral("Unsaved changes to ") + file
        + QStringLiteral(" were found, but the file changed since; they were kept in ")
        + QDir::toNativeSeparators(asidePath) + QLatin1Char('.');
}

} // namespace zam
