// Searching the cheats of every game: which records of a game block hold a text in their
// description, comment or code lines, in any letter case.
#pragma once

#include "store/TextSearch.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

struct CheatMatch {
    std::string description; // as the cheat list shows it
    std::string line; // the first line of the record that holds the text, as it stands in the file
};

// One search text, ready to run over many game blocks. A block is first searched as a whole (a
// skip search that rarely looks at every byte); only a block that holds the text somewhere is
// walked line by line. A hex text such as "8001" finds the codes whose address starts with it,
// since it is contained in them.
class CheatSearch {
public:
    explicit CheatSearch(std::string_view text);

    bool empty() const { return finder_.empty(); }

    // Appends the matching records of a game block (header line first) in text order.
    void searchBlock(std::string_view block, std::vector<CheatMatch>& out) const;

private:
    bool occursIn(std::string_view text) const { return finder_.occursIn(text); }

    NoCaseFinder finder_;
};

} // namespace zam
