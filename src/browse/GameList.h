// What the game list shows beside the games: its tooltip and the region filters.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zam {

// Called once per header line with the number seen so far.
using GameProgress = std::function<void(std::size_t seen)>;

// "N games listed" or "N of M games listed" ("1 game listed").
std::string gamesListedTooltip(std::size_t listed, std::size_t seen);

// Region filters of the option buttons NTSC, PAL, JAP and All.
inline constexpr std::string_view kRegionFilters[4] = { "US-", "ES-", "PS-", "" };

} // namespace zam
