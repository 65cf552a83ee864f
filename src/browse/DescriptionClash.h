// Whether renaming a cheat would give its game two records of one description: the second could
// then no longer be selected, changed or removed, since a description finds the first.
#pragma once

#include <string_view>

namespace zam {

// True when a record of the game block other than the one named oldDescription already has the
// description newDescription. Descriptions are compared as the cheat list shows them, exactly and
// across all kinds of record. Keeping the old description never clashes, even where the block
// already repeated it: the update then makes nothing worse.
bool anotherCheatHasDescription(
    std::string_view block, std::string_view oldDescription, std::string_view newDescription);

} // namespace zam
