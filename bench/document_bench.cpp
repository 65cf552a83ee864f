// The document against the flat text on 100,000 games built from the real cheat list (about
// 69 MB): each flat figure runs beside the document's in the same run. Loading is compared with
// a raw read of the file and a scan of its lines; "peak/file" is the most memory held while
// loading, over the file size.
#include "BigDatabase.h"
#include "FlatModel.h"
#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "edit/Document.h"
#include "store/DatabaseText.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

// Counts the bytes held on the heap, so that the load can report its peak.
namespace {
// Bytes handed out by the counted operator new and not yet freed; g_peakBytes is the highest value
// it has reached since BM_DocumentLoad last reset it.
std::atomic<std::size_t> g_heldBytes { 0 };
std::atomic<std::size_t> g_peakBytes { 0 };

void* countedAlloc(std::size_t size)
{
    // A header of one max_align_t goes in front of each block to hold its size, so the pointer
    // handed back stays aligned for any fundamental type.
    void* p = std::malloc(size + sizeof(std::max_align_t));
    if (!p)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    // The compound assignment returns the new total, so held already includes this allocation.
    const std::size_t held = g_heldBytes += size;
    std::size_t peak = g_peakBytes.load();
    // Raises the peak only while held exceeds it; a failed exchange reloads peak with the current
    // value, so a rival thread that stored a higher peak ends the loop.
    while (held > peak && !g_peakBytes.compare_exchange_weak(peak, held)) { }
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void countedFree(void* p)
{
    if (!p)
        return;
    char* start = static_cast<char*>(p) - sizeof(std::max_align_t);
    // The size stored in the header is taken back off the total, so held bytes return to their
    // earlier level once everything allocated is freed.
    g_heldBytes -= *reinterpret_cast<std::size_t*>(start);
    std::free(start);
}
} // namespace

// These replacements count every allocation in the benchmark program, the library's own included.
void* operator new(std::size_t size)
{
    return countedAlloc(size);
}
void* operator new[](std::size_t size)
{
    return countedAlloc(size);
}
void operator delete(void* p) noexcept
{
    countedFree(p);
}
void operator delete[](void* p) noexcept
{
    countedFree(p);
}
// The sized forms ignore the size they are given and rely on the size stored in the header.
void operator delete(void* p, std::size_t) noexcept
{
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    countedFree(p);
}

namespace {

using zam::bench::bigFile;
using zam::bench::bigText;
using zam::bench::readFile;

// Taken as found when the text is over 1000 bytes and a file path is known; otherwise the
// benchmark is marked as skipped.
bool haveRealList(benchmark::State& state)
{
    if (bigText().size() > 1000 && !bigFile().empty())
        return true;
    state.SkipWithError("real-codelist.inf not found");
    return false;
}

// The i-th game of the listing as a key; i must be below the number of titles.
std::string keyOf(const zam::GameListing& games, std::size_t i)
{
    return zam::makeGameKey(games.titles[i], games.ids[i]);
}

const zam::GameListing& allGames()
{
    // Built once from the flat text and never edited, so positions in it pick the same games in
    // every benchmark.
    static const zam::GameListing games = zam::listGames(bigText(), "");
    return games;
}

zam::Document& loadedDocument()
{
    // One document loaded on first use and shared by every benchmark that calls this, so an edit
    // left behind in it changes the figures of the later ones.
    static zam::Document doc;
    static bool loaded = false;
    if (!loaded) {
        doc.load(bigText());
        loaded = true;
    }
    return doc;
}

// --- Load -----------------------------------------------------------------------------------

void BM_RawReadAndScan(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    for (auto _ : state) {
        // The floor for loading: each round reads the file from disk and counts its header lines,
        // with no index built.
        const std::string bytes = readFile(bigFile());
        std::size_t headers = 0;
        zam::LineScanner lines(bytes);
        while (lines.next())
            headers += zam::isHeaderLine(lines.line());
        benchmark::DoNotOptimize(headers);
    }
    // The text's size stands for the file's size in the throughput figure.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bigText().size()));
}
BENCHMARK(BM_RawReadAndScan)->Unit(benchmark::kMillisecond);

void BM_DocumentLoad(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    double peakRatio = 0;
    for (auto _ : state) {
        // The peak is reset to the heap already held, so the ratio counts only what the load adds
        // on top of it.
        const std::size_t before = g_heldBytes;
        g_peakBytes = before;
        {
            zam::Document doc;
            doc.load(readFile(bigFile()));
            benchmark::DoNotOptimize(doc.gameCount());
            // Timing pauses before the block closes, so the destruction of the document is not
            // timed.
            state.PauseTiming();
        }
        // For example, a load that peaks 138 MB above the baseline over a 69 MB text gives 2.0.
        peakRatio = double(g_peakBytes - before) / double(bigText().size());
        state.ResumeTiming();
    }
    // The figure reported is the ratio from the last round.
    state.counters["peak/file"] = peakRatio;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bigText().size()));
}
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond);

// The document's own part of a load, the bytes already read: the line scan and the index.
void BM_DocumentLoadFromMemory(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy is made while timing is paused and then moved into the load, so only the
        // document's own work is timed.
        std::string bytes = bigText();
        {
            zam::Document doc;
            state.ResumeTiming();
            doc.load(std::move(bytes));
            benchmark::DoNotOptimize(doc.gameCount());
            // Paused again so the destruction of the document falls outside the timing.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bigText().size()));
}
BENCHMARK(BM_DocumentLoadFromMemory)->Unit(benchmark::kMillisecond);

// --- Listing --------------------------------------------------------------------------------

void BM_FlatListRegion(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::listGames(bigText(), "US-"));
}
BENCHMARK(BM_FlatListRegion)->Unit(benchmark::kMillisecond);

// The filter comes from BENCHMARK_CAPTURE: a region id, a word of a title, or empty for every
// game.
void BM_DocumentList(benchmark::State& state, const char* filter)
{
    if (!haveRealList(state))
        return;
    zam::Document& doc = loadedDocument();
    std::size_t listed = 0;
    for (auto _ : state)
        listed = doc.listGames(filter).games.size();
    state.counters["listed"] = double(listed);
}
BENCHMARK_CAPTURE(BM_DocumentList, region, "US-")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DocumentList, title, "racing")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DocumentList, all, "")->Unit(benchmark::kMillisecond);

// --- The selected game ----------------------------------------------------------------------

void BM_FlatSelectLastGame(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    zam::Database db;
    db.text = bigText();
    // The last game in listing order, the case where a scan from the top of the flat text has the
    // furthest to go.
    const std::string key = keyOf(allGames(), allGames().titles.size() - 1);
    for (auto _ : state) {
        zam::takeGameBlock(db, key);
        benchmark::DoNotOptimize(zam::listCheats(db.workingCopy));
    }
}
BENCHMARK(BM_FlatSelectLastGame)->Unit(benchmark::kMicrosecond);

void BM_DocumentSelectLastGame(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    zam::Document& doc = loadedDocument();
    const std::string key = keyOf(allGames(), allGames().titles.size() - 1);
    for (auto _ : state) {
        // The same game is selected every round and its cheats are listed.
        doc.selectGame(key);
        benchmark::DoNotOptimize(doc.listCheats());
    }
}
BENCHMARK(BM_DocumentSelectLastGame)->Unit(benchmark::kMicrosecond);

// A record written into a game in the middle and the block stored back, the record alternating
// so that every store changes the text.
void BM_FlatWriteAndStore(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    zam::Database db;
    db.text = bigText();
    const std::string key = keyOf(allGames(), allGames().titles.size() / 2);
    bool flip = false;
    for (auto _ : state) {
        zam::takeGameBlock(db, key);
        // The Bench record left by the last round is taken out and the new one placed where it
        // was; the two record forms differ by a ".a" line, so every store changes the text.
        const zam::Removal removal = zam::removeCheatText(db.workingCopy, key, "Bench");
        zam::placeRecord(db.workingCopy, key, removal.position, flip ? "\"Bench\r\n.a\r\n" : "\"Bench\r\n");
        // Marked as modified before each store.
        db.modified = true;
        flip = !flip;
        zam::storeGameBlock(db);
    }
}
BENCHMARK(BM_FlatWriteAndStore)->Unit(benchmark::kMicrosecond);

void BM_DocumentWriteAndStore(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    zam::Document& doc = loadedDocument();
    const std::string key = keyOf(allGames(), allGames().titles.size() / 2);
    bool flip = false;
    for (auto _ : state) {
        // The document does in two calls what the flat model does in four.
        doc.writeCheat(key, "Bench", flip ? "\"Bench\r\n.a\r\n" : "\"Bench\r\n");
        flip = !flip;
        doc.storeWorkingCopy();
    }
}
BENCHMARK(BM_DocumentWriteAndStore)->Unit(benchmark::kMicrosecond);

void BM_DocumentRemoveCheat(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    zam::Document& doc = loadedDocument();
    const std::string key = keyOf(allGames(), allGames().titles.size() / 3);
    // Selected once before the loop; each round writes the Bench cheat and then removes it, and
    // both steps are timed together.
    doc.selectGame(key);
    for (auto _ : state) {
        doc.writeCheat(key, "Bench", "\"Bench\r\n80000000 0001\r\n");
        benchmark::DoNotOptimize(doc.removeCheat(key, "Bench"));
    }
}
BENCHMARK(BM_DocumentRemoveCheat)->Unit(benchmark::kMicrosecond);

// Each round deletes the next game from the middle on.
void BM_FlatDeleteGame(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    zam::Database db;
    db.text = bigText();
    // Starts at the middle game and moves one game on each round; the flat text shrinks every
    // round, while the keys still come from the listing of the unedited text.
    std::size_t next = allGames().titles.size() / 2;
    for (auto _ : state) {
        const auto block = zam::findGameBlock(db.text, keyOf(allGames(), next++));
        // A key with no block leaves the text unchanged.
        if (block)
            db.text.erase(block->begin, block->size());
    }
}
// A fixed 200 rounds keep the next index inside the listing.
BENCHMARK(BM_FlatDeleteGame)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_DocumentDeleteGame(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    // A document of its own rather than the shared one, because the games it deletes are not
    // restored.
    zam::Document doc;
    doc.load(bigText());
    std::size_t next = allGames().titles.size() / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.deleteGame(keyOf(allGames(), next++)));
}
BENCHMARK(BM_DocumentDeleteGame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// --- Undo and redo --------------------------------------------------------------------------

enum class StepKind { Update, DeleteGame, NewGame };

// One step undone and redone, the pair timed together: an Update of a game in the middle, that game
// deleted, or a new game whose header goes in front of all the others (every game after it moves).
void BM_DocumentUndoRedo(benchmark::State& state, StepKind kind)
{
    if (!haveRealList(state))
        return;
    zam::Document& doc = loadedDocument();
    const std::string key = keyOf(allGames(), allGames().titles.size() / 2);
    // The change between beginEdit and finishEdit becomes one step, which the loop undoes and
    // redoes.
    doc.beginEdit(key);
    switch (kind) {
    case StepKind::Update:
        doc.writeCheat(key, "Bench", "\"Bench undo\r\n80000000 0001\r\n");
        break;
    case StepKind::DeleteGame:
        doc.deleteGame(key);
        break;
    case StepKind::NewGame:
        // A key that is not in the listing, so this step adds a game.
        doc.writeCheat("Bench New Game#SLUS-99999", "Bench", "\"Bench\r\n80000000 0001\r\n");
        break;
    }
    const zam::GameEdit edit = doc.finishEdit();
    for (auto _ : state) {
        // A step that fails either way ends the run with an error rather than timing a document in
        // an unknown state.
        if (!doc.undo(edit) || !doc.redo(edit)) {
            state.SkipWithError("the step did not go back and forth");
            break;
        }
    }
    // The other figures share the document: it is left as it was found.
    doc.undo(edit);
}
BENCHMARK_CAPTURE(BM_DocumentUndoRedo, update, StepKind::Update)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DocumentUndoRedo, delete_game, StepKind::DeleteGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DocumentUndoRedo, new_game, StepKind::NewGame)->Unit(benchmark::kMicrosecond);

// --- Saving ---------------------------------------------------------------------------------

void BM_DocumentWriteTo(benchmark::State& state)
{
    if (!haveRealList(state))
        return;
    zam::Document& doc = loadedDocument();
    // Prepared once before the loop, so only the writing is timed.
    doc.prepareSave();
    for (auto _ : state) {
        std::size_t written = 0;
        // The sink only adds up the sizes of the pieces and returns true for each one, so no disk
        // time shows in the figure.
        doc.writeTo([&written](std::string_view piece) {
            written += piece.size();
            return true;
        });
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_DocumentWriteTo)->Unit(benchmark::kMillisecond);

} // namespace
