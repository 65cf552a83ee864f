// The Check Database dock.
#include "docks/CheckDock.h"

#include "docks/ResultList.h"
#include "edit/Document.h"
#include "store/DatabaseText.h"
#include "validate/DatabaseCheck.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include <utility>

namespace zam::ui {

CheckDock::CheckDock(const zam::Document& document, QWidget* parent)
    : QDockWidget(QStringLiteral("Check Database"), parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("dockCheck"));
    lstCheckResults = new ResultList("lstCheckResults", QStringLiteral("Problems found"));
    setWidget(lstCheckResults);
    connect(lstCheckResults, &ResultList::targetActivated, this, &CheckDock::targetActivated);
}

void CheckDock::checkDatabase()
{
    BusyCursor busy;
    // The text as it would be saved now, unsaved edits of the selected game included.
    const std::vector<zam::CheckProblem> problems = zam::checkDatabase(m_document.flatText());
    lstCheckResults->clear();
    for (const zam::CheckProblem& problem : problems) {
        auto* item = new QListWidgetItem(fromBytes(zam::problemText(problem)), lstCheckResults);
        item->setToolTip(item->text());
        if (!problem.title.empty() || !problem.id.empty()) {
            const bool aboutACheat
                = problem.kind == zam::ProblemKind::Entry || problem.kind == zam::ProblemKind::DuplicateCheat;
            ResultList::setTarget(
                item, zam::makeGameKey(problem.title, problem.id), aboutACheat ? problem.description : std::string());
        }
    }
    m_foundTitle = problems.empty()
        ? QStringLiteral("Check Database: no problems found")
        : QStringLiteral("Check Database: ") + counted(problems.size(), "problem") + QStringLiteral(" found");
    setWindowTitle(m_foundTitle);
    show();
    raise();
}

// Checking again after every edit would read the whole text each time: the results say instead
// that they are older than the text, until the user checks again.
void CheckDock::documentChanged()
{
    if (m_foundTitle.isEmpty())
        return;
    setWindowTitle(std::exchange(m_foundTitle, QString()) + QStringLiteral(" before the last change"));
}

} // namespace zam::ui
