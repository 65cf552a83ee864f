// The models behind lstGames and the hidden lstIDs: the listed games as references into the
// document, so that a listing of 100,000 games copies no titles and a filter is one reset.
#pragma once

#include "edit/Document.h"

#include <QAbstractListModel>
#include <QIdentityProxyModel>

#include <optional>
#include <string>
#include <vector>

namespace zam::ui {

// One row per listed game, showing its title; the tooltip shows title and id. A very long title
// or id is shown cut (see shownText).
class GameListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit GameListModel(const Document& document, QObject* parent = nullptr);

    // Replaces the listing (a rebuild): views lose their current row.
    void setGames(std::vector<GameRef> games);
    // The same without a copy: the document keeps the listing for the next time too.
    void setGames(SharedGameRefs games);
    void appendGame(GameRef game);
    void removeGame(int row);

    GameRef game(int row) const;
    // The row that lists this game, or -1.
    int rowOf(GameRef game) const;
    // The first row from the top whose title begins with text, in any letter case, or -1.
    int findTitlePrefix(const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Without the generic checks: a view lays out 100,000 rows by asking for each one's index.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Search {
        std::u16string prefix; // case-folded
        int row = -1;
    };

    // A listing to change in place: copied first while the document shares it.
    std::vector<GameRef>& ownGames();

    const Document& m_document;
    SharedGameRefs m_games;
    // The last incremental search, until the rows change.
    mutable std::optional<Search> m_lastSearch;
};

// The same rows showing the games' ids.
class GameIdModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit GameIdModel(const Document& document, GameListModel* games, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const Document& m_document;
    GameListModel* m_games;
};

} // namespace zam::ui
