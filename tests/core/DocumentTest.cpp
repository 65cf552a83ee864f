// The document against the flat text: every operation must leave the same text, working copy,
// current key and modified flag as the same operation on one flat string would.
#include "edit/Document.h"

#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "store/DatabaseText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zam {
namespace {

    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // The flat reference: the whole text in one string, changed with the free functions.
    struct FlatModel {
        Database db;

        explicit FlatModel(std::string text) { db.text = std::move(text); }
        GameListing listGames(std::string_view filter)
        {
            storeGameBlock(db);
            db.workingCopy.clear();
            return zam::listGames(db.text, filter);
        }
        bool selectGame(std::string_view key)
        {
            storeGameBlock(db);
            return takeGameBlock(db, key);
        }
        Removal removeCheat(std::string_view key, std::string_view description)
        {
            if (findGame(db.workingCopy, key) == npos)
                return {};
            const Removal removal = removeCheatText(db.workingCopy, key, description);
            db.modified = true;
            return removal;
        }
        Placement writeCheat(std::string_view key, std::string_view oldDescription, std::string_view record)
        {
            if (key != db.currentKey || db.workingCopy.empty())
                selectGame(key);
            const Removal removal = removeCheat(key, oldDescription);
            const Placement placement = placeRecord(db.workingCopy, key, removal.position, record);
            db.modified = true;
            return placement;
        }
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
        void prepareSave()
        {
            storeGameBlock(db);
            ensureEndLine(db.text);
        }
        std::string flatText() const
        {
            Database copy = db;
            storeGameBlock(copy);
            return copy.text;
        }
    };

    enum class Do { List, Select, Store, Remove, Write, Delete, Save, MarkSaved };
    struct Op {
        Do what;
        std::string key; // the filter of List
        std::string description; // the old description of Write
        std::string record;
    };

    std::string show(const Op& op)
    {
        static const char* const names[] = { "list", "select", "store", "remove", "write", "delete", "save", "saved" };
        return std::string(names[int(op.what)]) + " " + testing::PrintToString(op.key) + " "
            + testing::PrintToString(op.description) + " " + testing::PrintToString(op.record);
    }

    // Runs one operation on both and checks that every answer agrees.
    void apply(Document& doc, FlatModel& flat, const Op& op)
    {
        switch (op.what) {
        case Do::List: {
            const GameRefListing listing = doc.listGames(op.key);
            const GameListing expected = flat.listGames(op.key);
            ASSERT_EQ(listing.seen, expected.seen);
            ASSERT_EQ(listing.games.size(), expected.titles.size());
            for (std::size_t i = 0; i < listing.games.size(); ++i) {
                ASSERT_EQ(doc.title(listing.games[i]), expected.titles[i]) << i;
                ASSERT_EQ(doc.id(listing.games[i]), expected.ids[i]) << i;
            }
            break;
        }
        case Do::Select:
            ASSERT_EQ(doc.selectGame(op.key), flat.selectGame(op.key));
            break;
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
        ASSERT_EQ(doc.listCheats().size(), listCheats(flat.db.workingCopy).size());
    }

    // Every game of the flat text, and keys that only the special case or nothing finds, are found
    // (or not) as findGame finds them, and a found game answers with its own header.
    void expectSameFinds(const Document& doc, const FlatModel& flat)
    {
        std::vector<std::string> keys = { "Solo#", "Solo", "A#1#", "", "#" };
        const GameListing games = zam::listGames(flat.db.text, "");
        for (std::size_t i = 0; i < games.titles.size(); ++i)
            keys.push_back(makeGameKey(games.titles[i], games.ids[i]));
        for (const std::string& key : keys) {
            const GameRef ref = doc.findGame(key);
            const std::size_t at = findGame(flat.db.text, key);
            ASSERT_EQ(ref.valid(), at != npos) << key;
            if (!ref.valid())
                continue;
            const GameHeader header
                = splitHeaderLine(std::string_view(flat.db.text).substr(at, lineAfter(flat.db.text, at) - 2 - at));
            EXPECT_EQ(doc.title(ref), header.title) << key;
            EXPECT_EQ(doc.id(ref), header.id) << key;
        }
        EXPECT_EQ(doc.gameCount(), games.seen);
    }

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

    struct Case {
        const char* name;
        std::string input;
        std::vector<Op> ops;
        std::string expected; // the flat text at the end
    };

    // Texts and operations where the pieces are easy to cut wrong.
    const std::vector<Case>& awkwardCases()
    {
        const std::string ab = "#A#1\r\n\"a\r\n80000000 0001\r\n#B#2\r\n\"b\r\n";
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
            { "an edit of the last game without end line or final CR LF", ab + "80000000 0002",
                { write("B#2", "b", "\"c\r\n"), list(), save() },
                "#A#1\r\n\"a\r\n80000000 0001\r\n#B#2\r\n\"c\r\n80000000 0002\r\n.end\r\n" },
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
            { "deleting the last game keeps an unfinished last line", ab + "80000000 0002", { erase("B#2"), list() },
                "#A#1\r\n\"a\r\n80000000 0001\r\n80000000 0002" },
        };
        return cases;
    }

    TEST(Document, OperationsGiveTheFlatTextsAnswers)
    {
        for (const Case& tc : awkwardCases()) {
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
            EXPECT_EQ(doc.flatText(), tc.expected);
        }
    }

    TEST(Document, RefsSurviveEditsOfTheirGame)
    {
        Document doc;
        doc.load(";r\r\n#A#1\r\n\"a\r\n#B#2\r\n\"b\r\n.end\r\n");
        const GameRef a = doc.findGame("A#1");
        const GameRef b = doc.findGame("B#2");
        ASSERT_TRUE(a.valid() && b.valid());
        doc.writeCheat("B#2", "b", "\"c\r\n");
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
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[1], "#G25#1\r\n\"d\r\n80000000 0002\r\n");
        // A refusing sink stops the write.
        int calls = 0;
        EXPECT_FALSE(doc.writeTo([&calls](std::string_view) { return ++calls > 1; }));
        EXPECT_EQ(calls, 1);
    }

    // A random walk of edits over a text, checked against the flat text after every step.
    void randomWalk(const std::string& text, unsigned seed, int steps)
    {
        std::mt19937 rng(seed);
        const auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        Document doc;
        doc.load(text);
        FlatModel flat(text);
        const char* const filters[] = { "", "US-", "ES-", "PS-", "#", "a" };
        const char* const oddKeys[] = { "Solo#", "NoHash", "New Game#SLUS-99999", "Other#SLES-00001", "" };
        const char* const oddRecords[] = { "\"plain\r\n80000000 0001\r\n", "&list\r\n$01 One\r\n",
            "\"x\r\n#Inner#SLUS-11111\r\n\"y\r\n", "\"x\r\n.end\r\n;after\r\n", "\"no line end", "\"bare\r",
            "\247N joker\r\n.note\r\nD0000000 ????\r\n" };
        std::vector<std::string> keys;
        const auto refreshKeys = [&] {
            keys.clear();
            const GameListing games = zam::listGames(flat.db.text, "");
            for (std::size_t i = 0; i < games.titles.size(); ++i)
                keys.push_back(makeGameKey(games.titles[i], games.ids[i]));
        };
        refreshKeys();
        for (int step = 0; step < steps; ++step) {
            const auto anyKey = [&]() -> std::string {
                if (keys.empty() || pick(8) == 0)
                    return oddKeys[pick(std::size(oddKeys))];
                return keys[pick(keys.size())];
            };
            const auto anyDescription = [&]() -> std::string {
                const std::vector<CheatEntry> cheats = listCheats(flat.db.workingCopy);
                if (cheats.empty() || pick(6) == 0)
                    return "missing";
                return cheats[pick(cheats.size())].description;
            };
            Op op;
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
                op = remove(pick(4) == 0 ? anyKey() : flat.db.currentKey, anyDescription());
                break;
            case 6:
            case 7:
            case 8: {
                std::string record = pick(5) == 0 ? std::string(oddRecords[pick(std::size(oddRecords))])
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
            if (testing::Test::HasFatalFailure())
                return;
            expectSame(doc, flat);
            if (testing::Test::HasFatalFailure())
                return;
            if (op.what == Do::Select || op.what == Do::Delete || op.what == Do::List || op.what == Do::Save)
                refreshKeys();
            for (int probe = 0; probe < 3; ++probe) {
                const std::string key = anyKey();
                ASSERT_EQ(doc.findGame(key).valid(), findGame(flat.db.text, key) != npos) << key;
            }
        }
    }

    TEST(Document, RandomEditsOfTheSampleMatchTheFlatText)
    {
        const std::string sample = readFile(ZAM_EXAMPLES_DIR "/codelist.inf");
        ASSERT_FALSE(sample.empty());
        randomWalk(sample, 1, 3000);
        randomWalk("#A#1\r\n\"a\r\n#A#1\r\n\"b\r\n.end\r\n;x\r\n#Solo\r\n\"s\r\n80000000 0001", 2, 1500);
        randomWalk(";only a remark", 3, 500);
    }

    TEST(Document, RandomEditsOfTheRealListMatchTheFlatText)
    {
        const std::string real = readFile(ZAM_SHARED_DATA_DIR "/real-codelist.inf");
        if (real.empty())
            GTEST_SKIP() << "real-codelist.inf not found";
        // A slice that ends at a header line, so that every game in it is whole.
        std::size_t cut = 0;
        LineScanner lines(real);
        int headers = 0;
        while (lines.next() && headers <= 200)
            if (isHeaderLine(lines.line()) && ++headers > 200)
                cut = lines.begin();
        randomWalk(real.substr(0, cut ? cut : real.size()), 4, 3000);
    }

} // namespace
} // namespace zam
