// The database text under arbitrary bytes: the line scan, the game list, finding a game, taking
// and storing its block, the block bounds by which a game is deleted, adding a game and the end
// line, each checked against a plain reading of the same bytes that follows the format's rules.
#include "FlatModel.h"
#include "FuzzCheck.h"

#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Line {
    std::size_t begin, end; // end: where its CR LF starts, or the end of the text
    std::size_t after; // where the next line starts
};

// A last line without CR LF is a line like any other; a text that ends with CR LF has no empty
// line after it.
std::vector<Line> plainLines(std::string_view text)
{
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = begin;
        while (end < text.size() && !(text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'))
            ++end;
        const std::size_t after = end == text.size() ? end : end + 2;
        lines.push_back({ begin, end, after });
        begin = after;
    }
    return lines;
}

bool plainIsEndLine(std::string_view line)
{
    if (line.size() != 4)
        return false;
    std::string lower(line);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return lower == ".end";
}

struct PlainGame {
    std::string title, id, key;
    std::size_t header; // index into the lines
};

struct PlainReading {
    std::string_view text;
    std::vector<Line> lines;
    std::vector<PlainGame> games;

    std::string_view line(std::size_t i) const { return text.substr(lines[i].begin, lines[i].end - lines[i].begin); }

    explicit PlainReading(std::string_view t)
        : text(t)
        , lines(plainLines(t))
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view l = line(i);
            if (l.empty() || l[0] != '#')
                continue;
            PlainGame game;
            const std::string_view rest = l.substr(1);
            const std::size_t hash = rest.find('#');
            game.title = rest.substr(0, hash);
            game.id = hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);
            game.key = game.title + "#" + game.id;
            game.header = i;
            games.push_back(game);
        }
    }

    // Index of the first line "#" + key; a header without a second "#" is found by its title.
    std::size_t find(const std::string& key) const
    {
        const std::string header = "#" + key;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (line(i) == header)
                return i;
        }
        const std::string_view title = std::string_view(header).substr(0, header.size() - 1);
        if (!key.empty() && key.back() == '#' && title.find('#', 1) == std::string::npos) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (line(i) == title)
                    return i;
            }
        }
        return lines.size();
    }

    // Byte bounds of the block whose header is line h: up to the next header or end line, else
    // to the end of the text.
    std::pair<std::size_t, std::size_t> block(std::size_t h) const
    {
        for (std::size_t i = h + 1; i < lines.size(); ++i) {
            const std::string_view l = line(i);
            if ((!l.empty() && l[0] == '#') || plainIsEndLine(l))
                return { lines[h].begin, lines[i].begin };
        }
        return { lines[h].begin, text.size() };
    }

    std::vector<std::string> cheats(std::size_t h) const
    {
        std::vector<std::string> out;
        for (std::size_t i = h + 1; i < lines.size(); ++i) {
            const std::string_view l = line(i);
            if ((!l.empty() && l[0] == '#') || plainIsEndLine(l))
                break;
            if (l.empty())
                continue;
            if (l[0] == '"' || l[0] == '&')
                out.emplace_back(l.substr(1));
            else if (l[0] == '\xA7')
                out.emplace_back(zam::trimBlanks(l.substr(l.size() < 2 ? l.size() : 2)));
        }
        return out;
    }

    // Where a new game's header goes: before the first header line, else before the first end line,
    // else at the end of the text.
    std::size_t newGamePosition() const
    {
        if (!games.empty())
            return lines[games.front().header].begin;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (plainIsEndLine(line(i)))
                return lines[i].begin;
        }
        return text.size();
    }
};

void checkGame(std::string_view text, const PlainReading& plain, const PlainGame& game)
{
    const std::size_t h = plain.find(game.key);
    const std::size_t found = zam::findGame(text, game.key);
    FUZZ_CHECK(h < plain.lines.size() ? found == plain.lines[h].begin : found == zam::npos);
    if (h >= plain.lines.size())
        return;
    const auto [begin, end] = plain.block(h);
    const auto span = zam::findGameBlock(text, game.key);
    FUZZ_CHECK(span && span->begin == begin && span->end == end);

    const std::string_view block = text.substr(begin, end - begin);
    const std::vector<zam::CheatEntry> listed = zam::listCheats(block);
    const std::vector<std::string> expected = plain.cheats(h);
    FUZZ_CHECK(listed.size() == expected.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        FUZZ_CHECK(listed[i].description == expected[i]);

    // Take the block, change it, store it: only the block's bytes change. A block that is the last
    // line of the text gets its CR LF before a record, as placing a record gives it.
    const std::string added
        = std::string(block.ends_with("\r\n") || block.empty() ? "" : "\r\n") + "\"Fuzzed\r\n80000000 0001\r\n";
    zam::Database db;
    db.text = std::string(text);
    FUZZ_CHECK(zam::takeGameBlock(db, game.key));
    FUZZ_CHECK(db.workingCopy == block);
    db.workingCopy += added;
    db.modified = true;
    FUZZ_CHECK(zam::storeGameBlock(db));
    FUZZ_CHECK(db.text == std::string(text.substr(0, end)) + added + std::string(text.substr(end)));
    // The new record is listed after the block's own records, whatever its last line was.
    std::vector<std::string> withRecord = expected;
    withRecord.push_back("Fuzzed");
    const std::vector<zam::CheatEntry> relisted = zam::listCheats(db.workingCopy);
    FUZZ_CHECK(relisted.size() == withRecord.size());
    for (std::size_t i = 0; i < relisted.size(); ++i)
        FUZZ_CHECK(relisted[i].description == withRecord[i]);
}

void checkNewGame(std::string_view text, const PlainReading& plain)
{
    const std::string key = "Fuzz New Game#SLUS-99999";
    if (plain.find(key) < plain.lines.size())
        return;
    zam::Database db;
    db.text = std::string(text);
    FUZZ_CHECK(!zam::takeGameBlock(db, key));
    FUZZ_CHECK(db.workingCopy.empty());
    const std::size_t at = plain.newGamePosition();
    std::string expected(text);
    if (at == text.size() && !text.empty() && !text.ends_with("\r\n"))
        expected += "\r\n#" + key + "\r\n";
    else
        expected.insert(at, "#" + key + "\r\n");
    FUZZ_CHECK(db.text == expected);
    // The new game is found where its header was put, behind the CR LF that an unfinished last
    // line gets; the games are counted afresh.
    FUZZ_CHECK(
        zam::findGame(db.text, key) == (at == text.size() && !text.empty() && !text.ends_with("\r\n") ? at + 2 : at));
    FUZZ_CHECK(zam::listGames(db.text, "").seen == PlainReading(db.text).games.size());
    FUZZ_CHECK(PlainReading(db.text).games.size() == plain.games.size() + 1);
}

void checkEndLine(std::string_view text)
{
    std::string saved(text);
    zam::ensureEndLine(saved);
    FUZZ_CHECK(saved.starts_with(text));
    FUZZ_CHECK(
        saved.size() >= 8 && zam::equalsNoCase(std::string_view(saved).substr(saved.size() - 8), "\r\n.end\r\n"));
    // Nothing is appended to a text that already ends so, and never more than CR LF ".end" CR LF.
    FUZZ_CHECK(saved.size() - text.size() <= 8);
    if (text.size() >= 8 && zam::equalsNoCase(text.substr(text.size() - 8), "\r\n.end\r\n"))
        FUZZ_CHECK(saved == text);
    // Every line of the text is a line of the saved text, the last one with its CR LF now; an end
    // line comes after them unless the last line was one.
    const PlainReading before(text), after(saved);
    // (An empty text becomes CR LF ".end" CR LF: two lines.)
    FUZZ_CHECK(after.lines.size() >= before.lines.size()
        && after.lines.size() <= before.lines.size() + (text.empty() ? 2 : 1));
    for (std::size_t i = 0; i < before.lines.size(); ++i)
        FUZZ_CHECK(after.line(i) == before.line(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PlainReading plain(text);

    std::size_t count = 0;
    zam::LineScanner scanner(text);
    while (scanner.next()) {
        FUZZ_CHECK(count < plain.lines.size());
        FUZZ_CHECK(scanner.begin() == plain.lines[count].begin && scanner.line() == plain.line(count));
        ++count;
    }
    FUZZ_CHECK(count == plain.lines.size());

    const zam::GameListing listing = zam::listGames(text, "");
    FUZZ_CHECK(listing.seen == plain.games.size() && listing.titles.size() == plain.games.size());
    for (std::size_t g = 0; g < plain.games.size(); ++g)
        FUZZ_CHECK(listing.titles[g] == plain.games[g].title && listing.ids[g] == plain.games[g].id);

    // A bounded number of games keeps each input quick.
    for (std::size_t g = 0; g < plain.games.size() && g < 32; ++g)
        checkGame(text, plain, plain.games[g]);
    checkNewGame(text, plain);
    checkEndLine(text);
    return 0;
}
