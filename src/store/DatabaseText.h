// Reading the database text: the line scan, header lines, finding a game and the bounds of
// game blocks and cheat records. Positions are 0-based byte offsets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zam {

inline constexpr std::size_t npos = std::string_view::npos;

// Walks the complete lines of a text: a line is everything up to the next CR LF. Text after the
// last CR LF is never a line.
class LineScanner {
public:
    explicit LineScanner(std::string_view text, std::size_t from = 0)
        : text_(text)
        , next_(from)
    {
    }

    // Moves to the next complete line; false when no CR LF is left.
    bool next();

    std::string_view line() const { return text_.substr(begin_, end_ - begin_); }
    std::size_t begin() const { return begin_; }
    // Where the line after this one starts (just past its CR LF).
    std::size_t after() const { return end_ + 2; }

private:
    std::string_view text_;
    std::size_t next_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// The end line ".end", in any letter case.
bool isEndLine(std::string_view line);

// A header line starts a game; the end line ends a game block as a header would.
inline bool isHeaderLine(std::string_view line)
{
    return !line.empty() && line.front() == '#';
}
inline bool endsGameBlock(std::string_view line)
{
    return isHeaderLine(line) || isEndLine(line);
}

// Title and id of a header line: the text between the first and the second "#", and everything
// after the second. Without a second "#" the title is everything after the first character.
struct GameHeader {
    std::string_view title;
    std::string_view id;
};
GameHeader splitHeaderLine(std::string_view headerLine);

// The game key of a title and an id: title "#" id.
std::string makeGameKey(std::string_view title, std::string_view id);

// Title and id of a game key: the text before and after its first "#"; without one the whole
// key is the title.
GameHeader splitGameKey(std::string_view key);

// A game id as it is stored: blanks trimmed, letters upper-cased.
std::string normalizeGameId(std::string_view id);

// Where the header line of the game with this key starts, or npos. Only a whole line
// "#" + key counts; a game listed from a header without a second "#" has a key ending in "#"
// and is found by its header "#" + title.
std::size_t findGame(std::string_view text, std::string_view key);

// Just past the CR LF that ends the line starting at pos, or npos when that line has no CR LF.
std::size_t lineAfter(std::string_view text, std::size_t pos);

// Just past the last CR LF of the text (0 when it has none).
std::size_t endOfCompleteLines(std::string_view text);

// End of the game block whose header line starts at headerPos: the start of the next header
// line or end line, or just past the last CR LF of the text.
std::size_t gameBlockEnd(std::string_view text, std::size_t headerPos);

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
};

// The block of the game with this key, if the game is in the text.
std::optional<Span> findGameBlock(std::string_view text, std::string_view key);

// Where a new game's header line goes: before the first header line, so that lines above it stay
// outside every block; with no header, before the end line; otherwise at the end of the text.
std::size_t newGamePosition(std::string_view text);

// Puts a block (or a header line) in at the new-game position. A text whose last line lacks its
// CR LF gets one first, so that the block starts a line.
void insertNewGame(std::string& text, std::string_view block);

// Whether a cheat record ends before this line: the next description line or a header.
bool endsCheatRecord(std::string_view line);

} // namespace zam

namespace zam {

// A saved text always ends with CR LF ".end" CR LF (compared in any letter case); what is missing
// of it is appended.
void ensureEndLine(std::string& text);

} // namespace zam
