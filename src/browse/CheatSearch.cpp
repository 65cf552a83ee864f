/*
 * Finds the records of a game block whose description, comment lines or other code lines hold the
 * search text in any letter case. A whole-block search after the header decides whether the block
 * is walked at all. The walk tracks the current record's description and whether that record has
 * matched already, so each record gives at most one match.
 */
#include "browse/CheatSearch.h"

#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"

namespace zam {

CheatSearch::CheatSearch(std::string_view text)
    : finder_(text)
{
}

void CheatSearch::searchBlock(std::string_view block, std::vector<CheatMatch>& out) const
{
    const std::size_t first = lineAfter(block, 0);
    // The quick test starts after the header, so text found only in the header line never makes
    // the block qualify.
    if (first == npos || !occursIn(block.substr(first)))
        return;
    LineScanner lines(block, first);
    std::string_view description; // of the record being read
    bool inRecord = false, matched = false;
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (endsGameBlock(line))
            break;
        if (!line.empty()
            && (line.front() == format::kPlainCheat || line.front() == format::kExtensionList
                || line.front() == format::kJoker)) {
            inRecord = true;
            matched = false;
            // Descriptions are cut as listCheats cuts them, so a match names the record as the
            // cheat list shows it.
            description = line.front() == format::kJoker
                ? trimBlanks(line.substr(std::min<std::size_t>(2, line.size())))
                : line.substr(1);
            if (occursIn(description)) {
                out.push_back({ std::string(description), std::string(line) });
                matched = true;
            }
            continue;
        }
        // Lines before the first record belong to none, and once a record has matched, its
        // remaining lines are skipped.
        if (!inRecord || matched)
            continue;
        const std::string_view trimmed = trimBlanks(line);
        if (trimmed.empty())
            continue;
        switch (trimmed.front()) {
        case format::kRemark:
        case format::kValueLine:
        case format::kRangeLine:
            continue;
        // A comment line is searched without its leading mark, so the mark itself never matches.
        case format::kComment:
            if (!occursIn(trimmed.substr(1)))
                continue;
            break;
        default:
            if (!occursIn(trimmed))
                continue;
            break;
        }
        matched = true;
        out.push_back({ std::string(description), std::string(line) });
    }
}

} // namespace zam
