// The Check Database dock.
#include "docks/CheckDock.h"

#include "docks/ResultList.h"
#include "edit/Document.h"
#include "store/DatabaseText.h"
#include "validate/DatabaseCheck.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zam::ui {

CheckDock::CheckDock(const zam::Document& document, QWidget* parent)
    : QDockWidget(QStringLiteral("Check Database"), parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("dockCheck"));
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    chkErrorsOnly = new QCheckBox(QStringLiteral("Errors only"));
    chkErrorsOnly->setObjectName(QStringLiteral("chkErrorsOnly"));
    chkErrorsOnly->setToolTip(QStringLiteral("Hide the warnings of the code rules"));
    layout->addWidget(chkErrorsOnly);
    m_stale = new QWidget;
    auto* staleRow = new QHBoxLayout(m_stale);
    staleRow->setContentsMargins(0, 0, 0, 0);
    lblCheckStale
        = new QLabel(QStringLiteral("The database changed since this check: these results may be out of date."));
    lblCheckStale->setObjectName(QStringLiteral("lblCheckStale"));
    lblCheckStale->setWordWrap(true);
    // Alt+A is Add's.
    btnCheckAgain = new QPushButton(QStringLiteral("Chec&k Again"));
    btnCheckAgain->setObjectName(QStringLiteral("btnCheckAgain"));
    btnCheckAgain->setAutoDefault(false);
    staleRow->addWidget(lblCheckStale, 1);
    staleRow->addWidget(btnCheckAgain);
    m_stale->hide();
    layout->addWidget(m_stale);
    lstCheckResults = new ResultList("lstCheckResults", QStringLiteral("Problems found"));
    // Small icons keep each result one line of text high, as long lists want.
    const int small = lstCheckResults->style()->pixelMetric(QStyle::PM_SmallIconSize);
    lstCheckResults->setIconSize(QSize(small, small));
    layout->addWidget(lstCheckResults);
    setWidget(panel);
    connect(lstCheckResults, &ResultList::targetActivated, this, &CheckDock::targetActivated);
    connect(chkErrorsOnly, &QCheckBox::toggled, this, &CheckDock::showErrorsOnly);
    connect(btnCheckAgain, &QPushButton::clicked, this, &CheckDock::checkDatabase);
}

namespace {

    constexpr int kSeverityRole = Qt::UserRole + 10;

    QIcon severityIcon(zam::Severity severity)
    {
        switch (severity) {
        case zam::Severity::Warning:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        case zam::Severity::Note:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        case zam::Severity::Error:
            break;
        }
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    }

    // A warning names its rule, so that it can be looked up: right after the line number, where a
    // narrow dock does not cut it off.
    QString entryText(const zam::CheckProblem& problem)
    {
        QString text = fromBytes(zam::problemText(problem));
        if (!problem.rule.empty()) {
            const qsizetype afterLine = text.indexOf(QStringLiteral(": ")) + 2;
            text.insert(afterLine, QLatin1Char('[') + fromBytes(std::string(problem.rule)) + QStringLiteral("] "));
        }
        return text;
    }

} // namespace

void CheckDock::showErrorsOnly(bool errorsOnly)
{
    for (int row = 0; row < lstCheckResults->count(); ++row) {
        QListWidgetItem* item = lstCheckResults->item(row);
        item->setHidden(errorsOnly && item->data(kSeverityRole).toInt() != int(zam::Severity::Error));
    }
}

void CheckDock::checkDatabase()
{
    BusyCursor busy;
    // The text as it would be saved now, unsaved edits of the selected game included.
    std::vector<zam::CheckProblem> problems = zam::checkDatabase(m_document.flatText());
    // Errors first, each part in line order.
    std::stable_partition(problems.begin(), problems.end(),
        [](const zam::CheckProblem& problem) { return problem.severity == zam::Severity::Error; });
    lstCheckResults->clear();
    std::size_t errors = 0, warnings = 0, notes = 0;
    for (const zam::CheckProblem& problem : problems) {
        auto* item = new QListWidgetItem(severityIcon(problem.severity), entryText(problem), lstCheckResults);
        item->setToolTip(item->text());
        item->setData(kSeverityRole, int(problem.severity));
        errors += problem.severity == zam::Severity::Error;
        warnings += problem.severity == zam::Severity::Warning;
        notes += problem.severity == zam::Severity::Note;
        if (!problem.title.empty() || !problem.id.empty()) {
            const bool aboutACheat = problem.kind == zam::ProblemKind::Entry
                || problem.kind == zam::ProblemKind::DuplicateCheat
                || (problem.kind == zam::ProblemKind::CodeWarning && !problem.description.empty());
            ResultList::setTarget(
                item, zam::makeGameKey(problem.title, problem.id), aboutACheat ? problem.description : std::string());
        }
    }
    showErrorsOnly(chkErrorsOnly->isChecked());
    // The errors are the problems, as before there were warnings; these follow only when found.
    m_foundTitle = errors == 0
        ? QStringLiteral("Check Database: no problems found")
        : QStringLiteral("Check Database: ") + counted(errors, "problem") + QStringLiteral(" found");
    if (warnings != 0)
        m_foundTitle += QStringLiteral(", ") + counted(warnings, "warning");
    if (notes != 0)
        m_foundTitle += QStringLiteral(", ") + counted(notes, "note");
    setWindowTitle(m_foundTitle);
    m_stale->hide();
    show();
    raise();
}

// Checking again after every edit would read the whole text each time, and checking only the games
// an edit touched would leave the line numbers of every later result and what spans the whole file
// (repeated headers, an id under two titles) wrong: the results say instead that they are older
// than the text, with a button to check again.
void CheckDock::documentChanged()
{
    if (m_foundTitle.isEmpty())
        return;
    setWindowTitle(std::exchange(m_foundTitle, QString()) + QStringLiteral(" before the last change"));
    m_stale->show();
}

} // namespace zam::ui
