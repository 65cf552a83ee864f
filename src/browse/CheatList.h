// The cheat list of a game block and the working-copy cycle: a game's block is taken out of the
// database text, edited, and spliced back in its place.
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

// The editor's document: the database text and the block of the selected game.
struct Database {
    std::string text;
    std::string workingCopy; // block of the game whose cheats are listed
    std::string currentKey; // key of the game the working copy was taken from
    bool modified = false;
};

// Splices the working copy back in place of the block of the game it came from, when it changed.
// Does nothing without a key, a working copy or a modification. True when the text changed.
bool storeGameBlock(Database& db);

// Makes key current and takes its block as the working copy; the caller stores the previous
// working copy first (storeGameBlock). A game that is not in the text gets its header line (at the
// new-game position) and an empty working copy; the answer is then false.
bool takeGameBlock(Database& db, std::string_view key);

// Replaces the whole text after a load: nothing of the old text may be stored into the new one.
void replaceText(Database& db, std::string text);

} // namespace zam
