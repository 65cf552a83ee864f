/*
 * Turns a game block's text into its cheat list. The header line is skipped, each later line is
 * read until endsGameBlock ends the block, and only lines opening with one of three record marks
 * become entries. The optional progress callback hears of each entry as it is added.
 */
#include "browse/CheatList.h"

#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"

namespace zam {

std::vector<CheatEntry> listCheats(std::string_view block, const CheatProgress& progress)
{
    std::vector<CheatEntry> entries;
    const std::size_t first = lineAfter(block, 0);
    if (first == npos)
        return entries;
    LineScanner lines(block, first);
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (line.empty())
            continue;
        if (endsGameBlock(line))
            break;
        CheatEntry entry;
        switch (line.front()) {
        case format::kPlainCheat:
            entry.description = line.substr(1);
            break;
        case format::kExtensionList:
            entry.description = line.substr(1);
            entry.extensionList = true;
            break;
        case format::kJoker:
            // A joker's description starts after its first two characters and is trimmed; the min
            // keeps substr in range on a one-character line.
            entry.description = trimBlanks(line.substr(std::min<std::size_t>(2, line.size())));
            break;
        // Any other line adds no entry and is not reported to progress.
        default:
            continue;
        }
        entries.push_back(std::move(entry));
        if (progress)
            progress(entries.size(), entries.back());
    }
    return entries;
}

std::string cheatsListedTooltip(std::size_t count)
{
    return counted(count, "cheat") + " listed";
}

} // namespace zam
