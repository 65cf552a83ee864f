// The Search All Games dock.
#include "docks/SearchAllDock.h"

#include "browse/CheatSearch.h"
#include "docks/ResultList.h"
#include "edit/Document.h"
#include "widgets/Controls.h"
#include "widgets/Text1252.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace zam::ui {

namespace {

    // A search gives up the event loop after this long, so that typing never waits for it.
    constexpr qint64 kSliceMs = 10;
    // A text such as "8" finds nearly every cheat; past this many results a longer text says more.
    constexpr int kMaxSearchResults = 10000;

} // namespace

SearchAllDock::SearchAllDock(const zam::Document& document, QWidget* parent)
    : QDockWidget(QStringLiteral("Search All Games"), parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("dockSearch"));
    auto* searchPanel = new QWidget;
    txtSearchAll = new QLineEdit;
    txtSearchAll->setObjectName(QStringLiteral("txtSearchAll"));
    txtSearchAll->setAccessibleName(QStringLiteral("Search all games"));
    txtSearchAll->setPlaceholderText(QStringLiteral("Text in a description, comment or code"));
    txtSearchAll->setClearButtonEnabled(true);
    lstSearchResults = new ResultList("lstSearchResults", QStringLiteral("Cheats found"));
    auto* layout = new QVBoxLayout(searchPanel);
    layout->addWidget(txtSearchAll);
    layout->addWidget(lstSearchResults, 1);
    setWidget(searchPanel);
    new EventWatch(txtSearchAll, [this](QEvent* event) {
        return event->type() == QEvent::KeyPress && txtSearchAll_KeyDown(static_cast<QKeyEvent*>(event)->key());
    });
    connect(txtSearchAll, &QLineEdit::textChanged, this, &SearchAllDock::txtSearchAll_Change);
    connect(lstSearchResults, &ResultList::targetActivated, this, &SearchAllDock::targetActivated);

    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &SearchAllDock::searchSlice);
}

SearchAllDock::~SearchAllDock() = default;

void SearchAllDock::showSearch()
{
    show();
    raise();
    txtSearchAll->setFocus(Qt::ShortcutFocusReason);
    txtSearchAll->selectAll();
}

// Down and Enter go on into the results, so that the keyboard alone reaches them; the next Enter
// there opens a result.
bool SearchAllDock::txtSearchAll_KeyDown(int KeyCode)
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

void SearchAllDock::txtSearchAll_Change()
{
    m_timer->stop();
    lstSearchResults->clear();
    m_next = 0;
    m_search = std::make_unique<zam::CheatSearch>(toBytes(txtSearchAll->text()));
    if (m_search->empty()) {
        setWindowTitle(QStringLiteral("Search All Games"));
        return;
    }
    setWindowTitle(QStringLiteral("Search All Games: searching..."));
    m_timer->start();
}

// One slice of the search: games in file order until the slice's time is up, then the matches of
// those games go into the list at once.
void SearchAllDock::searchSlice()
{
    QElapsedTimer clock;
    clock.start();
    std::vector<zam::CheatMatch> matches;
    std::vector<std::size_t> gameOfMatch;
    const std::size_t count = m_document.gameCount();
    while (m_next < count && clock.elapsed() < kSliceMs) {
        for (int i = 0; i < 64 && m_next < count; ++i, ++m_next) {
            m_search->searchBlock(m_document.blockBytes(m_document.gameAt(m_next)), matches);
            gameOfMatch.resize(matches.size(), m_next);
        }
    }
    lstSearchResults->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < matches.size() && lstSearchResults->count() < kMaxSearchResults; ++i) {
        const zam::GameRef game = m_document.gameAt(gameOfMatch[i]);
        const QString text = fromBytes(m_document.title(game)) + QStringLiteral(" (") + fromBytes(m_document.id(game))
            + QStringLiteral("): ") + fromBytes(matches[i].description);
        auto* item = new QListWidgetItem(text, lstSearchResults);
        item->setToolTip(fromBytes(matches[i].line));
        ResultList::setTarget(item, m_document.key(game), matches[i].description);
    }
    lstSearchResults->setUpdatesEnabled(true);
    if (lstSearchResults->count() >= kMaxSearchResults) {
        m_timer->stop();
        setWindowTitle(
            QStringLiteral("Search All Games: the first %1 found; type more to narrow it").arg(kMaxSearchResults));
    } else if (m_next >= count) {
        m_timer->stop();
        setWindowTitle(QStringLiteral("Search All Games: %1 found").arg(lstSearchResults->count()));
    }
}

void SearchAllDock::documentChanged()
{
    if (m_search && !m_search->empty() && m_next > 0)
        txtSearchAll_Change();
}

} // namespace zam::ui
