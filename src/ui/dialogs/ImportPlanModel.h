// The rows of the import preview: the games of a plan with their cheats below them, a check box on
// every row that can be written, and a choice where the plan offers one (a game whose id another
// title has, a cheat whose name the database holds under other codes). Tens of thousands of rows
// stay quick because a row is an index into the plan, never a widget item.
#pragma once

#include "import/CheatImportPlan.h"

#include <QAbstractItemModel>

#include <cstddef>
#include <vector>

class ImportPlanModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { NameColumn, FateColumn, ChoiceColumn, ColumnCount };
    // The choices a row offers (QStringList) and the one taken (int); Qt::EditRole sets it.
    static constexpr int ChoicesRole = Qt::UserRole + 1;
    static constexpr int ChoiceRole = Qt::UserRole + 2;

    // The plan must outlive the model.
    explicit ImportPlanModel(const zam::ImportPlan& plan, bool merge, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Checks or clears these cheat rows of a game (every row of it when `rows` is empty).
    void setChecked(int game, const std::vector<int>& rows, bool checked);
    // Whether any row offers a choice, so that the choice column is worth showing.
    bool anyChoice() const;

    // What the ticked rows write with the choices made: cheats added (a keep-both one too) and
    // cheats of the database replaced.
    struct Tally {
        std::size_t added = 0, replaced = 0;
    };
    Tally tally() const { return m_tally; }

    // The picked cheats, in plan order, with the choices made.
    std::vector<zam::PlanPick> picks() const;

private:
    struct GameRow {
        bool intoSameId = false;
        std::vector<bool> checked; // per cheat
        std::vector<zam::MergeChoice> choices; // per cheat
        std::size_t checkedCount = 0, writable = 0; // of the cheats as they stand (see intoSameId)
        Tally tally; // of the checked ones
    };

    const std::vector<zam::PlannedCheat>& cheatsOf(std::size_t game) const;
    bool cheatCheckable(std::size_t game, std::size_t cheat) const;
    Qt::CheckState gameState(std::size_t game) const;
    QString gameFate(std::size_t game) const;
    QString cheatFate(const zam::PlannedCheat& cheat) const;
    QStringList cheatChoices(const zam::PlannedCheat& cheat) const;
    void setCheat(std::size_t game, std::size_t cheat, bool checked);
    void recount(std::size_t game);
    void gameChanged(int game);

    const zam::ImportPlan& m_plan;
    const bool m_merge;
    std::vector<GameRow> m_rows;
    Tally m_tally; // of every game
};
