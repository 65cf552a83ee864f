// The game browser: the region options, the find box and the list of games (with the hidden list
// of their ids). It lists the document's games and says which one the user chose.
#pragma once

#include "edit/Document.h"

#include <QGroupBox>

#include <string>
#include <vector>

class QAbstractItemView;
class QButtonGroup;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

namespace zam::ui {

class GameIdModel;
class GameListModel;
class StatusLine;

class GameBrowser : public QGroupBox {
    Q_OBJECT

public:
    GameBrowser(zam::Document& document, StatusLine& status, QWidget* parent = nullptr);

    void ListGames(const std::string& filter);
    // Lists the games again under the region or the find text that listed them.
    void relist();
    // Every game listed, as the All option lists them (again when it is already checked).
    void listAll(bool again);
    bool listsAll() const;
    // An empty list under the All option, before the document's text goes.
    void clearForLoad();
    // Checks the All option afresh, which lists every game of a new text.
    void showLoaded();

    std::string GetGameKey() const;
    int currentRow() const;
    int rowOf(const zam::GameRef& game) const;
    zam::GameRef gameAt(int row) const;
    int rowCount() const;
    QModelIndex currentIndex() const;
    // Makes `row` (or no row for -1) current; a quiet change tells nobody.
    void setCurrentRow(int row, bool quiet);
    void scrollToRow(int row);
    // A game that a new cheat made, or that an import brought, at the top of the list.
    void appendGame(const zam::GameRef& game);
    // Takes the row of a deleted game out of the list; `selected` was current before the delete.
    void removeGame(const zam::GameRef& gone, int selected);
    void setGamesTooltip(std::size_t listed, std::size_t seen);

    // Typing at once searches the game list.
    void focusFind();
    QListView* gameList() const { return lstGames; }
    GameListModel* model() const { return m_games; }
    std::vector<QWidget*> tabOrder() const;

signals:
    // The user made a game current, or none: GetGameKey() says which.
    void gameChosen();
    // Every listed game changed: nothing is current.
    void gamesListed();
    void deleteRequested();
    void menuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Redraw(QWidget* Obj, bool enabled);
    void opGameList_Click(int Index);
    void btnFind_Click();
    void txtFind_Change();
    void txtFind_KeyDown(int KeyCode);
    void lstGames_Click();
    void lstGames_KeyDown(int KeyCode);
    void lstGames_MouseDown(const QPoint& pos);
    void uncheckRegions();

    zam::Document& m_document;
    StatusLine& m_status;
    // Set while the browser itself changes the list's rows, so that no click handler runs for it.
    bool m_quiet = false;

    QRadioButton* opGameList[4] = {};
    QButtonGroup* m_regionGroup = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* btnFind = nullptr;
    QListView* lstGames = nullptr;
    QListView* lstIDs = nullptr;
    GameListModel* m_games = nullptr;
    GameIdModel* m_ids = nullptr;
};

} // namespace zam::ui
