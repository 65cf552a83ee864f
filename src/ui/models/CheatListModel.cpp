// The model behind the cheat list.
#include "models/CheatListModel.h"

#include "widgets/WidgetHelpers.h"

namespace zam::ui {

// The reset brackets the swap, so attached views drop their current row and indexes before the
// vector changes, then read the new count.
void CheatListModel::setCheats(std::vector<CheatEntry> cheats)
{
    beginResetModel();
    m_cheats = std::move(cheats);
    endResetModel();
}

const std::string& CheatListModel::description(int row) const
{
    // A row that is negative or past the end gets this empty static string, which lives for the
    // whole run, so the returned reference never dangles.
    static const std::string none;
    return row >= 0 && row < int(m_cheats.size()) ? m_cheats[std::size_t(row)].description : none;
}

int CheatListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_cheats.size());
}

QVariant CheatListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return shownText(description(index.row()));
}

} // namespace zam::ui
