// The game list: which header lines of the database text are listed under a filter.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

struct GameListing {
    std::vector<std::string> titles; // what lstGames shows
    std::vector<std::string> ids; // parallel to titles, what the hidden lstIDs holds
    std::size_t seen = 0; // every header line, listed or not
};

// Called once per header line with the number seen so far.
using GameProgress = std::function<void(std::size_t seen)>;

// Lists the games whose whole header line contains the filter (any letter case); an empty filter
// lists every game. A last line without CR LF counts like any other.
GameListing listGames(std::string_view text, std::string_view filter, const GameProgress& progress = {});

// "N games listed" or "N of M games listed" ("1 game listed").
std::string gamesListedTooltip(std::size_t listed, std::size_t seen);

// Region filters of the option buttons NTSC, PAL, JAP and All.
inline constexpr std::string_view kRegionFilters[4] = { "US-", "ES-", "PS-", "" };

} // namespace zam
