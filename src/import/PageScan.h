// Cutting the game title and the cheats out of a web page saved from one of the two Game Shark code
// sites. There is no HTML parser: the page is bytes, read line by line, and a cheat is a table row
// whose line pair holds a code, found by walking from one tag bracket to the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zam {

// Where the user sends the imported cheats (the import dialog's answers).
struct ImportTarget {
    std::string gameTitle; // empty: the user cancelled
    std::string category; // empty, or a category name followed by "\"
    std::string gameId;
};

struct PageCheat {
    std::string description; // the category, then the decoded text of the description cell
    std::string codes; // code lines "XXXXXXXX XXXX", each followed by CR LF; never empty

    bool operator==(const PageCheat&) const = default;
};

// Trims blanks from both ends, then turns every run of blanks and control characters that holds a
// blank into one blank and drops runs of control characters alone.
std::string collapseWhitespace(std::string_view text);

// The text after the image marker `gif"><BR>` up to the next "<BR>", or else the text of the
// "<FONT SIZE=+1>" element, whitespace collapsed and entities decoded; empty when neither is there.
std::string pageTitle(std::string_view page);

// Every cheat of the page in page order, rows with an empty description cell included (their
// description is the category alone). Only complete upper-case codes count: a row whose code has
// a wild card or a lower-case letter yields no cheat. Lines end at LF or CR LF alike; text after
// the last line end is never read.
std::vector<PageCheat> scanPage(std::string_view page, const ImportTarget& target);

// One write of the import: the record that replaces the cheat named description in the game.
struct CheatWrite {
    std::string description;
    std::string record;

    bool operator==(const CheatWrite&) const = default;
};

// Named apart from the exchange's ImportPlan (CheatExchange.h): two classes of one name break the
// one-definition rule, and the linker may then destroy the one with the other's code.
struct PageImportPlan {
    std::string key; // the receiving game: title "#" id
    std::vector<CheatWrite> writes; // in the order they are to be written
};

// The writes for the cheats found, in page order. Each write puts a new cheat in front of the game's
// first cheat, so the block ends up holding them in the reverse of the page's order; a description that
// the game already holds is replaced where it stands. Cheats without a description are left out, and
// a cancelled target (no title) writes nothing. A CR LF in a description becomes a blank, in the
// record and in the name the write replaces.
PageImportPlan planImport(const ImportTarget& target, const std::vector<PageCheat>& cheats);

// The checks of the id typed in the import dialog, in the order they are made. The id is expected
// trimmed; its letter case is kept.
enum class ImportIdCheck { Valid, Empty, NoRegion, BadFormat };
ImportIdCheck checkImportId(std::string_view id);

} // namespace zam
