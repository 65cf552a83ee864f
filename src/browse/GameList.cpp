#include "browse/GameList.h"

#include "store/Bytes.h"

namespace zam {

std::string gamesListedTooltip(std::size_t listed, std::size_t seen)
{
    // "1 of 5 games": the noun goes with the last number.
    if (listed == seen)
        return counted(listed, "game") + " listed";
    return std::to_string(listed) + " of " + counted(seen, "game") + " listed";
}

} // namespace zam
