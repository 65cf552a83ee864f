/*
 * Builds the English messages the editor shows about recovery journals: the offer to restore a
 * file's unsaved changes, a journal that cannot be written, a journal kept aside instead of
 * offered, and the start-up list of other databases' journals. Every time shown goes through
 * shownTime, so each message shows it the same way, and every path goes through native separators.
 * The offer and kept-aside texts take the file name as given by the caller; the list uses
 * untitledName() for a journal with no database path.
 */
#include "session/RecoveryTexts.h"

#include <QDir>
#include <QLocale>

namespace zam {
namespace {

    // Converts to local time before formatting, so a time held in UTC or another zone is shown as
    // the user's own clock read it; ShortFormat keeps both date and time brief.
    QString shownTime(const QDateTime& written)
    {
        return QLocale().toString(written.toLocalTime(), QLocale::ShortFormat);
    }

} // namespace

QString recoveryOfferText(const QString& file, const QDateTime& written, bool lastStepLost)
{
    QString text = QStringLiteral("Unsaved changes to ") + file + QStringLiteral(" from ") + shownTime(written)
        + QStringLiteral(" were found.");
    if (lastStepLost)
        text += QStringLiteral(
            " The last step before the crash was cut short and is lost; the steps before it are whole.");
    return text + QStringLiteral(" Restore them?");
}

QString recoveryFailureText(const QString& copyPath, const QString& reason)
{
    QString text = QStringLiteral("The recovery copy ") + QDir::toNativeSeparators(copyPath)
        + QStringLiteral(" cannot be written: ") + reason;
    // The reason comes from elsewhere and may or may not end in a full stop; one is added only
    // when missing, so the sentence that follows is never run on or doubled.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QStringLiteral(" Until it can, a crash loses every unsaved change.");
}

QString recoveryKeptAsideText(const QString& file, const RecoveryJournal::KeptAside& aside)
{
    QString why;
    // Each of the five Aside values has its own case; with no default, a value left out here would
    // leave `why` empty.
    switch (aside.why) {
    case RecoveryJournal::Aside::FileChanged:
        why = QStringLiteral("but the file changed since");
        break;
    case RecoveryJournal::Aside::Damaged:
        why = QStringLiteral("but their journal is damaged");
        break;
    case RecoveryJournal::Aside::NotAJournal:
        why = QStringLiteral("but their journal is not one the editor wrote");
        break;
    case RecoveryJournal::Aside::Unreadable:
        // detail holds the system's reason and is filled for Unreadable journals.
        why = QStringLiteral("but their journal cannot be read (%1)").arg(aside.detail);
        break;
    case RecoveryJournal::Aside::NotFitting:
        why = QStringLiteral("but they do not fit the file");
        break;
    }
    return QStringLiteral("Unsaved changes to ") + file + QStringLiteral(" were found, ") + why
        + QStringLiteral("; they were kept in ") + QDir::toNativeSeparators(aside.path) + QLatin1Char('.');
}

QString untitledName()
{
    return QStringLiteral("an untitled database");
}

QString otherRecoveriesText(const std::vector<RecoveryJournal::Pending>& pending)
{
    QString text = QStringLiteral("Unsaved changes to other databases were found:") + QLatin1Char('\n');
    // One line per pending journal; an empty databasePath marks an untitled text and is named by
    // untitledName().
    for (const RecoveryJournal::Pending& one : pending)
        text += QLatin1Char('\n')
            + QStringLiteral("%1, last edited %2")
                  .arg(one.databasePath.isEmpty() ? untitledName() : QDir::toNativeSeparators(one.databasePath),
                      shownTime(one.recovered.written));
    // The closing advice changes with the count: with three journals, Restore opens only the first
    // and the other two are offered again at the next start.
    text += QStringLiteral("\n\n")
        + (pending.size() > 1
                ? QStringLiteral(
                    "Restore opens the first one and restores it; the others are offered again at the next start. "
                    "Later keeps them all for the next start; Discard removes them.")
                : QStringLiteral(
                    "Restore opens it and restores the changes. Later keeps them for the next start; Discard "
                    "removes them."));
    return text;
}

} // namespace zam
