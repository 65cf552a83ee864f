// The model behind lstCheats: the descriptions of the listed game's records.
#pragma once

#include "browse/CheatList.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace zam::ui {

// One row per record, showing its description, also as the tooltip (a very long one cut, see
// shownText).
class CheatListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the listing: views lose their current row.
    void setCheats(std::vector<CheatEntry> cheats);
    // The description as the document holds it.
    const std::string& description(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<CheatEntry> m_cheats;
};

} // namespace zam::ui
