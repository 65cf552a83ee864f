// Two docks of the main window: the report of checking the whole database, and a search over the
// cheats of every game. Activating an entry of either selects its game and cheat.
#include "formZAMEditor.h"

#include "CheatListModel.h"
#include "GameListModel.h"
#include "Text1252.h"
#include "WidgetHelpers.h"
#include "browse/CheatSearch.h"
#include "validate/DatabaseCheck.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using zam::fromBytes;
using zam::toBytes;

namespace {

// Where an entry of either list leads: the game's key and the cheat's description, as bytes.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;

// A search gives up the event loop after this long, so that typing never waits for it.
constexpr qint64 kSliceMs = 10;
// A text such as "8" finds nearly every cheat; past this many results a longer text says more.
constexpr int kMaxSearchResults = 10000;

QByteArray rawBytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

std::string bytesOf(const QVariant& value)
{
    const QByteArray data = value.toByteArray();
    return std::string(data.constData(), std::size_t(data.size()));
}

QListWidget* makeResultList(const char* name)
{
    auto* list = new QListWidget;
    list->setObjectName(QLatin1String(name));
    list->setUniformItemSizes(true);
    return list;
}

QDockWidget* makeDock(QMainWindow* window, const char* name, const QString& title, QWidget* content)
{
    auto* dock = new QDockWidget(title, window);
    dock->setObjectName(QLatin1String(name));
    dock->setWidget(content);
    window->addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    return dock;
}

// Hands the keys pressed in a box to a handler, which answers whether it used them.
class KeyWatch : public QObject {
public:
    KeyWatch(QWidget* box, std::function<bool(int)> onKey)
        : QObject(box)
        , m_onKey(std::move(onKey))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && m_onKey(static_cast<QKeyEvent*>(event)->key());
    }

private:
    std::function<bool(int)> m_onKey;
};

} // namespace

void formZAMEditor::buildCheckDocks()
{
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEditSepCheck"));
    mnuEditCheck = mnuEdit->addAction(QStringLiteral("&Check Database..."));
    mnuEditCheck->setObjectName(QStringLiteral("mnuEditCheck"));
    mnuEditSearchAll = mnuEdit->addAction(QStringLiteral("Search &All Games..."));
    mnuEditSearchAll->setObjectName(QStringLiteral("mnuEditSearchAll"));
    mnuEditSearchAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(mnuEditCheck, &QAction::triggered, this, &formZAMEditor::mnuEditCheck_Click);
    connect(mnuEditSearchAll, &QAction::triggered, this, &formZAMEditor::mnuEditSearchAll_Click);

    lstCheckResults = makeResultList("lstCheckResults");
    dockCheck = makeDock(this, "dockCheck", QStringLiteral("Check Database"), lstCheckResults);
    connect(lstCheckResults, &QListWidget::itemActivated, this, &formZAMEditor::lstCheckResults_Activated);

    auto* searchPanel = new QWidget;
    txtSearchAll = new QLineEdit;
    txtSearchAll->setObjectName(QStringLiteral("txtSearchAll"));
    txtSearchAll->setPlaceholderText(QStringLiteral("Text in a description, comment or code"));
    txtSearchAll->setClearButtonEnabled(true);
    lstSearchResults = makeResultList("lstSearchResults");
    auto* layout = new QVBoxLayout(searchPanel);
    layout->addWidget(txtSearchAll);
    layout->addWidget(lstSearchResults, 1);
    dockSearch = makeDock(this, "dockSearch", QStringLiteral("Search All Games"), searchPanel);
    // Side by side, the panel opened second would get a sliver of the window's width; one above
    // the other, each has all of it.
    splitDockWidget(dockCheck, dockSearch, Qt::Vertical);
    new KeyWatch(txtSearchAll, [this](int key) { return txtSearchAll_KeyDown(key); });
    connect(txtSearchAll, &QLineEdit::textChanged, this, &formZAMEditor::txtSearchAll_Change);
    connect(lstSearchResults, &QListWidget::itemActivated, this, &formZAMEditor::lstSearchResults_Activated);

    m_searchAllTimer = new QTimer(this);
    m_searchAllTimer->setInterval(0);
    connect(m_searchAllTimer, &QTimer::timeout, this, &formZAMEditor::searchAllSlice);
    // Every edit lists the cheats again; a load, a new game or a deletion changes the game list.
    connect(m_cheats, &QAbstractItemModel::modelReset, this, &formZAMEditor::searchAllDocumentChanged);
    connect(m_games, &QAbstractItemModel::modelReset, this, &formZAMEditor::searchAllDocumentChanged);
    connect(m_games, &QAbstractItemModel::rowsRemoved, this, &formZAMEditor::searchAllDocumentChanged);
    connect(m_games, &QAbstractItemModel::rowsInserted, this, &formZAMEditor::searchAllDocumentChanged);
}

// ---------------------------------------------------------------------------------------------
// Checking the whole database

void formZAMEditor::mnuEditCheck_Click()
{
    zam::ui::BusyCursor busy;
    // The text as it would be saved now, unsaved edits of the selected game included.
    const std::vector<zam::CheckProblem> problems = zam::checkDatabase(m_document.flatText());
    lstCheckResults->clear();
    for (const zam::CheckProblem& problem : problems) {
        auto* item = new QListWidgetItem(fromBytes(zam::problemText(problem)), lstCheckResults);
        item->setToolTip(item->text());
        if (!problem.title.empty() || !problem.id.empty()) {
            item->setData(kKeyRole, rawBytes(zam::makeGameKey(problem.title, problem.id)));
            const bool aboutACheat
                = problem.kind == zam::ProblemKind::Entry || problem.kind == zam::ProblemKind::DuplicateCheat;
            item->setData(kDescriptionRole, rawBytes(aboutACheat ? problem.description : std::string()));
        }
    }
    dockCheck->setWindowTitle(problems.empty() ? QStringLiteral("Check Database: no problems found")
                                               : QStringLiteral("Check Database: ")
                + zam::ui::counted(problems.size(), "problem") + QStringLiteral(" found"));
    dockCheck->show();
    dockCheck->raise();
}

void formZAMEditor::lstCheckResults_Activated(QListWidgetItem* item)
{
    if (item && item->data(kKeyRole).isValid())
        selectGameAndCheat(bytesOf(item->data(kKeyRole)), bytesOf(item->data(kDescriptionRole)));
}

// Selects the game in lstGames (listing every game first when the filter hides it) and then the
// cheat in lstCheats, through the lists, so that the usual click handlers fill the fields.
bool formZAMEditor::selectGameAndCheat(const std::string& key, const std::string& description)
{
    const zam::GameRef game = m_document.findGame(key);
    if (!game.valid())
        return false;
    if (m_games->rowOf(game) < 0) {
        if (opGameList[3]->isChecked())
            ListGames(std::string());
        else
            opGameList[3]->setChecked(true);
    }
    const int gameRow = m_games->rowOf(game);
    if (gameRow < 0)
        return false;
    lstGames->setCurrentIndex(m_games->index(gameRow));
    lstGames->scrollTo(m_games->index(gameRow));
    if (description.empty())
        return true;
    for (int row = 0; row < m_cheats->rowCount(); ++row) {
        if (m_cheats->description(row) == description) {
            const QModelIndex index = m_cheats->index(row);
            lstCheats->setCurrentIndex(index);
            lstCheats->scrollTo(index);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Searching every game

void formZAMEditor::mnuEditSearchAll_Click()
{
    dockSearch->show();
    dockSearch->raise();
    txtSearchAll->setFocus(Qt::ShortcutFocusReason);
    txtSearchAll->selectAll();
}

// Down and Enter go on into the results, so that the keyboard alone reaches them; the next Enter
// there opens a result.
bool formZAMEditor::txtSearchAll_KeyDown(int KeyCode)
{
    if (KeyCode != Qt::Key_Down && KeyCode != Qt::Key_Return && KeyCode != Qt::Key_Enter)
        return false;
    if (lstSearchResults->count() == 0)
        return false;
    if (lstSearchResults->currentRow() < 0)
        lstSearchResults->setCurrentRow(0);
    lstSearchResults->setFocus(Qt::OtherFocusReason);
    return true;
}

void formZAMEditor::txtSearchAll_Change()
{
    m_searchAllTimer->stop();
    lstSearchResults->clear();
    m_searchAllNext = 0;
    m_searchAll = std::make_unique<zam::CheatSearch>(toBytes(txtSearchAll->text()));
    if (m_searchAll->empty()) {
        dockSearch->setWindowTitle(QStringLiteral("Search All Games"));
        return;
    }
    dockSearch->setWindowTitle(QStringLiteral("Search All Games: searching..."));
    searchAllDocumentChanged(); // takes the stamp of the text being searched
    m_searchAllTimer->start();
}

// One slice of the search: games in file order until the slice's time is up, then the matches of
// those games go into the list at once.
void formZAMEditor::searchAllSlice()
{
    QElapsedTimer clock;
    clock.start();
    std::vector<zam::CheatMatch> matches;
    std::vector<std::size_t> gameOfMatch;
    const std::size_t count = m_document.gameCount();
    while (m_searchAllNext < count && clock.elapsed() < kSliceMs) {
        for (int i = 0; i < 64 && m_searchAllNext < count; ++i, ++m_searchAllNext) {
            m_searchAll->searchBlock(m_document.blockBytes(m_document.gameAt(m_searchAllNext)), matches);
            gameOfMatch.resize(matches.size(), m_searchAllNext);
        }
    }
    lstSearchResults->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < matches.size() && lstSearchResults->count() < kMaxSearchResults; ++i) {
        const zam::GameRef game = m_document.gameAt(gameOfMatch[i]);
        const QString text = fromBytes(m_document.title(game)) + QStringLiteral(" (") + fromBytes(m_document.id(game))
            + QStringLiteral("): ") + fromBytes(matches[i].description);
        auto* item = new QListWidgetItem(text, lstSearchResults);
        item->setToolTip(fromBytes(matches[i].line));
        item->setData(kKeyRole, rawBytes(m_document.key(game)));
        item->setData(kDescriptionRole, rawBytes(matches[i].description));
    }
    lstSearchResults->setUpdatesEnabled(true);
    if (lstSearchResults->count() >= kMaxSearchResults) {
        m_searchAllTimer->stop();
        dockSearch->setWindowTitle(
            QStringLiteral("Search All Games: the first %1 found; type more to narrow it").arg(kMaxSearchResults));
    } else if (m_searchAllNext >= count) {
        m_searchAllTimer->stop();
        dockSearch->setWindowTitle(QStringLiteral("Search All Games: %1 found").arg(lstSearchResults->count()));
    }
}

// An edit changes the text being searched: the search starts again. Selecting another game only
// changes which block is the working copy, so the stamp keeps the copy of the same game only.
void formZAMEditor::searchAllDocumentChanged()
{
    if (!m_searchAll || m_searchAll->empty())
        return;
    DocumentStamp now;
    now.size = m_document.size();
    now.games = m_document.gameCount();
    now.key = m_document.currentKey();
    // No working copy (the game list was read again) is no edit: the copy went back unchanged.
    now.copyHash = m_document.workingCopy().empty() ? 0 : std::hash<std::string> {}(m_document.workingCopy());
    const DocumentStamp was = std::exchange(m_searchAllStamp, now);
    const bool edited = now.size != was.size || now.games != was.games
        || (now.key == was.key && now.copyHash != 0 && was.copyHash != 0 && now.copyHash != was.copyHash);
    if (edited && m_searchAllNext > 0)
        txtSearchAll_Change();
}

void formZAMEditor::lstSearchResults_Activated(QListWidgetItem* item)
{
    if (item)
        selectGameAndCheat(bytesOf(item->data(kKeyRole)), bytesOf(item->data(kDescriptionRole)));
}
