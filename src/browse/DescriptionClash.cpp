#include "browse/DescriptionClash.h"

#include "browse/CheatList.h"

#include <algorithm>

namespace zam {

bool anotherCheatHasDescription(
    std::string_view block, std::string_view oldDescription, std::string_view newDescription)
{
    if (newDescription == oldDescription)
        return false;
    // Listing the block is what the cheat list does, so the two can never disagree on a name.
    const std::vector<CheatEntry> entries = listCheats(block);
    return std::any_of(entries.begin(), entries.end(),
        [newDescription](const CheatEntry& entry) { return entry.description == newDescription; });
}

} // namespace zam
