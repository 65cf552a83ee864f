// The Search All Games dock: the cheats of every game whose description, comment or code holds a
// text, searched in slices so that typing never waits; each match leads to its game and cheat.
#pragma once

#include <QDockWidget>

#include <memory>
#include <string>

class QLineEdit;
class QTimer;

namespace zam {
class CheatSearch;
class Document;
}

namespace zam::ui {

class ResultList;

class SearchAllDock : public QDockWidget {
    Q_OBJECT

public:
    SearchAllDock(const zam::Document& document, QWidget* parent);
    ~SearchAllDock() override;

    // Shows the dock with the search box focused.
    void showSearch();
    // The text changed (an edit, an undo, a load): a search that has begun starts again.
    void documentChanged();

signals:
    void targetActivated(const std::string& key, const std::string& description);

private:
    void txtSearchAll_Change();
    bool txtSearchAll_KeyDown(int KeyCode);
    void searchSlice();

    const zam::Document& m_document;
    QLineEdit* txtSearchAll = nullptr;
    ResultList* lstSearchResults = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<zam::CheatSearch> m_search;
    std::size_t m_next = 0; // the next game to search, in file order
};

} // namespace zam::ui
