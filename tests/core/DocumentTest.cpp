// The document against the flat text: every operation must leave the same text, working copy,
// current key and modified flag as the same operation on one flat string would.
#include "edit/Document.h"
#include "FlatModel.h"

#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "store/DatabaseText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zam {
namespace {

    // Binary mode keeps every CR LF as it is on disk. A file that cannot be opened yields an empty
    // string, which the tests that need the file check for or skip on.
    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // The flat reference: the whole text in one string, changed with the free functions.
    struct FlatModel {
        // Holds the flat text, the working copy of the selected game, the current key and the
        // modified flag, all changed only through the free functions.
        Database db;

        // Only the text is set; the working copy, key and flag start as a default Database has
        // them.
        explicit FlatModel(std::string text) { db.text = std::move(text); }
        // The working copy is stored back first so the listing sees its edits, and then dropped,
        // which the document must match since expectSame compares working copies after a list.
        GameListing listGames(std::string_view filter)
        {
            storeGameBlock(db);
            db.workingCopy.clear();
            return zam::listGames(db.text, filter);
        }
        // Stores the current block back before taking the key's block, so switching games never
        // loses an edit; the result is compared with the document's answer.
        bool selectGame(std::string_view key)
        {
            storeGameBlock(db);
            return takeGameBlock(db, key);
        }
        // A key whose header is not in the working copy leaves everything, the flag included,
        // untouched and returns a default Removal; otherwise the flag is set even if no record had
        // that description.
        Removal removeCheat(std::string_view key, std::string_view description)
        {
            if (findGame(db.workingCopy, key) == npos)
                return {};
            const Removal removal = removeCheatText(db.workingCopy, key, description);
            db.modified = true;
            return removal;
        }
        // The key is selected unless it is already current with a non-empty working copy. The
        // position the removal reports is handed to placeRecord, so the new record is placed
        // relative to where the old one was found.
        Placement writeCheat(std::string_view key, std::string_view oldDescription, std::string_view record)
        {
            if (key != db.currentKey || db.workingCopy.empty())
                selectGame(key);
            const Removal removal = removeCheat(key, oldDescription);
            const Placement placement = placeRecord(db.workingCopy, key, removal.position, record);
            db.modified = true;
            return placement;
        }
        // The working copy is stored first, so the block erased is the game as edited and its
        // bounds are found in the up-to-date text; a missing game returns false with the flag
        // unchanged.
        bool deleteGame(std::string_view key)
        {
            storeGameBlock(db);
            const auto block = findGameBlock(db.text, key);
            if (!block)
                return false;
            db.text.erase(block->begin, block->size());
            db.workingCopy.clear();
            db.modified = true;
            return true;
        }
        // After the end line is ensured, a last block may have gained a CR LF, so the working copy
        // of a selected game is read again from the stored text; a game whose block is gone leaves
        // it empty.
        void prepareSave()
        {
            storeGameBlock(db);
            ensureEndLine(db.text);
            // The working copy is the stored block again, with the CR LF that a last line got.
            if (!db.currentKey.empty() && !db.workingCopy.empty()) {
                const auto block = findGameBlock(db.text, db.currentKey);
                db.workingCopy = block ? db.text.substr(block->begin, block->size()) : std::string();
            }
        }
        // Stores the working copy into a copy of the database, so the model itself keeps its text
        // unstored while the caller sees the text as it would be with the edit in place.
        std::string flatText() const
        {
            Database copy = db;
            storeGameBlock(copy);
            return copy.text;
        }
    };

    // One kind per operation that apply runs on both sides; show names them by this order, so the
    // two must stay in step.
    enum class Do { List, Select, Store, Remove, Write, Delete, Save, MarkSaved };
    struct Op {
        Do what;
        std::string key; // the filter of List
        std::string description; // the old description of Write
        std::string record;
    };

    // The names array is indexed by the enum value; PrintToString shows CR and LF as escapes, so
    // traces of records and keys stay on one line.
    std::string show(const Op& op)
    {
        static const char* const names[] = { "list", "select", "store", "remove", "write", "delete", "save", "saved" };
        return std::string(names[int(op.what)]) + " " + testing::PrintToString(op.key) + " "
            + testing::PrintToString(op.description) + " " + testing::PrintToString(op.record);
    }

    // Runs one operation on both and checks that every answer agrees.
    void apply(Document& doc, FlatModel& flat, const Op& op)
    {
        // Each case runs the operation on both sides and asserts that their answers agree; an
        // ASSERT here returns from apply only, so callers check HasFatalFailure when they go on.
        switch (op.what) {
        case Do::List: {
            const GameRefListing listing = doc.listGames(op.key);
            const GameListing expected = flat.listGames(op.key);
            // seen counts every game looked at whatever the filter, as the filter test below
            // requires with five for every filter, while the lists hold only the matches.
            ASSERT_EQ(listing.seen, expected.seen);
            ASSERT_EQ(listing.games.size(), expected.titles.size());
            for (std::size_t i = 0; i < listing.games.size(); ++i) {
                // The document answers with references, so titles and ids are read back through it
                // and compared in listing order.
                ASSERT_EQ(doc.title(listing.games[i]), expected.titles[i]) << i;
                ASSERT_EQ(doc.id(listing.games[i]), expected.ids[i]) << i;
            }
            break;
        }
        case Do::Select:
            ASSERT_EQ(doc.selectGame(op.key), flat.selectGame(op.key));
            break;
        // Store returns nothing to compare; its effect shows in the state that expectSame checks
        // next.
        case Do::Store:
            doc.storeWorkingCopy();
            storeGameBlock(flat.db);
            break;
        case Do::Remove: {
            const Removal got = doc.removeCheat(op.key, op.description);
            const Removal expected = flat.removeCheat(op.key, op.description);
            ASSERT_EQ(got.gameFound, expected.gameFound);
            ASSERT_EQ(got.position, expected.position);
            break;
        }
        case Do::Write:
            ASSERT_EQ(
                doc.writeCheat(op.key, op.description, op.record), flat.writeCheat(op.key, op.description, op.record));
            break;
        case Do::Delete:
            ASSERT_EQ(doc.deleteGame(op.key), flat.deleteGame(op.key));
            break;
        case Do::Save:
            doc.prepareSave();
            flat.prepareSave();
            break;
        // The model has no saved state to keep, so marking saved only clears its flag.
        case Do::MarkSaved:
            doc.markSaved();
            flat.db.modified = false;
            break;
        }
    }

    // Everything that the document shows, compared with the flat text: the pieces as they would
    // be saved, the text with the working copy stored, and the selected game.
    void expectSame(const Document& doc, const FlatModel& flat)
    {
        // writeTo hands out the pieces as they would be saved; joined, they must equal the flat
        // text without the working copy stored, while flatText must equal it with the copy stored.
        std::string written;
        ASSERT_TRUE(doc.writeTo([&written](std::string_view piece) {
            written.append(piece);
            return true;
        }));
        ASSERT_EQ(written, flat.db.text);
        ASSERT_EQ(doc.size(), flat.db.text.size());
        ASSERT_EQ(doc.flatText(), flat.flatText());
        ASSERT_EQ(doc.workingCopy(), flat.db.workingCopy);
        ASSERT_EQ(doc.currentKey(), flat.db.currentKey);
        ASSERT_EQ(doc.modified(), flat.db.modified);
        // Only the number of cheats is compared; the entries themselves are checked in other tests
        // through decodeCheat and the walks' descriptions.
        ASSERT_EQ(doc.listCheats().size(), listCheats(flat.db.workingCopy).size());
    }

    // Every game of the flat text, and keys that only the special case or nothing finds, are found
    // (or not) as findGame finds them, and a found game answers with its own header.
    void expectSameFinds(const Document& doc, const FlatModel& flat)
    {
        // Besides every listed game, keys that only special cases find or that nothing finds: a
        // title with #, a bare title, an extra #, the empty key and a lone #.
        std::vector<std::string> keys = { "Solo#", "Solo", "A#1#", "", "#" };
        const GameListing games = zam::listGames(flat.db.text, "");
        for (std::size_t i = 0; i < games.titles.size(); ++i)
            keys.push_back(makeGameKey(games.titles[i], games.ids[i]));
        for (const std::string& key : keys) {
            const GameRef ref = doc.findGame(key);
            // findGame on the flat text is the reference: the document must find a key exactly
            // when it gives a position, and then answer with the header at that position.
            const std::size_t at = findGame(flat.db.text, key);
            ASSERT_EQ(ref.valid(), at != npos) << key;
            if (!ref.valid())
                continue;
            // The header line runs from the found offset to its line end, and splitHeaderLine
            // gives the title and id the document must report for the found game.
            const GameHeader header
                = splitHeaderLine(std::string_view(flat.db.text).substr(at, lineEnd(flat.db.text, at) - at));
            EXPECT_EQ(doc.title(ref), header.title) << key;
            EXPECT_EQ(doc.id(ref), header.id) << key;
        }
        // The unfiltered listing's seen count is the number of games the document must hold.
        EXPECT_EQ(doc.gameCount(), games.seen);
    }

    // The builders fill only the fields an operation uses; list puts its filter in key, and erase
    // builds a Delete step.
    Op list(std::string filter = "")
    {
        return { Do::List, std::move(filter), {}, {} };
    }
    Op select(std::string key)
    {
        return { Do::Select, std::move(key), {}, {} };
    }
    Op store()
    {
        return { Do::Store, {}, {}, {} };
    }
    Op remove(std::string key, std::string description)
    {
        return { Do::Remove, std::move(key), std::move(description), {} };
    }
    Op write(std::string key, std::string oldDescription, std::string record)
    {
        return { Do::Write, std::move(key), std::move(oldDescription), std::move(record) };
    }
    Op erase(std::string key)
    {
        return { Do::Delete, std::move(key), {}, {} };
    }
    Op save()
    {
        return { Do::Save, {}, {}, {} };
    }

    // expected is compared with the document's flat text once every operation of the case has run.
    struct Case {
        const char* name;
        std::string input;
        std::vector<Op> ops;
        std::string expected; // the flat text at the end
    };

    // Texts and operations where the pieces are easy to cut wrong.
    const std::vector<Case>& awkwardCases()
    {
        // Two games with no end line; several cases append a last line without CR LF to it so that
        // B's block reaches the end of the text.
        const std::string ab = "#A#1\r\n\"a\r\n80000000 0001\r\n#B#2\r\n\"b\r\n";
        // Built once and kept static, so both the document test and the undo test walk the same
        // fixtures through one reference.
        static const std::vector<Case> cases = {
            { "no header: a new game goes to the end", ";remark\r\n",
                { select("N#SLUS-00001"), write("N#SLUS-00001", "x", "\"x\r\n"), list() },
                ";remark\r\n#N#SLUS-00001\r\n\"x\r\n" },
            { "no header, last line without CR LF", ";remark", { select("N#1"), list(), save() },
                ";remark\r\n#N#1\r\n.end\r\n" },
            { "no header: a new game goes before the end line", ";r\r\n.end\r\ntail\r\n", { select("N#1"), list() },
                ";r\r\n#N#1\r\n.end\r\ntail\r\n" },
            { "a new game goes before the first header, after the leading lines", ";r\r\n" + ab,
                { select("N#1"), write("N#1", "n", "\"n\r\n"), list("US-") }, ";r\r\n#N#1\r\n\"n\r\n" + ab },
            { "an edit of the record on the last line, without end line or final CR LF", ab + "80000000 0002",
                { write("B#2", "b", "\"c\r\n"), list(), save() },
                "#A#1\r\n\"a\r\n80000000 0001\r\n#B#2\r\n\"c\r\n.end\r\n" },
            { "every save keeps a last line that had no CR LF", ab + "80000000 0002",
                { write("B#2", "", "\"n\r\n"), save(), write("B#2", "n", "\"m\r\n"), save(), list(), save() },
                "#A#1\r\n\"a\r\n80000000 0001\r\n#B#2\r\n\"m\r\n\"b\r\n80000000 0002\r\n.end\r\n" },
            { "a header on the last line without CR LF gets its record on a line of its own", "#A#1",
                { write("A#1", "", "\"a\r\n"), save() }, "#A#1\r\n\"a\r\n.end\r\n" },
            { "the first of two equal headers is found, edited and deleted",
                "#A#1\r\n\"one\r\n#A#1\r\n\"two\r\n.end\r\n",
                { write("A#1", "one", "\"uno\r\n"), list(), erase("A#1"), select("A#1") },
                "#A#1\r\n\"two\r\n.end\r\n" },
            { "a header without a second hash has the key title#", "#Solo\r\n\"s\r\n#Solo#\r\n\"t\r\n",
                { select("Solo#"), write("Solo#", "t", "\"u\r\n"), store() }, "#Solo\r\n\"s\r\n#Solo#\r\n\"u\r\n" },
            { "without the exact header the title alone is found", "#Solo\r\n\"s\r\n",
                { write("Solo#", "s", "\"t\r\n"), store() }, "#Solo\r\n\"t\r\n" },
            { "deleting the first game leaves the end line and what follows it as leading lines",
                "#A#1\r\n\"a\r\n.end\r\ntrailer\r\n#B#2\r\n\"b\r\n", { erase("A#1"), list(), select("N#1") },
                ".end\r\ntrailer\r\n#N#1\r\n#B#2\r\n\"b\r\n" },
            { "deleting a game joins the gaps around it", "#A#1\r\n.end\r\nx\r\n#B#2\r\n.END\r\ny\r\n#C#3\r\n",
                { erase("B#2"), list(), erase("A#1"), list() }, ".end\r\nx\r\n.END\r\ny\r\n#C#3\r\n" },
            { "a working copy holding another header splits into two games", ab,
                { write("A#1", "a", "\"x\r\n#C#3\r\n\"c\r\n"), list(), select("C#3"), remove("C#3", "c"), list() },
                "#A#1\r\n\"x\r\n#C#3\r\n#B#2\r\n\"b\r\n" },
            { "a working copy holding an end line ends its game there", ab,
                { write("A#1", "a", "\"x\r\n.end\r\n\"after\r\n"), list(), select("A#1") },
                "#A#1\r\n\"x\r\n.end\r\n\"after\r\n#B#2\r\n\"b\r\n" },
            { "a record without CR LF swallows the next header, which comes back as a new game", ab,
                { write("A#1", "a", "\"x"), list(), select("B#2"), list() }, "#B#2\r\n#A#1\r\n\"x#B#2\r\n\"b\r\n" },
            { "a record without CR LF before a header line", ab,
                { write("A#1", "zz", "\"x"), list(), select("B#2"), list() },
                "#A#1\r\n\"x\"a\r\n80000000 0001\r\n#B#2\r\n\"b\r\n" },
            { "a record ending in a bare CR swallows the next header too", ab,
                { write("A#1", "a", "\"x\r"), list(), list("#B") }, "#A#1\r\n\"x\r#B#2\r\n\"b\r\n" },
            { "a key with CR LF is never found", ab, { select("Q\r\nR#1"), list(), select("Q\r\nR#1"), list() },
                "#Q\r\nR#1\r\n#Q\r\nR#1\r\n" + ab },
            { "saving adds the end line once, any case counts", "#A#1\r\n.END\r\n", { save(), save() },
                "#A#1\r\n.END\r\n" },
            { "deleting the only game leaves its end line and trailer, a new game goes before them",
                "#A#1\r\n\"a\r\n.end\r\n;t\r\n", { erase("A#1"), list(), select("N#1") }, "#N#1\r\n.end\r\n;t\r\n" },
            { "deleting the last game takes its last line without CR LF with it", ab + "80000000 0002",
                { erase("B#2"), list() }, "#A#1\r\n\"a\r\n80000000 0001\r\n" },
        };
        // The reference stays valid after return because the vector is a function-local static.
        return cases;
    }

    // Each fixture is loaded into both, every operation is run on both, and after each one the
    // whole state and every find are compared before the final text is checked.
    TEST(Document, OperationsGiveTheFlatTextsAnswers)
    {
        for (const Case& tc : awkwardCases()) {
            // The scoped traces name the fixture and the operation, so a failure deep in a run
            // points at its step.
            SCOPED_TRACE(tc.name);
            Document doc;
            doc.load(tc.input);
            FlatModel flat(tc.input);
            for (const Op& op : tc.ops) {
                SCOPED_TRACE(show(op));
                apply(doc, flat, op);
                expectSame(doc, flat);
                expectSameFinds(doc, flat);
            }
            // The state checks compare the two sides with each other; this compares the document
            // with the text the fixture spells out.
            EXPECT_EQ(doc.flatText(), tc.expected);
        }
    }

    // References taken before any edit must stay equal to fresh finds after B is edited, N#3 is
    // added by selecting it and A is deleted; B and N then make the two games counted.
    TEST(Document, RefsSurviveEditsOfTheirGame)
    {
        Document doc;
        doc.load(";r\r\n#A#1\r\n\"a\r\n#B#2\r\n\"b\r\n.end\r\n");
        const GameRef a = doc.findGame("A#1");
        const GameRef b = doc.findGame("B#2");
        ASSERT_TRUE(a.valid() && b.valid());
        doc.writeCheat("B#2", "b", "\"c\r\n");
        // Selecting a key with no header adds a game for it, as the fixtures show, so the game
        // list changes here while b must stay valid.
        doc.selectGame("N#3");
        EXPECT_EQ(doc.findGame("B#2"), b);
        ASSERT_TRUE(doc.deleteGame("A#1"));
        EXPECT_EQ(doc.findGame("B#2"), b);
        EXPECT_EQ(doc.key(b), "B#2");
        EXPECT_FALSE(doc.findGame("A#1").valid());
        EXPECT_EQ(doc.gameCount(), 2u);
        EXPECT_TRUE(doc.modified());
        doc.markSaved();
        EXPECT_FALSE(doc.modified());
    }

    // Fifty games after a remark, with only G25 edited: the unedited runs before and after it must
    // go out as one piece each, three pieces in all.
    TEST(Document, UneditedNeighboursGoOutAsOneWrite)
    {
        std::string text = ";r\r\n";
        for (int i = 0; i < 50; ++i)
            text += "#G" + std::to_string(i) + "#1\r\n\"c\r\n80000000 0001\r\n";
        Document doc;
        doc.load(text);
        doc.writeCheat("G25#1", "c", "\"d\r\n80000000 0002\r\n");
        doc.storeWorkingCopy();
        std::vector<std::string> pieces;
        ASSERT_TRUE(doc.writeTo([&pieces](std::string_view piece) {
            pieces.emplace_back(piece);
            return true;
        }));
        // pieces[0] is the remark with G0 to G24, pieces[2] holds G26 to G49, and the middle piece
        // is the edited block alone.
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[1], "#G25#1\r\n\"d\r\n80000000 0002\r\n");
        // A refusing sink stops the write.
        int calls = 0;
        // On the first call ++calls gives 1, which is not above 1, so the sink refuses at once;
        // writeTo must then stop after that one piece and report false.
        EXPECT_FALSE(doc.writeTo([&calls](std::string_view) { return ++calls > 1; }));
        EXPECT_EQ(calls, 1);
    }

    // The games are found a block of bytes at a time: a line that starts a game or ends one is
    // found at every place within a block and across its ends, and a "#" or "." that no CR LF
    // precedes (a bare LF, a lone CR, the middle of a line) starts nothing.
    TEST(Document, LoadFindsTheGamesAtEveryPlaceOfTheScan)
    {
        // Tails with an end line and text after it, end lines in other letter cases, .ends, bare
        // LF, lone CR, a # inside a line, a lone # and a lone dot.
        const std::string tails[] = {
            "#A#1\r\n\"a\r\n.end\r\nafter\r\n#B#2\r\n\"b\r\n",
            "#A#1\r\n\"a\r\n.END\r\n.ends\r\n#B#2",
            "#A#1\r\n\n#X\r\r\n#B#2\r\n\r.end\r\n\"#C\r\n.eNd",
            "#A#1\r\n\"a.end\r\n\r\n#B#2\r\n#\r\n.",
        };
        for (const std::string& tail : tails) {
            // The padding shifts each tail by every offset from 0 to 69 bytes, so its header and
            // end lines fall at many places relative to the scan's blocks.
            for (std::size_t pad = 0; pad < 70; ++pad) {
                // With no lead the padding is quote marks, so the tail's first # sits in mid-line
                // and starts nothing; with a lead the padding sits inside a remark line that ends
                // in CR LF.
                for (const std::string& lead : { std::string(), std::string(";") + std::string(pad, 'x') + "\r\n" }) {
                    const std::string text = lead.empty() ? std::string(pad, '"') + tail : lead + tail;
                    SCOPED_TRACE(testing::PrintToString(text));
                    Document doc;
                    doc.load(text);
                    FlatModel flat(text);
                    expectSame(doc, flat);
                    expectSameFinds(doc, flat);
                    apply(doc, flat, list());
                    // Selecting each key, found or not, must give both sides the same working
                    // copy; a missing key is added on both.
                    for (const char* key : { "A#1", "B#2" }) {
                        apply(doc, flat, select(key));
                        ASSERT_EQ(doc.workingCopy(), flat.db.workingCopy) << key;
                    }
                }
            }
        }
    }

    // The filter is looked for in each header alone: never across the end of one into the next,
    // also where the headers lie side by side in memory, and in a header that came with an edit.
    TEST(Document, FilterMatchesWithinOneHeaderOnly)
    {
        // A text with two equal headers, adjacent headers whose joined bytes would match filters
        // such as 1#c, and a long header that spans more than one search block.
        std::string text = ";r\r\n#Ab#SLUS-1\r\n#cd#SLES-2\r\n\"x\r\n#Ab#SLUS-1\r\n";
        text += "#A title long enough to fill more than one block of the search, US- inside#X\r\n.end\r\n";
        Document doc;
        doc.load(text);
        // A missing key answers false and adds the game; storing the working copy puts it in the
        // flat text, so five games are seen.
        EXPECT_FALSE(doc.selectGame("New#SLUS-3"));
        doc.storeWorkingCopy();
        const std::string flat = doc.flatText();
        // The filters mix letter cases and pieces that only a match across the end of one header
        // into the next would find; zam::listGames on the flat text decides each answer.
        for (const char* filter : { "", "us-", "US-1", "1#c", "-1#", "2#", "#ab#slus-1", "#ab#slus-1#", "e", "3#a",
                 "inside#x", "INSIDE#X#", "zzz" }) {
            SCOPED_TRACE(filter);
            const GameRefListing listing = doc.listGames(filter);
            const GameListing expected = zam::listGames(flat, filter);
            EXPECT_EQ(listing.seen, 5u);
            ASSERT_EQ(listing.games.size(), expected.titles.size());
            for (std::size_t i = 0; i < listing.games.size(); ++i) {
                EXPECT_EQ(doc.title(listing.games[i]), expected.titles[i]);
                EXPECT_EQ(doc.id(listing.games[i]), expected.ids[i]);
            }
        }
    }

    // Lists and finds as the flat text would: every game, the region filters and each key's first game.
    void expectReadsAsFlat(Document& doc, const std::string& flat)
    {
        for (const char* filter : { "", "US-", "ES-", "PS-", "b#" }) {
            SCOPED_TRACE(filter);
            const GameRefListing listing = doc.listGames(filter);
            const GameListing expected = zam::listGames(flat, filter);
            ASSERT_EQ(listing.seen, expected.seen);
            ASSERT_EQ(listing.games.size(), expected.titles.size());
            for (std::size_t i = 0; i < listing.games.size(); ++i) {
                ASSERT_EQ(doc.title(listing.games[i]), expected.titles[i]) << i;
                ASSERT_EQ(doc.id(listing.games[i]), expected.ids[i]) << i;
            }
        }
        // key(gameAt(i)) for the second of two equal headers finds the first one, the same block
        // that findGameBlock returns for that key.
        for (std::size_t i = 0; i < doc.gameCount(); ++i) {
            const std::string key = doc.key(doc.gameAt(i));
            const auto block = findGameBlock(flat, key);
            ASSERT_TRUE(block) << key;
            ASSERT_EQ(doc.blockBytes(doc.findGame(key)), flat.substr(block->begin, block->size())) << key;
        }
    }

    // A load cut at header lines into parts read on threads of their own reads the text as one pass
    // does, wherever the cuts fall: in the leading lines, after an end line, between equal headers,
    // and with more parts asked for than there are games.
    TEST(Document, ALoadInPartsReadsAsOnePass)
    {
        // Titles repeat every 7 games and ids every 5, so games 0 and 35 share a header; end lines
        // follow games 4, 13, 22 and 31, and extra headers games 3, 14, 25 and 36.
        std::string text = ";lead\r\n;more lead\r\n";
        for (int i = 0; i < 40; ++i) {
            text
                += "#Game " + std::to_string(i % 7) + "#SLUS-" + std::to_string(i % 5) + "\r\n\"Cheat\r\n8000 0001\r\n";
            if (i % 9 == 4)
                text += ".end\r\n;between\r\n";
            if (i % 11 == 3)
                text += "#Pal " + std::to_string(i) + "#SLES-" + std::to_string(i) + "\r\n";
        }
        // The texts add a trailing end line and remark, a last header without CR LF, leading lines
        // only, a single game, and the real list, which is empty when its file is missing.
        const std::string texts[] = { text, text + ".end\r\n;after\r\n", text + "#Last#SCPS-1", ";only lead\r\n",
            "#One#SLUS-1\r\n", readFile(ZAM_SHARED_DATA_DIR "/real-codelist.inf") };
        for (const std::string& flat : texts) {
            // The part counts include 64, more than most of the texts have games.
            for (const std::size_t parts : { 1u, 2u, 3u, 5u, 64u }) {
                SCOPED_TRACE(testing::Message() << flat.size() << " bytes in " << parts << " parts");
                Document doc;
                doc.load(flat, parts);
                // Loading alone must not change a byte, however the text was cut into parts.
                EXPECT_EQ(doc.writtenText(), flat);
                EXPECT_EQ(doc.gameCount(), zam::listGames(flat, "").seen);
                expectReadsAsFlat(doc, flat);
            }
        }
    }

    // A filter over enough games to be searched on several threads lists what one pass lists.
    TEST(Document, AFilterOverManyGamesListsAsOnePass)
    {
        // 250000 headers, every third with SLES and the rest with SLUS, enough for the filter to
        // be searched on several threads.
        std::string flat = ";r\r\n";
        for (int i = 0; i < 250000; ++i)
            flat += "#G" + std::to_string(i) + (i % 3 ? "#SLUS-" : "#SLES-") + std::to_string(i % 1000) + "\r\n";
        Document doc;
        doc.load(flat);
        // Lower-case filters check that matching ignores letter case; nowhere matches no game at
        // all.
        for (const char* filter : { "US-", "s-99", "g12", "#sles-7", "nowhere" }) {
            SCOPED_TRACE(filter);
            const GameRefListing listing = doc.listGames(filter);
            const GameListing expected = zam::listGames(flat, filter);
            ASSERT_EQ(listing.games.size(), expected.titles.size());
            for (std::size_t i = 0; i < listing.games.size(); ++i)
                ASSERT_EQ(doc.title(listing.games[i]), expected.titles[i]) << i;
        }
    }

    // A listing is kept while the games stay as they are, and made again once a game comes or goes.
    TEST(Document, AListingIsKeptUntilAGameComesOrGoes)
    {
        Document doc;
        doc.load(";r\r\n#Ab#SLUS-1\r\n\"x\r\n8000 0001\r\n#Cd#SLES-2\r\n\"y\r\n8000 0002\r\n.end\r\n");
        // The listing is shared by pointer, so equality here means the very same listing object is
        // handed out again.
        const SharedGameRefs us = doc.sharedListing("US-");
        doc.beginEdit("Ab#SLUS-1");
        doc.writeCheat("Ab#SLUS-1", "x", "\"z\r\n8000 0003\r\n");
        // The edit step is not needed here, so its result is dropped.
        static_cast<void>(doc.finishEdit());
        // An edit that keeps every game keeps the listing, and asking in another letter case gives
        // the same object.
        EXPECT_EQ(doc.sharedListing("us-"), us);
        doc.beginEdit("New#SLUS-3");
        doc.writeCheat("New#SLUS-3", "n", "\"n\r\n8000 0004\r\n");
        const GameEdit added = doc.finishEdit();
        // Adding New#SLUS-3 makes a new listing with Ab and New in it.
        EXPECT_NE(doc.sharedListing("US-"), us);
        EXPECT_EQ(doc.sharedListing("US-")->size(), 2u);
        expectReadsAsFlat(doc, doc.flatText());
        // Undoing the addition takes New away again, and the listing goes back to one game.
        ASSERT_TRUE(doc.undo(added));
        EXPECT_EQ(doc.sharedListing("US-")->size(), 1u);
        ASSERT_TRUE(doc.deleteGame("Cd#SLES-2"));
        // With the only SLES game deleted, the ES- listing is made again and is empty.
        EXPECT_TRUE(doc.sharedListing("ES-")->empty());
        expectReadsAsFlat(doc, doc.flatText());
    }

    // A game is found by its id alone: the first in file order, in any letter case, also a game
    // that an edit added; a part of an id, a title or a game without an id never answers.
    TEST(Document, FindsTheFirstGameWithAnId)
    {
        Document doc;
        // Ab and Ef share the id SLUS-00001, Cd's id is in lower case, and No Id has none.
        doc.load(";r\r\n#Ab#SLUS-00001\r\n#No Id\r\n#Cd#slus-00002\r\n#Ef#SLUS-00001\r\n.end\r\n");
        // The missing key is added as a game, so SCES-00003 is found below as an id that an edit
        // brought.
        EXPECT_FALSE(doc.selectGame("New#SCES-00003"));
        const struct {
            const char* id;
            const char* title; // of the game found, or nullptr
        } cases[] = { { "SLUS-00001", "Ab" }, { "slus-00001", "Ab" }, { "SLUS-00002", "Cd" }, { "SCES-00003", "New" },
            { "SLUS-0000", nullptr }, { "Ab", nullptr }, { "", nullptr } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            const GameRef game = doc.findGameWithId(c.id);
            // A null title in a case means no game may answer for that id.
            ASSERT_EQ(game.valid(), c.title != nullptr);
            if (c.title) {
                EXPECT_EQ(doc.title(game), c.title);
            }
        }
    }

    // Many games, some with equal headers, deleted in a shuffled order: every game still there is
    // found, and as the first of its equal headers, however the lookups' neighbours came and went.
    TEST(Document, FindsEveryGameLeftAsGamesAreDeleted)
    {
        // Three hundred keys spread over four hundred headers, so keys 0 to 99 head two games
        // each.
        std::vector<std::string> keys;
        for (int i = 0; i < 300; ++i)
            keys.push_back(makeGameKey(std::string("G").append(std::to_string(i)), std::to_string(i)));
        std::string text = ";lead\r\n";
        for (int i = 0; i < 400; ++i)
            text.append("#")
                .append(keys[std::size_t(i % 300)])
                .append("\r\n\"c")
                .append(std::to_string(i))
                .append("\r\n");
        text += ".end\r\n";
        Document doc;
        doc.load(text);
        std::vector<std::string> order = keys;
        // Each key once, plus keys 0 to 99 a second time: every one of the 400 headers goes
        // exactly once, since each delete takes the first game with that key.
        order.insert(order.end(), keys.begin(), keys.begin() + 100); // the second of each equal pair
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (const std::string& gone : order) {
            ASSERT_TRUE(doc.deleteGame(gone)) << gone;
            // After each deletion the document's flat text is the reference for which keys are
            // still found.
            const std::string flat = doc.flatText();
            for (const std::string& key : keys) {
                const std::size_t at = findGame(flat, key);
                ASSERT_EQ(doc.findGame(key).valid(), at != npos) << "after " << gone << ": " << key;
                if (at == npos)
                    continue;
                ASSERT_TRUE(doc.selectGame(key));
                // The working copy must equal the bytes at the offset findGame reports, which
                // holds only when the document picked the first of the equal headers.
                EXPECT_EQ(flat.substr(at, doc.workingCopy().size()), doc.workingCopy()) << key;
            }
        }
        // Four hundred deletions for four hundred headers leave no game.
        EXPECT_EQ(doc.gameCount(), 0u);
    }

    // Keys and records that the random walks mix in now and then: a header without a second "#",
    // games that are not there, the empty key; records that hold a header or an end line, or end
    // without their CR LF.
    const char* const kOddKeys[] = { "Solo#", "NoHash", "New Game#SLUS-99999", "Other#SLES-00001", "" };
    const char* const kOddRecords[]
        = { "\"plain\r\n80000000 0001\r\n", "&list\r\n$01 One\r\n", "\"x\r\n#Inner#SLUS-11111\r\n\"y\r\n",
              "\"x\r\n.end\r\n;after\r\n", "\"no line end", "\"bare\r", "\247N joker\r\n.note\r\nD0000000 ????\r\n" };
    // The texts besides the sample that the walks start from.
    const char* const kAwkwardText = "#A#1\r\n\"a\r\n#A#1\r\n\"b\r\n.end\r\n;x\r\n#Solo\r\n\"s\r\n80000000 0001";
    const char* const kRemarkOnly = ";only a remark";

    // A random walk of edits over a text, checked against the flat text after every step.
    void randomWalk(const std::string& text, unsigned seed, int steps)
    {
        // A fixed seed per walk makes every walk repeat step for step.
        std::mt19937 rng(seed);
        // pick(n) returns 0 to n-1; n must be above zero, so callers check for empty lists before
        // picking from them.
        const auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        Document doc;
        doc.load(text);
        FlatModel flat(text);
        const char* const filters[] = { "", "US-", "ES-", "PS-", "#", "a" };
        std::vector<std::string> keys;
        // The keys come from the flat text, so they name only games that are there when read.
        const auto refreshKeys = [&] {
            keys.clear();
            const GameListing games = zam::listGames(flat.db.text, "");
            for (std::size_t i = 0; i < games.titles.size(); ++i)
                keys.push_back(makeGameKey(games.titles[i], games.ids[i]));
        };
        refreshKeys();
        for (int step = 0; step < steps; ++step) {
            // One pick in eight, or always when there are no games, takes an odd key instead of a
            // listed one.
            const auto anyKey = [&]() -> std::string {
                if (keys.empty() || pick(8) == 0)
                    return kOddKeys[pick(std::size(kOddKeys))];
                return keys[pick(keys.size())];
            };
            // Descriptions come from the flat working copy; one pick in six, or always when it has
            // no cheats, asks for one that is not there.
            const auto anyDescription = [&]() -> std::string {
                const std::vector<CheatEntry> cheats = listCheats(flat.db.workingCopy);
                if (cheats.empty() || pick(6) == 0)
                    return "missing";
                return cheats[pick(cheats.size())].description;
            };
            Op op;
            // Out of twelve: list 1, select 2, store 1, remove 2, write 3, delete 1, save 1, and
            // mark saved 1.
            switch (pick(12)) {
            case 0:
                op = list(filters[pick(std::size(filters))]);
                break;
            case 1:
            case 2:
                op = select(anyKey());
                break;
            case 3:
                op = store();
                break;
            case 4:
            case 5:
                // Removal goes to the current game three times in four, else to any key.
                op = remove(pick(4) == 0 ? anyKey() : flat.db.currentKey, anyDescription());
                break;
            case 6:
            case 7:
            case 8: {
                // One record in five is odd; the rest are plain cheats named by the step number.
                std::string record = pick(5) == 0 ? std::string(kOddRecords[pick(std::size(kOddRecords))])
                                                  : "\"Step " + std::to_string(step) + "\r\n80000000 0001\r\n";
                op = write(pick(3) == 0 ? anyKey() : flat.db.currentKey, anyDescription(), std::move(record));
                break;
            }
            case 9:
                op = erase(anyKey());
                break;
            case 10:
                op = save();
                break;
            default:
                op = { Do::MarkSaved, {}, {}, {} };
                break;
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + show(op));
            apply(doc, flat, op);
            // An ASSERT in apply or expectSame only leaves that function, so the walk checks for a
            // fatal failure and stops instead of going on from a broken state.
            if (testing::Test::HasFatalFailure())
                return;
            expectSame(doc, flat);
            if (testing::Test::HasFatalFailure())
                return;
            // Keys are read again only after these operations; between them the list may be stale,
            // which only makes some probes ask for games that are gone.
            if (op.what == Do::Select || op.what == Do::Delete || op.what == Do::List || op.what == Do::Save)
                refreshKeys();
            // Three probes per step check that both sides agree on whether a key is found.
            for (int probe = 0; probe < 3; ++probe) {
                const std::string key = anyKey();
                ASSERT_EQ(doc.findGame(key).valid(), findGame(flat.db.text, key) != npos) << key;
            }
        }
    }

    TEST(Document, RandomEditsOfTheSampleMatchTheFlatText)
    {
        // An empty sample means the file was not read, which would make the walk prove nothing.
        const std::string sample = readFile(ZAM_EXAMPLES_DIR "/codelist.inf");
        ASSERT_FALSE(sample.empty());
        randomWalk(sample, 1, 3000);
        randomWalk(kAwkwardText, 2, 1500);
        randomWalk(kRemarkOnly, 3, 500);
    }

    TEST(Document, RandomEditsOfTheRealListMatchTheFlatText)
    {
        const std::string real = readFile(ZAM_SHARED_DATA_DIR "/real-codelist.inf");
        if (real.empty())
            GTEST_SKIP() << "real-codelist.inf not found";
        // A slice that ends at a header line, so that every game in it is whole.
        std::size_t cut = 0;
        // Counts header lines and cuts at the start of the 201st, so the slice holds 200 whole
        // games; with fewer headers cut stays 0 and the whole list is walked.
        LineScanner lines(real);
        int headers = 0;
        while (lines.next() && headers <= 200)
            if (isHeaderLine(lines.line()) && ++headers > 200)
                cut = lines.begin();
        randomWalk(real.substr(0, cut ? cut : real.size()), 4, 3000);
    }

    // --- Undo and redo --------------------------------------------------------------------------

    // The operations of the walks and fixtures on the document alone.
    void applyTo(Document& doc, const Op& op)
    {
        // The same operations as apply, on the document alone, with every answer ignored.
        switch (op.what) {
        case Do::List:
            doc.listGames(op.key);
            break;
        case Do::Select:
            doc.selectGame(op.key);
            break;
        case Do::Store:
            doc.storeWorkingCopy();
            break;
        case Do::Remove:
            doc.removeCheat(op.key, op.description);
            break;
        case Do::Write:
            doc.writeCheat(op.key, op.description, op.record);
            break;
        case Do::Delete:
            doc.deleteGame(op.key);
            break;
        case Do::Save:
            doc.prepareSave();
            break;
        case Do::MarkSaved:
            doc.markSaved();
            break;
        }
    }

    // The window's undo stack in small: the steps, how many of them are done, and the text as it
    // was first seen with each number of them done (a digest of it for a big text). Every undo and
    // redo is checked against that text, and the edit's game must be the selected one.
    class UndoHistory {
    public:
        // states_[0] is the text as loaded, the state with no steps done.
        UndoHistory(Document& doc, bool digest)
            : doc_(doc)
            , digest_(digest)
        {
            states_.push_back(snapshot());
        }

        // Runs change as one step; a step that changed nothing is not kept. A new step drops the
        // undone ones, as the undo stack does.
        template <typename Change> void edit(std::string_view key, Change change)
        {
            // beginEdit and finishEdit bracket the change, so everything it does becomes one step.
            doc_.beginEdit(key);
            change();
            GameEdit step = doc_.finishEdit();
            std::string now = snapshot();
            // An empty step must have left the text as it was.
            if (step.empty()) {
                ASSERT_EQ(now, states_[done_]) << "a change was not recorded";
                return;
            }
            listChanged_ = step.changesGameList();
            // Steps past done_ are the undone ones; they go, and states_ keeps one entry more than
            // steps_, the state before each step plus the current one.
            steps_.resize(done_);
            states_.resize(done_ + 1);
            steps_.push_back(std::move(step));
            states_.push_back(std::move(now));
            ++done_;
        }
        bool canUndo() const { return done_ > 0; }
        bool canRedo() const { return done_ < steps_.size(); }
        void undo()
        {
            // Pre-decrement: the last done step is undone, and states_[done_] is then the state
            // before it.
            const GameEdit& step = steps_[--done_];
            ASSERT_TRUE(doc_.undo(step));
            expectState(step);
        }
        void redo()
        {
            // Post-increment: the next undone step is redone, and states_[done_] is then the state
            // after it.
            const GameEdit& step = steps_[done_++];
            ASSERT_TRUE(doc_.redo(step));
            expectState(step);
        }
        void undoAll()
        {
            // A fatal failure stops the loop so one broken state does not cascade into every later
            // undo.
            while (canUndo() && !testing::Test::HasFatalFailure())
                undo();
        }
        void redoAll()
        {
            while (canRedo() && !testing::Test::HasFatalFailure())
                redo();
        }
        // Whether the last step made, undone or redone added or removed a game.
        bool takeListChanged() { return std::exchange(listChanged_, false); }

    private:
        // For a big text a size and hash pair stands in for the text, and equal pairs are taken as
        // equal texts.
        std::string snapshot() const
        {
            const std::string text = doc_.writtenText();
            if (!digest_)
                return text;
            return std::to_string(text.size()) + ":" + std::to_string(std::hash<std::string> {}(text));
        }

        // After an undo or redo the step's game must be selected, its working copy empty exactly
        // when that game is not there, and the document marked modified.
        void expectState(const GameEdit& step)
        {
            listChanged_ = step.changesGameList();
            ASSERT_EQ(snapshot(), states_[done_]);
            EXPECT_EQ(doc_.currentKey(), step.key());
            EXPECT_EQ(doc_.workingCopy().empty(), !doc_.findGame(step.key()).valid());
            EXPECT_TRUE(doc_.modified());
            if (!digest_) {
                // The working copy is the game's block as the flat text holds it, and every game
                // is found as there.
                FlatModel flat(states_[done_]);
                // The working copy must be the block findGameBlock gives in the recorded state, or
                // empty when there is none.
                const auto block = findGameBlock(flat.db.text, step.key());
                EXPECT_EQ(doc_.workingCopy(), block ? flat.db.text.substr(block->begin, block->size()) : "");
                expectSameFinds(doc_, flat);
            }
            // Stored back, the working copy changes nothing.
            doc_.storeWorkingCopy();
            ASSERT_EQ(snapshot(), states_[done_]);
        }

        Document& doc_;
        bool digest_;
        std::vector<GameEdit> steps_;
        std::vector<std::string> states_;
        // The number of steps currently applied; states_[done_] is always the present text.
        std::size_t done_ = 0;
        bool listChanged_ = false;
    };

    // Undoing every step gives back the loaded bytes; redoing every step gives the edited ones.
    void expectRoundTrip(Document& doc, UndoHistory& history, const std::string& loaded)
    {
        // Redoes everything first so edited is the state with every step applied, then undoes back
        // to the loaded bytes and redoes forward again.
        history.redoAll();
        const std::string edited = doc.writtenText();
        history.undoAll();
        ASSERT_EQ(doc.writtenText(), loaded);
        history.redoAll();
        ASSERT_EQ(doc.writtenText(), edited);
    }

    TEST(DocumentUndo, EachFixtureStepGoesBackAndForthExactly)
    {
        for (const Case& tc : awkwardCases()) {
            SCOPED_TRACE(tc.name);
            Document doc;
            doc.load(tc.input);
            UndoHistory history(doc, false);
            for (const Op& op : tc.ops) {
                SCOPED_TRACE(show(op));
                // A save changes the text outside the steps; the save test below covers it.
                if (op.what != Do::Save)
                    history.edit(op.key, [&] { applyTo(doc, op); });
                ASSERT_FALSE(testing::Test::HasFatalFailure());
            }
            // One undo and redo of the last step before the full round trip.
            if (history.canUndo()) {
                history.undo();
                history.redo();
            }
            expectRoundTrip(doc, history, tc.input);
        }
    }

    TEST(DocumentUndo, AStepNamesItsGameAndTheCheatItTouched)
    {
        const std::string text
            = ";r\r\n#A#1\r\n\"a\r\n80000000 0001\r\n\"b\r\n80000000 0002\r\n#B#2\r\n\"c\r\n.end\r\n";
        using Change = std::function<void(Document&)>;
        struct Step {
            const char* name;
            std::string key;
            Change change;
            std::string before, after; // the descriptions of the cheat touched
            bool listChanges;
            std::vector<std::string> touched; // the games whose blocks changed, in any order
        };
        // Each row names its step, the game it works on, the description before and after, whether
        // the game list changes, and the games whose blocks changed.
        const Step steps[] = {
            { "Update that renames", "A#1",
                [](Document& doc) { doc.writeCheat("A#1", "a", "\"z\r\n80000000 0003\r\n"); }, "a", "z", false,
                { "A#1" } },
            { "Add of a new cheat", "A#1", [](Document& doc) { doc.writeCheat("A#1", "new", "\"new\r\n"); }, "", "new",
                false, { "A#1" } },
            { "Add over a cheat of that name", "A#1",
                [](Document& doc) { doc.writeCheat("A#1", "b", "\"b\r\n80000000 0009\r\n"); }, "b", "b", false,
                { "A#1" } },
            { "a joker command", "B#2", [](Document& doc) { doc.writeCheat("B#2", "c", "\247R Boost\r\n"); }, "c",
                "Boost", false, { "B#2" } },
            { "Remove", "A#1",
                [](Document& doc) {
                    doc.selectGame("A#1");
                    doc.removeCheat("A#1", "b");
                },
                "b", "", false, { "A#1" } },
            // The next header is swallowed as the record's own comes in: as many games, but not the same.
            { "a record holding a header in place of the next", "A#1",
                [](Document& doc) { doc.writeCheat("A#1", "b", "\"x\r\n#C#3\r\n\"y"); }, "b", "x", true,
                { "A#1", "B#2", "C#3" } },
            { "Delete Game", "A#1", [](Document& doc) { doc.deleteGame("A#1"); }, "", "", true, { "A#1" } },
            { "a new game", "N#3", [](Document& doc) { doc.writeCheat("N#3", "x", "\"x\r\n"); }, "", "x", true,
                { "N#3" } },
            { "an import names its last cheat", "B#2",
                [](Document& doc) {
                    for (const char* record : { "\"i0\r\n", "\"i1\r\n", "\"i2\r\n" })
                        doc.writeCheat("B#2", "c", record);
                },
                "", "i2", false, { "B#2" } },
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            Document doc;
            doc.load(text);
            // The other game is selected before the step, so the step itself must select the game
            // it edits.
            const std::string other = step.key == "B#2" ? "A#1" : "B#2";
            const auto selectOther = [&] {
                // A game that is not there would be added, which only a step may do.
                if (doc.findGame(other).valid())
                    doc.selectGame(other);
            };
            selectOther();
            doc.beginEdit(step.key);
            step.change(doc);
            const GameEdit edit = doc.finishEdit();
            // Every row changes the text, so none may give an empty step.
            ASSERT_FALSE(edit.empty());
            EXPECT_EQ(edit.key(), step.key);
            EXPECT_EQ(edit.descriptionBefore(), step.before);
            EXPECT_EQ(edit.descriptionAfter(), step.after);
            EXPECT_EQ(edit.changesGameList(), step.listChanges);
            // touchedKeys may come in any order, so they are sorted; each row's list is written
            // already sorted.
            std::vector<std::string> touched = edit.touchedKeys();
            std::sort(touched.begin(), touched.end());
            EXPECT_EQ(touched, step.touched);
            const std::string after = doc.writtenText();

            // The window has moved on to another game; undo and redo select the edit's game.
            selectOther();
            // After undo the loaded text is back, the step's game is selected, and decodeCheat
            // finds the old record exactly when it had a description.
            ASSERT_TRUE(doc.undo(edit));
            EXPECT_EQ(doc.writtenText(), text);
            EXPECT_EQ(doc.currentKey(), step.key);
            EXPECT_EQ(doc.decodeCheat(step.before).recordFound, !step.before.empty());
            // The other game is selected again so the redo must also select the step's game
            // itself.
            selectOther();
            ASSERT_TRUE(doc.redo(edit));
            EXPECT_EQ(doc.writtenText(), after);
            EXPECT_EQ(doc.currentKey(), step.key);
            EXPECT_EQ(doc.decodeCheat(step.after).recordFound, !step.after.empty());
        }

        // Selecting the game and removing a description that is not there changes no text, so the
        // step comes out empty.
        Document doc;
        doc.load(text);
        doc.beginEdit("A#1");
        doc.selectGame("A#1");
        doc.removeCheat("A#1", "missing");
        EXPECT_TRUE(doc.finishEdit().empty());
    }

    // A save after the step adds an end line; undoing the step must keep it, so the undone text is
    // the input with ensureEndLine applied.
    TEST(DocumentUndo, AnEndLineThatASaveAddedStays)
    {
        const struct {
            const char* name;
            std::string input, key;
        } cases[] = {
            { "the step reaches the end of the text", "#A#1\r\n\"a\r\n", "A#1" },
            { "the step ends before the last game", "#A#1\r\n\"a\r\n#B#2\r\n\"b", "A#1" },
            { "a new game among remarks", ";only a remark", "N#1" },
            { "the step's game ends with a line without CR LF", "#A#1\r\n\"z\r\n80000000 0001", "A#1" },
            { "an end line without CR LF gets only its CR LF", "#A#1\r\n\"z\r\n.end", "A#1" },
        };
        for (const auto& tc : cases) {
            SCOPED_TRACE(tc.name);
            Document doc;
            doc.load(tc.input);
            doc.beginEdit(tc.key);
            doc.writeCheat(tc.key, "a", "\"x\r\n");
            const GameEdit edit = doc.finishEdit();
            doc.prepareSave();
            doc.markSaved();
            // The saved text, end line included, is what redo must bring back.
            const std::string saved = doc.writtenText();
            std::string ended = tc.input;
            ensureEndLine(ended);
            ASSERT_TRUE(doc.undo(edit));
            EXPECT_EQ(doc.writtenText(), ended);
            ASSERT_TRUE(doc.redo(edit));
            EXPECT_EQ(doc.writtenText(), saved);
        }
    }

    // A change made after a step outside the steps must make undo refuse and leave the text as
    // that change left it.
    TEST(DocumentUndo, AStepIsNotPutBackOverATextChangedOutsideTheSteps)
    {
        const std::string text = "#A#1\r\n\"a\r\n#B#2\r\n\"b\r\n.end\r\n";
        using Change = std::function<void(Document&)>;
        const Change editB = [](Document& doc) { doc.writeCheat("B#2", "b", "\"c\r\n"); };
        const Change editAThenB = [](Document& doc) {
            doc.writeCheat("A#1", "a", "\"d\r\n");
            // Storing between the two writes makes the step cover A and then B.
            doc.storeWorkingCopy();
            doc.writeCheat("B#2", "b", "\"c\r\n");
        };
        const Change changeA = [](Document& doc) {
            doc.writeCheat("A#1", "a", "\"e\r\n");
            doc.storeWorkingCopy();
        };
        const struct {
            const char* name;
            Change step, outside;
        } cases[] = {
            { "a game before it is gone", editB, [](Document& doc) { doc.deleteGame("A#1"); } },
            { "its own game changed", editB,
                [](Document& doc) {
                    doc.writeCheat("B#2", "c", "\"f\r\n");
                    doc.storeWorkingCopy();
                } },
            // The stretch of B goes back first and must be taken back again.
            { "the game it changed first changed", editAThenB, changeA },
        };
        for (const auto& tc : cases) {
            SCOPED_TRACE(tc.name);
            Document doc;
            doc.load(text);
            doc.beginEdit("B#2");
            tc.step(doc);
            const GameEdit edit = doc.finishEdit();
            tc.outside(doc);
            const std::string changed = doc.writtenText();
            // undo answers false and the text stays exactly as the outside change left it.
            EXPECT_FALSE(doc.undo(edit));
            EXPECT_EQ(doc.writtenText(), changed);
            // Even after the refused undo, every game must be found as in the changed text.
            expectSameFinds(doc, FlatModel(changed));
        }
    }

    // A seeded walk of edits, undos and redos, where a new edit after undos drops them; every state
    // is checked against the one seen when it was first reached.
    void undoWalk(const std::string& text, unsigned seed, int count, bool digest)
    {
        std::mt19937 rng(seed);
        const auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        Document doc;
        doc.load(text);
        UndoHistory history(doc, digest);
        std::vector<std::string> keys;
        const auto refreshKeys = [&] {
            keys.clear();
            for (const GameRef game : doc.listGames("").games)
                keys.push_back(doc.key(game));
        };
        refreshKeys();
        const auto anyKey = [&]() -> std::string {
            if (keys.empty() || pick(10) == 0)
                return kOddKeys[pick(std::size(kOddKeys))];
            return keys[pick(keys.size())];
        };
        // Selects the game outside any step when it is there (a missing one would be added).
        const auto anyCheatOf = [&](const std::string& key) -> std::string {
            if (doc.findGame(key).valid())
                doc.selectGame(key);
            const std::vector<CheatEntry> cheats = doc.listCheats();
            if (cheats.empty() || pick(8) == 0)
                return "missing";
            return cheats[pick(cheats.size())].description;
        };
        for (int step = 0; step < count; ++step) {
            const std::string n = std::to_string(step);
            const std::string record = pick(6) == 0 ? std::string(kOddRecords[pick(std::size(kOddRecords))])
                                                    : "\"Step " + n + "\r\n80000000 " + n + "\r\n";
            // One key in four is new, so steps also add games.
            const std::string key = pick(4) == 0 ? "New " + n + "#SLUS-" + n : anyKey();
            SCOPED_TRACE("step " + n + " key " + testing::PrintToString(key));
            // Out of ten: write 2, remove 1, delete 1, import 1, undo 3, redo 1, and browsing 1.
            switch (pick(10)) {
            case 0:
            case 1: {
                const std::string old = anyCheatOf(key);
                history.edit(key, [&] { doc.writeCheat(key, old, record); });
                break;
            }
            case 2: {
                const std::string old = anyCheatOf(key);
                history.edit(key, [&] { doc.removeCheat(key, old); });
                break;
            }
            case 3:
                history.edit(key, [&] { doc.deleteGame(key); });
                break;
            case 4:
                // An import: several records for one game as one step.
                history.edit(key, [&] {
                    // many is set once, to 1 to 4 records, when the loop starts.
                    for (std::size_t i = 0, many = 1 + pick(4); i < many; ++i)
                        doc.writeCheat(key, "Imported " + std::to_string(i), record);
                });
                break;
            case 5:
            case 6:
            case 7:
                if (history.canUndo())
                    history.undo();
                break;
            case 8:
                if (history.canRedo())
                    history.redo();
                break;
            default:
                // Browsing between steps changes no text.
                if (pick(2) == 0)
                    doc.listGames("US-");
                else
                    doc.setModified(pick(2) == 0);
                break;
            }
            if (testing::Test::HasFatalFailure())
                return;
            // Keys are read again only when the last step done, undone or redone added or removed
            // a game.
            if (history.takeListChanged())
                refreshKeys();
        }
        // After the walk every step must still undo back to the loaded bytes and redo to the final
        // ones.
        expectRoundTrip(doc, history, text);
    }

    TEST(DocumentUndo, RandomStepsOverTheSampleGoBackAndForthExactly)
    {
        const std::string sample = readFile(ZAM_EXAMPLES_DIR "/codelist.inf");
        ASSERT_FALSE(sample.empty());
        undoWalk(sample, 11, 3000, false);
        undoWalk(kAwkwardText, 12, 1500, false);
        undoWalk(kRemarkOnly, 13, 500, false);
    }

    TEST(DocumentUndo, RandomStepsOverTheWholeRealListGoBackAndForthExactly)
    {
        const std::string real = readFile(ZAM_SHARED_DATA_DIR "/real-codelist.inf");
        if (real.empty())
            GTEST_SKIP() << "real-codelist.inf not found";
        // The whole real list is compared through digests, and the per-step flat checks are left
        // out.
        undoWalk(real, 14, 2000, true);
    }

} // namespace
} // namespace zam
