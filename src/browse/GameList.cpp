#include "browse/GameList.h"

#include "store/Bytes.h"
#include "store/DatabaseText.h"

namespace zam {

GameListing listGames(std::string_view text, std::string_view filter, const GameProgress& progress)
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

std::string gamesListedTooltip(std::size_t listed, std::size_t seen)
{
    // "1 of 5 games": the noun goes with the last number.
    if (listed == seen)
        return counted(listed, "game") + " listed";
    return std::to_string(listed) + " of " + counted(seen, "game") + " listed";
}

} // namespace zam
