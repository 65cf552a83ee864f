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
            entry.description = trimBlanks(line.substr(std::min<std::size_t>(2, line.size())));
            break;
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

bool storeGameBlock(Database& db)
{
    if (db.currentKey.empty() || !db.modified || db.workingCopy.empty())
        return false;
    const auto block = findGameBlock(db.text, db.currentKey);
    if (!block) {
        insertNewGame(db.text, db.workingCopy);
        return true;
    }
    if (std::string_view(db.text).substr(block->begin, block->size()) == db.workingCopy)
        return false;
    db.text.replace(block->begin, block->size(), db.workingCopy);
    db.modified = true;
    return true;
}

bool takeGameBlock(Database& db, std::string_view key)
{
    db.currentKey = key;
    const auto block = findGameBlock(db.text, key);
    if (!block) {
        std::string header;
        header.push_back(format::kHeader);
        header.append(key).append(format::kCrLf);
        insertNewGame(db.text, header);
        db.workingCopy.clear();
        db.modified = true;
        return false;
    }
    db.workingCopy.assign(db.text, block->begin, block->size());
    return true;
}

void replaceText(Database& db, std::string text)
{
    db.text = std::move(text);
    db.workingCopy.clear();
    db.currentKey.clear();
}

} // namespace zam
