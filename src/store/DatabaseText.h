// Reading the database text: the line scan, header lines, finding a game and the bounds of
// game blocks and cheat records. Positions are 0-based byte offsets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

inline constexpr std::size_t npos = std::string_view::npos;

// Walks the lines of a text: a line is everything up to the next CR LF. A last line without one is
// a line like any other (saving gives it its CR LF); a text that ends with CR LF has no empty line
// after it.
class LineScanner {
public:
    explicit LineScanner(std::string_view text, std::size_t from = 0)
        : text_(text)
        , next_(from)
    {
    }

    // Moves to the next line; false at the end of the text.
    bool next();

    std::string_view line() const { return text_.substr(begin_, end_ - begin_); }
    std::size_t begin() const { return begin_; }
    // Where the line after this one starts: just past its CR LF, or the end of the text.
    std::size_t after() const { return after_; }

private:
    std::string_view text_;
    std::size_t next_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t after_ = 0;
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

// Where the first header line after a CR LF at or after `from` starts, or npos: a place where a
// text can be cut into parts that each hold whole games. A header line without its CR LF (the
// last line of the text) is no such place.
std::size_t nextHeaderAfterLineEnd(std::string_view text, std::size_t from);

// Where the line starting at pos ends: its CR LF, or the end of the text for a last line without one.
std::size_t lineEnd(std::string_view text, std::size_t pos);

// Where the line after the one starting at pos starts: just past its CR LF, or the end of the text.
std::size_t lineAfter(std::string_view text, std::size_t pos);

// End of the game block whose header line starts at headerPos: the start of the next header
// line or end line, or the end of the text.
std::size_t gameBlockEnd(std::string_view text, std::size_t headerPos);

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

// A saved text always ends with CR LF ".end" CR LF (compared in any letter case). What must be
// appended to a text that ends with these bytes (its last eight, or all of a shorter text): CR LF for
// a last line without one, then the end line unless that line was one.
std::string missingEndTail(std::string_view lastBytes);

// Appends what is missing of the end line.
void ensureEndLine(std::string& text);

} // namespace zam
