// What the user is told about the recovery journal: the offer at start-up, a journal that cannot be
// written, and one put aside because its file changed since.
#pragma once

#include <QDateTime>
#include <QString>

namespace zam {

// "Unsaved changes to <file> from <date> were found. Restore them?", the date in the user's
// locale and time zone.
QString recoveryOfferText(const QString& file, const QDateTime& written);

// The journal's path and the reason it cannot be written.
QString recoveryFailureText(const QString& copyPath, const QString& reason);

// A journal that was kept aside because the database file changed since.
QString recoveryKeptAsideText(const QString& file, const QString& asidePath);

} // namespace zam
