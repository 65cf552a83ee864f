/*
 * Line-based reading of the database text, where a line ends only at CR LF. LineScanner steps
 * through the lines, and the finders use it or direct substring searches to locate headers, block
 * ends and the place for a new game. Game keys and header lines are split at the first "#". The
 * end-line helpers compare only the text's last bytes with the saved tail, so only what is missing
 * gets appended.
 */
#include "store/DatabaseText.h"

#include "store/Format.h"

#include "store/Bytes.h"
#include <algorithm>

namespace zam {

bool LineScanner::next()
{
    if (next_ >= text_.size())
        return false;
    begin_ = next_;
    end_ = lineEnd(text_, begin_);
    // A last line without CR LF leaves after_ at the text's end, so the next call returns false.
    // For "ab\r\ncd" the lines are [0,2) and [4,6).
    after_ = end_ == text_.size() ? end_ : end_ + 2;
    next_ = after_;
    return true;
}

bool isEndLine(std::string_view line)
{
    // Only the line's bytes are lowered, so this match relies on the stored end line being lower
    // case.
    return line.size() == format::kEndLine.size()
        && std::equal(
            line.begin(), line.end(), format::kEndLine.begin(), [](char a, char b) { return asciiLower(a) == b; });
}

GameHeader splitHeaderLine(std::string_view headerLine)
{
    return splitGameKey(headerLine.substr(std::min<std::size_t>(1, headerLine.size())));
}

std::string makeGameKey(std::string_view title, std::string_view id)
{
    std::string key;
    key.reserve(title.size() + 1 + id.size());
    key.append(title).push_back(format::kHeader);
    key.append(id);
    return key;
}

GameHeader splitGameKey(std::string_view key)
{
    const std::size_t hash = key.find(format::kHeader);
    if (hash == npos)
        return { key, {} };
    return { key.substr(0, hash), key.substr(hash + 1) };
}

std::string normalizeGameId(std::string_view id)
{
    return toUpperAscii(trimBlanks(id));
}

namespace {

    bool startsLine(std::string_view text, std::size_t at)
    {
        // Position 1 can never start a line, because no CR LF fits before it.
        return at == 0 || (at >= 2 && text.substr(at - 2, 2) == format::kCrLf);
    }

    // First whole line equal to `line` (which must not contain CR LF), or npos. The search looks for
    // the line with its CR LF and checks what stands before it: header lines start with "#", which is
    // rare in the text, so this is much quicker than searching for the leading CR LF. The last line
    // may lack its CR LF.
    std::size_t findWholeLine(std::string_view text, std::string_view line)
    {
        std::string needle;
        needle.reserve(line.size() + 2);
        needle.append(line).append(format::kCrLf);
        for (std::size_t at = text.find(needle); at != npos; at = text.find(needle, at + 1)) {
            if (startsLine(text, at))
                return at;
        }
        // Where the line would start if it were the text's last line without CR LF. An empty line
        // is excluded because every text ends with the empty string.
        const std::size_t last = text.size() - std::min(text.size(), line.size());
        if (!line.empty() && text.ends_with(line) && startsLine(text, last))
            return last;
        return npos;
    }

} // namespace

std::size_t findGame(std::string_view text, std::string_view key)
{
    std::string header;
    header.reserve(key.size() + 1);
    header.push_back(format::kHeader);
    header.append(key);
    if (header.find("\r\n") != std::string::npos)
        return npos;
    std::size_t at = findWholeLine(text, header);
    // A header without a second "#" lists with an empty id, so its key is title + "#".
    if (at == npos && key.size() >= 1 && key.back() == format::kHeader
        && key.substr(0, key.size() - 1).find(format::kHeader) == npos)
        at = findWholeLine(text, std::string_view(header).substr(0, header.size() - 1));
    return at;
}

std::size_t lineEnd(std::string_view text, std::size_t pos)
{
    return std::min(text.find(format::kCrLf, pos), text.size());
}

std::size_t lineAfter(std::string_view text, std::size_t pos)
{
    const std::size_t end = lineEnd(text, pos);
    return end == text.size() ? end : end + 2;
}

std::size_t gameBlockEnd(std::string_view text, std::size_t headerPos)
{
    // The scan starts on the line after the header, so the header's own "#" does not end the block
    // at once.
    LineScanner lines(text, lineAfter(text, headerPos));
    while (lines.next()) {
        if (endsGameBlock(lines.line()))
            return lines.begin();
    }
    return text.size();
}

std::size_t newGamePosition(std::string_view text)
{
    std::size_t endLine = npos;
    LineScanner lines(text);
    while (lines.next()) {
        if (isHeaderLine(lines.line()))
            return lines.begin();
        // A header wins over any end line seen before it; the first end line is used only in a
        // text with no header.
        if (endLine == npos && isEndLine(lines.line()))
            endLine = lines.begin();
    }
    return endLine != npos ? endLine : text.size();
}

void insertNewGame(std::string& text, std::string_view block)
{
    const std::size_t at = newGamePosition(text);
    // This is the end of a text with no header or end line whose last line lacks CR LF. The CR LF
    // goes in first so the block does not join that line.
    if (at == text.size() && !text.empty() && !text.ends_with(format::kCrLf)) {
        text.append(format::kCrLf).append(block);
        return;
    }
    text.insert(at, block);
}

bool endsCheatRecord(std::string_view line)
{
    // An empty line stays inside the record.
    if (line.empty())
        return false;
    switch (line.front()) {
    case format::kPlainCheat:
    case format::kExtensionList:
    case format::kJoker:
    case format::kHeader:
        return true;
    default:
        return isEndLine(line);
    }
}

} // namespace zam

namespace zam {

std::string missingEndTail(std::string_view lastBytes)
{
    const std::string_view endTail = format::kEndTail;
    std::string missing;
    if (!lastBytes.ends_with(format::kCrLf))
        missing.append(format::kCrLf);
    // For lastBytes "x\r\n.END", CR LF is added, and the new last bytes then match the tail in any
    // case, so the end line is not added again.
    const std::string now = std::string(lastBytes).append(missing);
    if (now.size() < endTail.size()
        || !equalsNoCase(std::string_view(now).substr(now.size() - endTail.size()), endTail))
        missing.append(format::kEndLine).append(format::kCrLf);
    return missing;
}

std::size_t nextHeaderAfterLineEnd(std::string_view text, std::size_t from)
{
    // The first "\r\n#" followed by a CR LF is the answer. If no CR LF follows a hit, no later hit
    // can have one, so npos is returned.
    for (std::size_t hit; from < text.size() && (hit = text.find("\r\n#", from)) != npos; from = hit + 1) {
        const std::size_t end = text.find(format::kCrLf, hit + 2);
        if (end == npos)
            return npos;
        if (isHeaderLine(text.substr(hit + 2, end - hit - 2)))
            return hit + 2;
    }
    return npos;
}

void ensureEndLine(std::string& text)
{
    const std::size_t n = format::kEndTail.size();
    // Only the last kEndTail.size() bytes, or all of a shorter text, are passed, which is all
    // missingEndTail needs.
    text.append(missingEndTail(std::string_view(text).substr(text.size() - std::min(text.size(), n))));
}

} // namespace zam
