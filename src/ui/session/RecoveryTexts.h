// What the user is told about the recovery journal: the offer when a file is loaded, a journal that
// cannot be written, one put aside instead of offered, and the journals of other files at start-up.
#pragma once

#include "session/RecoveryJournal.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace zam {

// "Unsaved changes to <file> from <date> were found. Restore them?", the date in the user's
// locale and time zone; when the crash cut the last step short, the question says it is lost.
QString recoveryOfferText(const QString& file, const QDateTime& written, bool lastStepLost = false);

// The journal's path and the reason it cannot be written.
QString recoveryFailureText(const QString& copyPath, const QString& reason);

// A journal that was kept aside instead of offered, and why.
QString recoveryKeptAsideText(const QString& file, const RecoveryJournal::KeptAside& aside);

// The question at start-up about the journals of files that are not open: each file (or an
// untitled database) and when it was last edited.
QString otherRecoveriesText(const std::vector<RecoveryJournal::Pending>& pending);
QString untitledName();

} // namespace zam
