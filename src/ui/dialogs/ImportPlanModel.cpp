/*
 * Presents an import plan as a two-level Qt tree: each game is a top-level row, and its cheats sit
 * beneath it, across three columns for the name with its check box, what happens, and a choice.
 * The plan is only read. Ticks, merge choices and each game's into-same-id flag live in m_rows.
 * Every change runs recount, which keeps that game's counts and the model-wide tally in step, and
 * then gameChanged tells the views. Which list of cheats a game shows depends on its into-same-id
 * flag, through cheatsOf. picks() turns the final ticks and choices into the chosen cheats.
 */
#include "dialogs/ImportPlanModel.h"

#include "widgets/Text1252.h"

#include <QBrush>
#include <QStringList>

namespace {

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The order of the choices a cheat row offers.
constexpr zam::MergeChoice kMergeChoices[]
    = { zam::MergeChoice::KeepBoth, zam::MergeChoice::TakeTheirs, zam::MergeChoice::KeepMine };

// The position in kMergeChoices is also the index into the list from cheatChoices. For example,
// TakeTheirs gives 1, which is "Take theirs". A value not in the table falls back to 0.
int choiceIndex(zam::MergeChoice choice)
{
    for (int i = 0; i < 3; ++i)
        if (kMergeChoices[i] == choice)
            return i;
    return 0;
}

// What a choice cell gives for a role: the choice taken as text or as its index, or every choice.
QVariant choiceData(const QStringList& choices, int taken, int role)
{
    // taken must index choices. Game rows pass 0 or 1 into a two-entry list, and cheat rows pass
    // choiceIndex into a three-entry list.
    if (role == Qt::DisplayRole)
        return choices[taken];
    if (role == ImportPlanModel::ChoicesRole)
        return choices;
    if (role == ImportPlanModel::ChoiceRole || role == Qt::EditRole)
        return taken;
    return {};
}

// Game rows carry 0 as their internal id, cheat rows their game's row plus one.
quintptr cheatRowsOf(int game)
{
    // Game 0's cheats carry id 1 and game 4's carry id 5. The id is never 0, so 0 alone marks a
    // game row, and parent() subtracts one to get back.
    return quintptr(game) + 1;
}

} // namespace

ImportPlanModel::ImportPlanModel(const zam::ImportPlan& plan, bool merge, QObject* parent)
    : QAbstractItemModel(parent)
    , m_plan(plan)
    , m_merge(merge)
    , m_rows(plan.games.size())
{
    // A merge keeps both by default. An import keeps the database's cheat: a file read again
    // after its cheats were fixed in the database must not take the fixes back unasked.
    const zam::MergeChoice first = merge ? zam::MergeChoice::KeepBoth : zam::MergeChoice::KeepMine;
    // Every cheat starts ticked with the default choice. recount then adds the game's counts into
    // m_tally, which starts at zero.
    for (std::size_t g = 0; g < m_rows.size(); ++g) {
        const std::size_t count = plan.games[g].cheats.size();
        m_rows[g].checked.assign(count, true);
        m_rows[g].choices.assign(count, first);
        recount(g);
    }
}

QModelIndex ImportPlanModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return std::size_t(row) < m_rows.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Cheat rows and the non-first columns of a game have no children, so the tree never goes
    // deeper than two levels.
    if (parent.internalId() != 0 || parent.column() != 0)
        return {};
    if (std::size_t(row) >= m_plan.games[std::size_t(parent.row())].cheats.size())
        return {};
    return createIndex(row, column, cheatRowsOf(parent.row()));
}

QModelIndex ImportPlanModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // Id 5 gives game row 4 in column 0, the column under which index() creates cheat rows.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int ImportPlanModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_rows.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return int(m_plan.games[std::size_t(parent.row())].cheats.size());
}

int ImportPlanModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

const std::vector<zam::PlannedCheat>& ImportPlanModel::cheatsOf(std::size_t game) const
{
    const zam::PlannedGame& planned = m_plan.games[game];
    // Once a game is put into the same-id title, its cheats' fates and writability come from the
    // list planned against that title.
    return m_rows[game].intoSameId ? planned.intoSameId : planned.cheats;
}

bool ImportPlanModel::cheatCheckable(std::size_t game, std::size_t cheat) const
{
    return cheatsOf(game)[cheat].writable();
}

// The game's old tally comes off the total first and the new one goes on after, so m_tally stays
// the sum of all games without walking them. For example, with a game at 3 added and a total of
// 10, unticking one cheat gives 7, then 2, then 9.
void ImportPlanModel::recount(std::size_t game)
{
    GameRow& row = m_rows[game];
    m_tally.added -= row.tally.added;
    m_tally.replaced -= row.tally.replaced;
    row.checkedCount = 0;
    row.writable = 0;
    row.tally = {};
    const std::vector<zam::PlannedCheat>& cheats = cheatsOf(game);
    for (std::size_t c = 0; c < row.checked.size(); ++c) {
        const bool writable = cheats[c].writable();
        row.writable += writable;
        // Unwritable cheats keep their initial tick in checked, so they are filtered out here and
        // count only toward neither total.
        if (!row.checked[c] || !writable)
            continue;
        ++row.checkedCount;
        // A cheat without a choice counts as added, and so does KeepBoth, which writes theirs
        // alongside. TakeTheirs counts as replaced. KeepMine writes nothing, so it counts only in
        // checkedCount.
        if (!cheats[c].offersChoice())
            ++row.tally.added;
        else if (row.choices[c] == zam::MergeChoice::KeepBoth)
            ++row.tally.added;
        else if (row.choices[c] == zam::MergeChoice::TakeTheirs)
            ++row.tally.replaced;
    }
    m_tally.added += row.tally.added;
    m_tally.replaced += row.tally.replaced;
}

Qt::CheckState ImportPlanModel::gameState(std::size_t game) const
{
    const GameRow& row = m_rows[game];
    // checkedCount counts only writable ticked cheats, so it never exceeds writable. For example,
    // 2 of 5 gives PartiallyChecked.
    return row.checkedCount == 0           ? Qt::Unchecked
        : row.checkedCount == row.writable ? Qt::Checked
                                           : Qt::PartiallyChecked;
}

QString ImportPlanModel::gameFate(std::size_t game) const
{
    const zam::PlannedGame& planned = m_plan.games[game];
    // The order of these tests matters: a game put into the same-id title reports that title even
    // if it is also known or has nothing writable.
    if (m_rows[game].intoSameId)
        return QStringLiteral("Into %1, which has the same id").arg(utf8(planned.sameIdTitle));
    if (planned.known)
        return QStringLiteral("In the database");
    if (m_rows[game].writable == 0)
        return QStringLiteral("Nothing to write: every cheat is skipped");
    if (!planned.sameIdTitle.empty())
        return QStringLiteral("New game, though %1 has the same id").arg(utf8(planned.sameIdTitle));
    return QStringLiteral("New game");
}

QString ImportPlanModel::cheatFate(const zam::PlannedCheat& cheat) const
{
    switch (cheat.fate) {
    case zam::CheatFate::New:
        return m_merge ? QStringLiteral("New cheat") : QStringLiteral("New");
    case zam::CheatFate::Replaces:
        return QStringLiteral("Other codes or comment under the same name");
    case zam::CheatFate::Unchanged:
        return QStringLiteral("Unchanged: the database holds the same cheat");
    case zam::CheatFate::SameCheat:
        return QStringLiteral("Same cheat: the same codes as %1").arg(utf8(cheat.detail));
    case zam::CheatFate::DifferentCodes:
        return QStringLiteral("Different codes under the same name");
    case zam::CheatFate::Skipped:
        break;
    }
    // This is reached for Skipped and for any fate the switch does not return from. The reason is
    // followed by the detail in parentheses only when a detail is present.
    return QStringLiteral("Skipped: ") + utf8(std::string(zam::skipReasonText(cheat.reason)))
        + (cheat.detail.empty() ? QString() : QStringLiteral(" (") + utf8(cheat.detail) + QLatin1Char(')'));
}

QStringList ImportPlanModel::cheatChoices(const zam::PlannedCheat& cheat) const
{
    if (!cheat.offersChoice())
        return {};
    // The order must match kMergeChoices, because choiceIndex gives the shown index and setData
    // maps an index back through that table.
    return { QStringLiteral("Keep both, theirs as %1").arg(zam::fromBytes(cheat.bothDescription)),
        QStringLiteral("Take theirs"), QStringLiteral("Keep mine") };
}

QVariant ImportPlanModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == 0) {
        const std::size_t g = std::size_t(index.row());
        const zam::PlannedGame& game = m_plan.games[g];
        switch (index.column()) {
        case NameColumn:
            if (role == Qt::DisplayRole)
                return utf8(game.title) + QStringLiteral(" (") + utf8(game.id) + QLatin1Char(')');
            // The check state is offered only where flags grants a box, so a game with nothing
            // writable shows none.
            if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
                return gameState(g);
            break;
        case FateColumn:
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
                return gameFate(g);
            break;
        case ChoiceColumn: {
            if (game.sameIdTitle.empty())
                break;
            const QStringList choices { QStringLiteral("Add as a new game"),
                QStringLiteral("Put into %1").arg(utf8(game.sameIdTitle)) };
            // Index 1 means putting the cheats into the same-id title, which matches setData's
            // test of choice == 1.
            return choiceData(choices, m_rows[g].intoSameId ? 1 : 0, role);
        }
        }
        return {};
    }

    const std::size_t g = std::size_t(index.internalId() - 1);
    const std::size_t c = std::size_t(index.row());
    const zam::PlannedCheat& cheat = cheatsOf(g)[c];
    switch (index.column()) {
    case NameColumn:
        if (role == Qt::DisplayRole)
            return cheat.name.empty() ? QStringLiteral("(no name)") : utf8(cheat.name);
        // An unwritable cheat returns no check state, so it shows no box even though checked holds
        // true for it.
        if (role == Qt::CheckStateRole && cheat.writable())
            return m_rows[g].checked[c] ? Qt::Checked : Qt::Unchecked;
        break;
    case FateColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return cheatFate(cheat);
        if (role == Qt::ForegroundRole && !cheat.writable())
            return QBrush(Qt::gray);
        break;
    case ChoiceColumn: {
        const QStringList choices = cheatChoices(cheat);
        if (choices.isEmpty())
            break;
        return choiceData(choices, choiceIndex(m_rows[g].choices[c]), role);
    }
    }
    return {};
}

QVariant ImportPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Game / Cheat");
    case FateColumn:
        return QStringLiteral("What happens");
    case ChoiceColumn:
        return QStringLiteral("Choice");
    }
    return {};
}

Qt::ItemFlags ImportPlanModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool game = index.internalId() == 0;
    const std::size_t g = game ? std::size_t(index.row()) : std::size_t(index.internalId() - 1);
    if (index.column() == NameColumn) {
        // The choice column becomes editable only where data gives a list, the same list the
        // editor fills its combo box from.
        if (game ? m_rows[g].writable > 0 : cheatCheckable(g, std::size_t(index.row())))
            flags |= Qt::ItemIsUserCheckable;
    } else if (index.column() == ChoiceColumn && data(index, ChoicesRole).isValid()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void ImportPlanModel::gameChanged(int game)
{
    const QModelIndex row = index(game, 0);
    const int cheats = rowCount(row);
    // The game's row comes first, then all its cheats in one range. Changing the flag swaps the
    // cheat list behind them, and ticks change the game's check state.
    emit dataChanged(row, index(game, ColumnCount - 1));
    if (cheats > 0)
        emit dataChanged(index(0, 0, row), index(cheats - 1, ColumnCount - 1, row));
}

void ImportPlanModel::setCheat(std::size_t game, std::size_t cheat, bool checked)
{
    // An unwritable cheat is ignored, so checking every row never ticks one.
    if (cheatCheckable(game, cheat))
        m_rows[game].checked[cheat] = checked;
}

bool ImportPlanModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const bool game = index.internalId() == 0;
    const std::size_t g = game ? std::size_t(index.row()) : std::size_t(index.internalId() - 1);
    if (role == Qt::CheckStateRole && index.column() == NameColumn) {
        // Any value other than Unchecked, PartiallyChecked included, ticks the row. A game's box
        // passes an empty list, which means all of its cheats.
        const bool checked = value.toInt() != Qt::Unchecked;
        if (game)
            setChecked(int(g), {}, checked);
        else
            setChecked(int(g), { index.row() }, checked);
        return true;
    }
    // An edit is accepted only where flags allows it, so a game without a same-id title or a cheat
    // without a choice refuses.
    if ((role == Qt::EditRole || role == ChoiceRole) && (flags(index) & Qt::ItemIsEditable)) {
        const int choice = value.toInt();
        if (game) {
            // Any value other than 1 adds the game as new. recount follows because cheatsOf now
            // reads the other list.
            m_rows[g].intoSameId = choice == 1;
            recount(g);
        } else if (choice >= 0 && choice < 3) {
            m_rows[g].choices[std::size_t(index.row())] = kMergeChoices[choice];
            recount(g);
        } else {
            // A cheat choice outside 0 to 2 leaves the row as it is.
            return false;
        }
        gameChanged(int(g));
        return true;
    }
    return false;
}

void ImportPlanModel::setChecked(int game, const std::vector<int>& rows, bool checked)
{
    const std::size_t g = std::size_t(game);
    // With an empty list the second loop does nothing. recount and gameChanged run once per call,
    // not once per cheat.
    if (rows.empty()) {
        for (std::size_t c = 0; c < m_rows[g].checked.size(); ++c)
            setCheat(g, c, checked);
    }
    for (const int row : rows)
        setCheat(g, std::size_t(row), checked);
    recount(g);
    gameChanged(game);
}

bool ImportPlanModel::anyChoice() const
{
    // Only each game's own cheat list is looked at, not its same-id list, and the first choice
    // found ends the walk.
    for (const zam::PlannedGame& game : m_plan.games) {
        if (!game.sameIdTitle.empty())
            return true;
        for (const zam::PlannedCheat& cheat : game.cheats)
            if (cheat.offersChoice())
                return true;
    }
    return false;
}

std::vector<zam::PlanPick> ImportPlanModel::picks() const
{
    std::vector<zam::PlanPick> out;
    for (std::size_t g = 0; g < m_rows.size(); ++g) {
        const GameRow& row = m_rows[g];
        for (std::size_t c = 0; c < row.checked.size(); ++c)
            if (row.checked[c] && cheatCheckable(g, c))
                out.push_back({ g, c, row.intoSameId, row.choices[c] });
    }
    return out;
}
