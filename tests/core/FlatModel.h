// The database as one flat string, edited by cutting a game's block out and splicing it back: the
// plainest reading of the format. The document must give the same answers, so the tests, the fuzz
// targets and the benchmarks hold it beside zam::Document as the reference.
#pragma once

#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/TextSearch.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

struct GameListing {
    std::vector<std::string> titles; // what lstGames shows
    std::vector<std::string> ids; // parallel to titles, what the hidden lstIDs holds
    std::size_t seen = 0; // every header line, listed or not
};

// Lists the games whose whole header line contains the filter (any letter case); an empty filter
// lists every game. A last line without CR LF counts like any other.
inline GameListing listGames(
    std::string_view text, std::string_view filter, const std::function<void(std::size_t seen)>& progress = {})
{
    GameListing listing;
    LineScanner lines(text);
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (!isHeaderLine(line))
            continue;
        ++listing.seen;
        if (progress)
            progress(listing.seen);
        if (filter.empty() || containsNoCase(line, filter)) {
            const GameHeader header = splitHeaderLine(line);
            listing.titles.emplace_back(header.title);
            listing.ids.emplace_back(header.id);
        }
    }
    return listing;
}

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
};

// The block of the game with this key, if the game is in the text.
inline std::optional<Span> findGameBlock(std::string_view text, std::string_view key)
{
    const std::size_t start = findGame(text, key);
    if (start == npos)
        return std::nullopt;
    return Span { start, gameBlockEnd(text, start) };
}

// The database text and the block of the selected game.
struct Database {
    std::string text;
    std::string workingCopy; // block of the game whose cheats are listed
    std::string currentKey; // key of the game the working copy was taken from
    bool modified = false;
};

// Splices the working copy back in place of the block of the game it came from, when it changed.
// Does nothing without a key, a working copy or a modification. True when the text changed.
inline bool storeGameBlock(Database& db)
{
    if (db.currentKey.empty() || !db.modified || db.workingCopy.empty())
        return false;
    const auto block = findGameBlock(db.text, db.currentKey);
    if (!block) {
        insertNewGame(db.text, db.workingCopy);
        return true;
    }
    if (std::string_view(db.text).substr(block->begin, block->size()) == db.workingCopy)
        return false;
    db.text.replace(block->begin, block->size(), db.workingCopy);
    db.modified = true;
    return true;
}

// Makes key current and takes its block as the working copy; the caller stores the previous
// working copy first (storeGameBlock). A game that is not in the text gets its header line (at the
// new-game position) and an empty working copy; the answer is then false.
inline bool takeGameBlock(Database& db, std::string_view key)
{
    db.currentKey = key;
    const auto block = findGameBlock(db.text, key);
    if (!block) {
        std::string header;
        header.push_back(format::kHeader);
        header.append(key).append(format::kCrLf);
        insertNewGame(db.text, header);
        db.workingCopy.clear();
        db.modified = true;
        return false;
    }
    db.workingCopy.assign(db.text, block->begin, block->size());
    return true;
}

// Replaces the whole text after a load: nothing of the old text may be stored into the new one.
inline void replaceText(Database& db, std::string text)
{
    db.text = std::move(text);
    db.workingCopy.clear();
    db.currentKey.clear();
}

} // namespace zam
