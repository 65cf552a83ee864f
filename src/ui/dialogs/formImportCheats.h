// The preview of an import from a DuckStation list or a libretro .cht file: every game and cheat
// found, with what would happen to it. The user picks the cheats to write; skipped ones show their
// reason and cannot be picked.
#pragma once

#include "import/CheatExchange.h"

#include <QDialog>

#include <cstddef>
#include <utility>
#include <vector>

class QLabel;
class QTreeWidget;

class formImportCheats : public QDialog {
    Q_OBJECT

public:
    // The plan must outlive the dialog.
    explicit formImportCheats(const zam::ImportPlan& plan, QWidget* parent = nullptr);

    // The picked cheats as (game, cheat) positions in the plan, in plan order.
    std::vector<std::pair<std::size_t, std::size_t>> chosen() const;

private:
    void fill();

    const zam::ImportPlan& m_plan;
    QLabel* lblSummary = nullptr;
    QTreeWidget* tvwCheats = nullptr;
};
