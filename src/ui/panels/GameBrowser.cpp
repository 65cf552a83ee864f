// The game browser: listing the document's games under a region or a find text, and choosing one.
#include "panels/GameBrowser.h"

#include "browse/GameList.h"
#include "models/GameListModel.h"
#include "widgets/Controls.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"
#include "window/StatusLine.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace zam::ui {

namespace {

    // Rows laid out at once: about a millisecond's work.
    constexpr int kLayoutBatch = 50000;

} // namespace

GameBrowser::GameBrowser(zam::Document& document, StatusLine& status, QWidget* parent)
    : QGroupBox(QStringLiteral("Game"), parent)
    , m_document(document)
    , m_status(status)
{
    setObjectName(QStringLiteral("frmGames"));
    m_regionGroup = new QButtonGroup(this);
    // Two rows of two options, and two rows of the cheats' buttons beside, keep the window narrow
    // enough for a screen 1600 pixels wide at 200%.
    auto* regions = new QGridLayout;
    const QString regionCaptions[4]
        = { QStringLiteral("NTSC"), QStringLiteral("PAL"), QStringLiteral("JAP"), QStringLiteral("All") };
    for (int i = 0; i < 4; ++i) {
        opGameList[i] = new QRadioButton(regionCaptions[i]);
        opGameList[i]->setObjectName(QStringLiteral("opGameList%1").arg(i));
        opGameList[i]->setAccessibleName(regionCaptions[i] + QStringLiteral(" games"));
        m_regionGroup->addButton(opGameList[i], i);
        regions->addWidget(opGameList[i], i / 2, i % 2);
        connect(opGameList[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                opGameList_Click(i);
        });
    }
    regions->setColumnStretch(2, 1);
    // As in any group of options, only the checked one is a stop of the Tab key.
    connect(m_regionGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* button, bool on) {
        if (!on)
            return;
        for (QRadioButton* option : opGameList)
            option->setFocusPolicy(option == button ? Qt::StrongFocus : Qt::ClickFocus);
    });
    txtFind = makeLineEdit("txtFind");
    txtFind->setAccessibleName(QStringLiteral("Find game"));
    txtFind->installEventFilter(this);
    btnFind = new QPushButton(QStringLiteral("Fi&nd"));
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setAutoDefault(false);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(txtFind, 1);
    findRow->addWidget(btnFind);
    m_games = new GameListModel(m_document, this);
    m_ids = new GameIdModel(m_document, m_games, this);
    lstGames = makeList("lstGames", m_games);
    lstGames->setAccessibleName(QStringLiteral("Games"));
    lstGames->installEventFilter(this);
    lstGames->viewport()->installEventFilter(this);
    lstGames->setStyle(makeFocusFrameStyle(this));
    // A listing of a million games is laid out a stretch at a time between the window's other
    // events, so that a filter shows its first rows at once and the window answers while the rest
    // follows; scrollToRow finishes the layout when it must show a row beyond it.
    lstGames->setLayoutMode(QListView::Batched);
    lstGames->setBatchSize(kLayoutBatch);
    lstIDs = makeList("lstIDs", m_ids);
    lstIDs->setAccessibleName(QStringLiteral("Game ids"));
    lstIDs->setParent(this);
    lstIDs->hide();
    auto* gamesLayout = new QVBoxLayout(this);
    gamesLayout->addLayout(regions);
    gamesLayout->addLayout(findRow);
    gamesLayout->addWidget(lstGames, 1);

    connect(btnFind, &QPushButton::clicked, this, &GameBrowser::btnFind_Click);
    connect(txtFind, &QLineEdit::textChanged, this, &GameBrowser::txtFind_Change);
    connect(lstGames->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_quiet)
            lstGames_Click();
    });
}

std::vector<QWidget*> GameBrowser::tabOrder() const
{
    return { opGameList[0], opGameList[1], opGameList[2], opGameList[3], txtFind, btnFind, lstGames };
}

void GameBrowser::focusFind()
{
    txtFind->setFocus(Qt::OtherFocusReason);
}

void GameBrowser::Redraw(QWidget* Obj, bool enabled)
{
    Obj->setUpdatesEnabled(enabled);
}

int GameBrowser::currentRow() const
{
    return zam::ui::currentRow(lstGames);
}

QModelIndex GameBrowser::currentIndex() const
{
    return lstGames->currentIndex();
}

int GameBrowser::rowOf(const zam::GameRef& game) const
{
    return m_games->rowOf(game);
}

zam::GameRef GameBrowser::gameAt(int row) const
{
    return m_games->game(row);
}

int GameBrowser::rowCount() const
{
    return m_games->rowCount();
}

std::string GameBrowser::GetGameKey() const
{
    const zam::GameRef game = m_games->game(currentRow());
    return game.valid() ? m_document.key(game) : std::string();
}

void GameBrowser::setCurrentRow(int row, bool quiet)
{
    const bool was = std::exchange(m_quiet, m_quiet || quiet);
    setListIndex(lstGames, row);
    m_quiet = was;
    if (row >= 0)
        scrollToRow(row);
}

void GameBrowser::scrollToRow(int row)
{
    const QModelIndex index = m_games->index(row);
    // A row that the batched layout has not reached yet has no place to scroll to.
    if (index.isValid() && !lstGames->visualRect(index).isValid()) {
        lstGames->setLayoutMode(QListView::SinglePass);
        lstGames->doItemsLayout();
        lstGames->setLayoutMode(QListView::Batched);
    }
    lstGames->scrollTo(index);
}

void GameBrowser::setGamesTooltip(std::size_t listed, std::size_t seen)
{
    lstGames->setToolTip(fromBytes(zam::gamesListedTooltip(listed, seen)));
}

void GameBrowser::appendGame(const zam::GameRef& game)
{
    m_games->appendGame(game);
}

void GameBrowser::removeGame(const zam::GameRef& gone, int selected)
{
    const bool was = std::exchange(m_quiet, true);
    // Of two games with the same header the first one goes; both rows read the same, and the row
    // that goes must be the one whose block is gone.
    const int row = m_games->game(selected) == gone ? selected : m_games->rowOf(gone);
    m_games->removeGame(row);
    clearCurrent(lstGames);
    m_quiet = was;
}

void GameBrowser::ListGames(const std::string& filter)
{
    BusyCursor busy;
    Redraw(lstGames, false);
    Progress progress(m_status.label());
    zam::SharedGameRefs listing = m_document.sharedListing(filter,
        [&](std::size_t seen) { progress.step([seen] { return QStringLiteral("Reading game %1").arg(seen); }); });
    const std::size_t listed = listing->size();
    {
        const bool was = std::exchange(m_quiet, true);
        m_games->setGames(std::move(listing));
        m_quiet = was;
    }
    // Set through the view, so that focusing the list later does not make its first row current.
    lstGames->setCurrentIndex(QModelIndex());
    emit gamesListed();
    setGamesTooltip(listed, m_document.gameCount());
    Redraw(lstGames, true);
    m_status.showCredits();
}

void GameBrowser::relist()
{
    const auto region = std::find_if(
        std::begin(opGameList), std::end(opGameList), [](const QRadioButton* option) { return option->isChecked(); });
    if (region != std::end(opGameList))
        ListGames(std::string(zam::kRegionFilters[region - std::begin(opGameList)]));
    else
        ListGames(toBytes(txtFind->text()));
}

bool GameBrowser::listsAll() const
{
    return opGameList[3]->isChecked();
}

void GameBrowser::listAll(bool again)
{
    if (!listsAll())
        opGameList[3]->setChecked(true);
    else if (again)
        ListGames(std::string());
}

void GameBrowser::clearForLoad()
{
    const bool was = std::exchange(m_quiet, true);
    m_games->setGames(std::vector<zam::GameRef>());
    m_quiet = was;
}

void GameBrowser::showLoaded()
{
    {
        const QSignalBlocker block(opGameList[3]);
        m_regionGroup->setExclusive(false);
        opGameList[3]->setChecked(false);
        m_regionGroup->setExclusive(true);
    }
    opGameList[3]->setChecked(true);
}

void GameBrowser::opGameList_Click(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    ListGames(std::string(zam::kRegionFilters[Index]));
}

void GameBrowser::uncheckRegions()
{
    m_regionGroup->setExclusive(false);
    for (QRadioButton* option : opGameList)
        option->setChecked(false);
    m_regionGroup->setExclusive(true);
}

void GameBrowser::btnFind_Click()
{
    uncheckRegions();
    ListGames(toBytes(txtFind->text()));
}

void GameBrowser::txtFind_Change()
{
    setListIndex(lstGames, m_games->findTitlePrefix(txtFind->text()));
    const QColor meaning = currentRow() < 0 ? QColor(255, 0, 0) : QColor(0, 0, 255);
    setColour(txtFind, QPalette::Text, readableAgainst(meaning, txtFind->palette().color(QPalette::Base)));
}

void GameBrowser::txtFind_KeyDown(int KeyCode)
{
    switch (KeyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnFind_Click();
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        setListIndex(lstGames, currentRow() + 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        setListIndex(lstGames, currentRow() - 1);
        break;
    default:
        break;
    }
}

void GameBrowser::lstGames_Click()
{
    emit gameChosen();
}

void GameBrowser::lstGames_KeyDown(int KeyCode)
{
    if (KeyCode == Qt::Key_Delete)
        emit deleteRequested();
}

void GameBrowser::lstGames_MouseDown(const QPoint& pos)
{
    // The menu acts on the selected game, so the game under the pointer is selected first, as the
    // left button would: Delete Game must never take another game than the one pointed at. Below
    // the last row the selection stays, and the menu acts on the game that is marked.
    const QModelIndex pointed = lstGames->indexAt(pos);
    if (pointed.isValid() && pointed != lstGames->currentIndex())
        lstGames->setCurrentIndex(pointed);
    emit menuRequested(lstGames->viewport()->mapToGlobal(pos));
}

bool GameBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == txtFind) {
        txtFind->selectAll();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == lstGames->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        lstGames_MouseDown(mouse->position().toPoint());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == txtFind)
        txtFind_KeyDown(key);
    else if (watched == lstGames)
        lstGames_KeyDown(key);
    return false;
}

} // namespace zam::ui
