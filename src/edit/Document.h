// The one owner of a loaded database: its bytes, the selected game's working copy, the current game
// key and the modified flag. The window asks it to change and never touches its fields.
//
// The text is held as the leading lines that belong to no game, then the game blocks in file order,
// then the end line and whatever follows, with an index from game key to block, so that finding a
// game, taking its block and storing it back cost in proportion to that game, not to the file.
// Every answer is the one the flat text would give: a game is found only by its whole header line,
// the first of two equal headers wins, a new header goes before the first header line, the end line
// belongs to no game, and unedited bytes are saved byte for byte.
#pragma once

#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "edit/CheatRecord.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

// A game block of a document. Stays valid until that game is deleted or another text is loaded
// (a stored working copy whose last line lacks its CR LF can swallow the next header line, which
// deletes that game too); a listing holds these instead of copies of titles.
class GameRef {
public:
    GameRef() = default;
    bool valid() const { return block_ != nullptr; }
    bool operator==(const GameRef&) const = default;

private:
    friend class Document;
    explicit GameRef(const void* block)
        : block_(block)
    {
    }
    const void* block_ = nullptr;
};

struct GameRefListing {
    std::vector<GameRef> games; // the listed games, in file order
    std::size_t seen = 0; // every game of the text, listed or not
};

// A listing shared between the document, which keeps it until a game comes or goes, and the list
// that shows it: listing the same games again copies nothing.
using SharedGameRefs = std::shared_ptr<const std::vector<GameRef>>;

// One undoable step: what an edit of one game changed in the text, as the stretches of game blocks
// it replaced (usually the game alone; a neighbour too when a header line came or went), each with
// its place among the games and its bytes before and after. Never a copy of the file, so undoing or
// redoing it costs in proportion to the game. Made by Document::finishEdit.
class GameEdit {
public:
    // The game the edit was made for.
    const std::string& key() const { return key_; }
    // The cheat that the edit touched last, as it was named before the edit (empty for a new
    // cheat) and after it (empty once removed); deleting a game touches none. Undo selects the
    // first, redo the second.
    const std::string& descriptionBefore() const { return descriptionBefore_; }
    const std::string& descriptionAfter() const { return descriptionAfter_; }
    // Nothing changed: there is nothing to undo.
    bool empty() const { return splices_.empty(); }
    // A header line came or went, so the game list must be read again after undo and redo.
    bool changesGameList() const { return changesGameList_; }
    // The games whose blocks the step replaced, as they were before it and after it, each key once:
    // the edit's own game, the games of an import, and a neighbour whose header line came or went.
    // Read from the step's own bytes, so it costs in proportion to the step.
    std::vector<std::string> touchedKeys() const;

    // The step as bytes and back, for a journal that outlives the editor (EditJournal.cpp). A
    // decoded step is checked for its shape only: undo and redo refuse one that does not fit.
    std::string encode() const;
    static std::optional<GameEdit> decode(std::string_view bytes);

private:
    friend class Document;
    struct Splice {
        std::size_t first = 0; // the first game of the stretch
        std::size_t gamesBefore = 0, gamesAfter = 0;
        bool withLead = false; // the leading lines come first (then first is 0)
        std::string before, after;
    };
    std::vector<Splice> splices_; // in the order they were made
    std::string key_, descriptionBefore_, descriptionAfter_;
    bool changesGameList_ = false;
};

// Receives the bytes to save piece by piece; answers false to stop the write.
using ByteSink = std::function<bool(std::string_view)>;

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Replaces everything with a newly read file: no working copy, no current game, not modified.
    void load(std::string bytes);
    // The same, with the text cut at header lines into up to `parts` parts that are read on threads
    // of their own (load picks the number from the text's size and the processor's cores).
    void load(std::string bytes, std::size_t parts);

    // Whether the working copy may hold changes to store back. It is not "unsaved": the window's
    // session decides that from its undo stack alone and never reads or writes this flag.
    bool modified() const;
    // After a save: the working copy is then stored only once it changes again.
    void markSaved();
    void setModified(bool modified);

    // --- The game list ---------------------------------------------------------------------
    // Stores the working copy back and drops it, then lists the games whose whole header line
    // contains the filter (any letter case); an empty filter lists every game.
    GameRefListing listGames(std::string_view filter, const GameProgress& progress = {});
    // The same games, shared. The listings of every game and of the region filters are made with
    // the load, and a listing once made is kept until a game comes or goes (an edit of a game's
    // cheats keeps them): listing them again costs nothing.
    SharedGameRefs sharedListing(std::string_view filter, const GameProgress& progress = {});
    std::string_view title(GameRef game) const;
    std::string_view id(GameRef game) const;
    // The title in small ASCII letters, taken from copies of the header lines that lie close
    // together: a scan down every listed title reads a few MB instead of the whole file.
    std::string_view lowerTitle(GameRef game) const;
    std::string key(GameRef game) const;
    // The game with this key as findGame would find it in the flat text, or an invalid ref.
    GameRef findGame(std::string_view key) const;
    // The first game in file order with this id, in any ASCII letter case, or an invalid ref.
    GameRef findGameWithId(std::string_view id) const;
    std::size_t gameCount() const;
    // The bytes of a game's block as they stand now: for the game whose working copy is taken,
    // that copy with its unsaved edits. Valid until the document changes.
    std::string_view blockBytes(GameRef game) const;
    // The games in file order, read-only (listGames stores the working copy back and drops it).
    GameRef gameAt(std::size_t index) const;

    // --- The selected game -----------------------------------------------------------------
    // Stores the previous working copy back, makes key current and takes its block as the working
    // copy. A game that is not in the text gets its header line at the new-game position, an empty
    // working copy and the modified flag; the answer is then false.
    bool selectGame(std::string_view key);
    const std::string& currentKey() const;
    const std::string& workingCopy() const;
    // Splices the working copy back in place of its block when it changed (nothing to do without
    // a key, a working copy or a modification).
    void storeWorkingCopy();

    std::vector<CheatEntry> listCheats(const CheatProgress& progress = {}) const;
    DecodedCheat decodeCheat(std::string_view description) const;

    // --- Edits -----------------------------------------------------------------------------
    // Cuts the record with this description out of the working copy of game `key` (see
    // removeCheatText). Nothing happens when the working copy does not hold that game.
    Removal removeCheat(std::string_view key, std::string_view description);

    // Writes a composed record for game `key` in place of the record named oldDescription: the
    // game is selected first when it is not the current one (a missing game is added), the old
    // record is cut out and the new one put where it stood, else in front of the game's first cheat.
    Placement writeCheat(std::string_view key, std::string_view oldDescription, std::string_view record);

    // Writes many records of game `key` at once, as writeCheat would one by one from the last to
    // the first with each record's own description as the old one, in time linear in the block.
    Placement writeCheats(std::string_view key, const std::vector<NamedRecord>& records);

    // Puts whole game blocks (each a header line and its records, every line ending with CR LF)
    // where a new game goes, in one change however many they are: adding games one by one would
    // move every later game once per game.
    void insertGames(std::string_view blocks);

    // Stores the working copy back, then cuts the block of the game with this key out of the text
    // and drops the working copy. False when the game is not in the text.
    bool deleteGame(std::string_view key);

    // --- Undo and redo ---------------------------------------------------------------------
    // Every change to the text from beginEdit to finishEdit is recorded as one step, however many
    // edits it takes (an import writes many cheats as one). The steps are undone and redone in
    // stack order, each on the text exactly as that step left it, so whatever changes the text
    // (writeCheat, removeCheat, deleteGame, a selectGame that adds a game) goes inside an edit. The
    // end line that prepareSave adds is the one exception: undo and redo keep it.
    //
    // Starts to record (an edit already open goes on). A working copy changed outside the steps
    // is stored inside this one, so that it can be undone with it.
    void beginEdit(std::string_view key);
    // Stores the working copy back and ends the record; the working copy is then the stored block
    // of the current game (empty when that game is gone), as selectGame would take it.
    GameEdit finishEdit();
    // Stores the working copy back, puts the edit's stretches back as they were before it (undo)
    // or after it (redo) and selects the edit's game: the current key becomes the edit's key and
    // the working copy that game's block, or empty when it is not in the text. Sets the modified
    // flag. False, with the text left as it was, when the text is not as the step left it.
    bool undo(const GameEdit& edit);
    bool redo(const GameEdit& edit);

    // --- Saving ----------------------------------------------------------------------------
    // Stores the working copy back and makes the text end with CR LF ".end" CR LF; a last line
    // without CR LF gets one, in the text and in the working copy.
    void prepareSave();
    // Hands the whole text to the sink in file order, piece by piece, without building a second
    // copy of it. False when the sink refused a piece.
    bool writeTo(const ByteSink& sink) const;
    // The same as one string, for what needs the whole text at once (a journal's first record,
    // tests); a save streams it instead.
    std::string writtenText() const;
    std::size_t size() const;

    // The whole text as one string, with the working copy stored in its place when it changed.
    // For tests and small tools: the window never needs it.
    std::string flatText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zam
