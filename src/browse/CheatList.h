// The cheat list of a game block: the descriptions of its records, in text order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

struct CheatEntry {
    std::string description;
    bool extensionList = false; // an "&" record, read with the progress text "Reading codes "
};

using CheatProgress = std::function<void(std::size_t count, const CheatEntry& entry)>;

// The descriptions of the records of a game block, in text order. The first line (the header)
// is skipped; the walk stops at the next header line or the end line.
std::vector<CheatEntry> listCheats(std::string_view block, const CheatProgress& progress = {});

// "N cheats listed" ("1 cheat listed").
std::string cheatsListedTooltip(std::size_t count);

} // namespace zam
