// The models behind the game list.
#include "models/GameListModel.h"

#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include <algorithm>
#include <array>

namespace zam::ui {

namespace {

    // Each byte's character, case-folded, as QString compares without regard to letter case.
    const std::array<char16_t, 256>& foldedBytes()
    {
        // Built once, on the first call: all 256 byte values go through fromBytes together, and
        // entry b then holds the case-folded UTF-16 unit of byte b's character.
        static const std::array<char16_t, 256> table = [] {
            std::array<char16_t, 256> folded {};
            // Every byte value in order, so text[b] below is read as the character of byte b, one
            // QChar per byte.
            std::string every(256, '\0');
            for (int b = 0; b < 256; ++b)
                every[std::size_t(b)] = char(b);
            const QString text = fromBytes(every);
            for (int b = 0; b < 256; ++b)
                folded[std::size_t(b)] = text[b].toCaseFolded().unicode();
            return folded;
        }();
        return table;
    }

    // Maps each of the title's first prefix.size() bytes through the table and compares it with
    // the already folded prefix. An empty prefix matches any title, and a title shorter than the
    // prefix never matches.
    bool startsWithFolded(std::string_view title, const std::u16string& prefix)
    {
        if (title.size() < prefix.size())
            return false;
        const auto& folded = foldedBytes();
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (folded[static_cast<unsigned char>(title[i])] != prefix[i])
                return false;
        }
        return true;
    }

} // namespace

// Starts with an empty listing rather than a null pointer, so m_games is dereferenced everywhere
// without a check.
GameListModel::GameListModel(const Document& document, QObject* parent)
    : QAbstractListModel(parent)
    , m_document(document)
    , m_games(std::make_shared<std::vector<GameRef>>())
{
}

void GameListModel::setGames(std::vector<GameRef> games)
{
    // The new listing is held by nobody else, so a later append or removal changes it in place.
    setGames(std::make_shared<std::vector<GameRef>>(std::move(games)));
}

void GameListModel::setGames(SharedGameRefs games)
{
    beginResetModel();
    // A null pointer becomes an empty listing, keeping m_games non-null. The cached search is
    // dropped because its row belonged to the old rows.
    m_games = games ? std::move(games) : std::make_shared<std::vector<GameRef>>();
    m_lastSearch.reset();
    endResetModel();
}

std::vector<GameRef>& GameListModel::ownGames()
{
    // Every listing is made non-const (make_shared of a vector), so one that nobody else holds
    // may be changed where it is.
    if (m_games.use_count() > 1)
        m_games = std::make_shared<std::vector<GameRef>>(*m_games);
    // Gives the listing as writable. After the copy above, this model is its only holder, so a
    // change reaches no other owner.
    return const_cast<std::vector<GameRef>&>(*m_games);
}

void GameListModel::appendGame(GameRef game)
{
    // The new row is the current size; with 3 games listed, it is row 3.
    const int row = int(m_games->size());
    beginInsertRows({}, row, row);
    ownGames().push_back(game);
    // Dropped inside the insert bracket: a cached -1 or a cached row could be wrong once the new
    // title is listed.
    m_lastSearch.reset();
    endInsertRows();
}

void GameListModel::removeGame(int row)
{
    // A row outside the listing is ignored without a message.
    if (row < 0 || row >= int(m_games->size()))
        return;
    beginRemoveRows({}, row, row);
    // Called after beginRemoveRows. When the document still shares the listing, a copy is taken
    // first, and the document's listing keeps its row.
    std::vector<GameRef>& games = ownGames();
    games.erase(games.begin() + row);
    m_lastSearch.reset();
    endRemoveRows();
}

GameRef GameListModel::game(int row) const
{
    // Any row outside the listing gives a default GameRef, which callers test with valid().
    return row >= 0 && row < int(m_games->size()) ? (*m_games)[std::size_t(row)] : GameRef();
}

int GameListModel::rowOf(GameRef game) const
{
    // A linear scan. If a game were listed twice, the first row wins.
    const auto found = std::find(m_games->begin(), m_games->end(), game);
    return found == m_games->end() ? -1 : int(found - m_games->begin());
}

int GameListModel::findTitlePrefix(const QString& text) const
{
    // The typed text is folded one UTF-16 unit at a time, the same folding the byte table used, so
    // both sides compare in one form.
    std::u16string prefix;
    prefix.reserve(std::size_t(text.size()));
    for (const QChar c : text)
        prefix.push_back(c.toCaseFolded().unicode());
    // A letter typed onto the last search cannot match before the last answer: no row above it
    // began with the shorter text.
    std::size_t from = 0;
    // Example: after 'ma' answered row 40, typing 'mar' scans from row 40, and if 'ma' found
    // nothing, 'mar' answers -1 at once. A deleted letter or new text scans from row 0.
    if (m_lastSearch && prefix.starts_with(m_lastSearch->prefix)) {
        if (m_lastSearch->row < 0)
            return -1;
        from = std::size_t(m_lastSearch->row);
    }
    // Folding a letter gives what folding its small ASCII letter gives, so the titles in small
    // letters answer the same; they lie close together, where the titles are spread over the file.
    int found = -1;
    const std::vector<GameRef>& games = *m_games;
    for (std::size_t row = from; row < games.size(); ++row) {
        if (startsWithFolded(m_document.lowerTitle(games[row]), prefix)) {
            found = int(row);
            break;
        }
    }
    // Stored even when nothing was found, so the -1 shortcut above works for longer text. The
    // member is mutable because this is a const query.
    m_lastSearch = Search { std::move(prefix), found };
    return found;
}

int GameListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_games->size());
}

QModelIndex GameListModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 of an existing row gets an index; anything else gets an invalid one.
    if (parent.isValid() || column != 0 || row < 0 || row >= int(m_games->size()))
        return {};
    return createIndex(row, 0);
}

QVariant GameListModel::data(const QModelIndex& index, int role) const
{
    // The invalid and out-of-range cases both end in the check below, since game() returns an
    // invalid ref for a bad row.
    const GameRef game = this->game(index.row());
    if (!index.isValid() || !game.valid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(m_document.title(game));
    case Qt::ToolTipRole: {
        const std::string_view id = m_document.id(game);
        const QString title = shownText(m_document.title(game));
        // A game without an id shows only its title as a tooltip; otherwise the title and the id
        // are on two lines.
        return id.empty() ? title : title + QLatin1Char('\n') + shownText(id);
    }
    default:
        return {};
    }
}

GameIdModel::GameIdModel(const Document& document, GameListModel* games, QObject* parent)
    : QIdentityProxyModel(parent)
    , m_document(document)
    , m_games(games)
{
    // The proxy passes the game list's rows, insertions, removals and resets straight through, so
    // lstIDs keeps the same rows as lstGames.
    setSourceModel(games);
}

QVariant GameIdModel::data(const QModelIndex& index, int role) const
{
    // Tooltips and every other role come from the game list unchanged.
    if (role != Qt::DisplayRole)
        return QIdentityProxyModel::data(index, role);
    // Maps the proxy row back to its source row to find the same game, then shows that game's id
    // instead of its title.
    const GameRef game = m_games->game(mapToSource(index).row());
    return game.valid() ? QVariant(shownText(m_document.id(game))) : QVariant();
}

} // namespace zam::ui
