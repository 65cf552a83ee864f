// Reading the emulators' cheat files: DuckStation's cheat list (a whole database of games) and
// libretro's .cht file (the cheats of one game). Every text stays UTF-8 as the file holds it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

// A cheat as a file holds it, every text still UTF-8.
struct SourceCheat {
    std::string name, comment;
    std::vector<std::string> codes; // the code lines, trimmed, as written
    std::size_t line = 0; // 1-based line of the cheat's name
    std::vector<std::string> extensions; // "$" value and "?" range lines for the wild cards
    std::string notCarried; // why the cheat has no form in the database, when it has none
    // A DuckStation name is what follows its last "\": one that ends in "\" names a group and no
    // cheat, which DuckStation lists without a name.
    bool groupOnly = false;

    bool operator==(const SourceCheat&) const = default;
};

// A game of a DuckStation list: the title of the nearest "; [ ... ]" remark line (without its
// serials, short name, year and publisher) and the serials of its ":" lines.
struct SourceGame {
    std::string title;
    std::vector<std::string> serials;
    std::vector<SourceCheat> cheats;

    bool operator==(const SourceGame&) const = default;
};

// "#Name" starts a cheat and "#Name:comment" gives it a comment as well, split only where the colon
// has text directly on both sides, stands outside parentheses, is followed by no digit and by no
// "\" anywhere after it (a clock "0:00" or a category "A: B\C" stays in the name). A ":" line after
// a cheat starts the next game. CR LF is read as LF.
//
// DuckStation skips every ";" line, so the export says there what the lines themselves cannot: a
// "; name: Mode A:B" remark just before "#Mode A:B" or "#Mode A:B:comment" gives the name exactly
// (the line must start with it, followed by nothing or by ":" and the comment), and a
// "; title: Racer {Gold}" remark after the "; [ ... ]" line gives the title exactly.
inline constexpr std::string_view kNameRemark = "; name: ";
inline constexpr std::string_view kTitleRemark = "; title: ";
std::vector<SourceGame> readDuckStation(std::string_view text);

// `cheats = N` and `cheatN_desc`, `cheatN_code`, `cheatN_enable`; cheats in the order of their
// numbers below N. Read as RetroArch reads it: a key given twice keeps its first value, a key in
// other letter case is no key of these, and a quoted value ends at its next '"'. A code string is
// address and value tokens split at blanks, "+" and ":", taken in pairs. The file names no game.
std::vector<SourceCheat> readLibretro(std::string_view text);

} // namespace zam
