// The preview of an import from a DuckStation list or a libretro .cht file, and of a merge of
// another database: every game and cheat found, with what would happen to it. The user picks the
// cheats to write and, where the plan offers a choice, how; skipped ones show their reason and
// cannot be picked.
#pragma once

#include "import/CheatExchange.h"

#include <QDialog>

#include <vector>

class ImportPlanModel;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTreeView;

class formImportCheats : public QDialog {
    Q_OBJECT

public:
    // The plan must outlive the dialog. A merge names its fates as a merge does.
    explicit formImportCheats(const zam::ImportPlan& plan, QWidget* parent = nullptr, bool merge = false);

    // The picked cheats, in plan order.
    std::vector<zam::PlanPick> chosen() const;

private:
    void showSummary();
    // Ticks and choices change a row at a time, Select All every game at once: the summary follows
    // them once the changes of one event are done.
    void showSummaryLater();
    // Checks or clears every row that the filter shows.
    void checkShown(bool checked);

    const zam::ImportPlan& m_plan;
    const bool m_merge;
    ImportPlanModel* m_model = nullptr;
    QSortFilterProxyModel* m_shown = nullptr;
    QLabel* lblSummary = nullptr;
    QLineEdit* txtFilter = nullptr;
    QTreeView* tvwCheats = nullptr;
    bool m_summaryDue = false;
};
