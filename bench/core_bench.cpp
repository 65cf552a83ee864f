// Speed of the scans that run on every click, over the real cheat list and a synthetic
// 100,000-game text.
#include "FlatModel.h"
#include "browse/CheatList.h"
#include "browse/GameList.h"
#include "store/DatabaseText.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the whole file as raw bytes; if it cannot be opened the stream yields nothing, so the
// result is an empty string, which BM_ListAllGamesReal checks for.
std::string readRealList()
{
    std::ifstream in(ZAM_SHARED_DATA_DIR "/real-codelist.inf", std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

const std::string& realText()
{
    // Read once on the first call and then shared by every iteration and benchmark, so disk time
    // never shows in the figures.
    static const std::string text = readRealList();
    return text;
}

const std::string& bigText()
{
    static const std::string text = [] {
        std::string t = ";synthetic\r\n";
        for (int i = 0; i < 100000; ++i) {
            // Each game gets a header of title and id, with the id 10000 + i % 90000: game 99999
            // gives SLUS-19999.
            t += "#Game " + std::to_string(i) + "#SLUS-" + std::to_string(10000 + i % 90000) + "\r\n";
            // Two cheats per game, the second with a "." line between its name and its code.
            t += "\"Infinite Health\r\n80012345 03E7\r\n\"Max Money\r\n.Shop\r\n80054321 FFFF\r\n";
        }
        return t + ".end\r\n";
    }();
    return text;
}

void BM_ListAllGamesReal(benchmark::State& state)
{
    // An empty text means the file was missing, and the run is skipped rather than timing a scan
    // of nothing.
    if (realText().empty()) {
        state.SkipWithError("real-codelist.inf not found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::listGames(realText(), ""));
}
BENCHMARK(BM_ListAllGamesReal)->Unit(benchmark::kMillisecond);

void BM_ListAllGames100k(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::listGames(bigText(), "US-"));
}
BENCHMARK(BM_ListAllGames100k)->Unit(benchmark::kMillisecond);

// Selecting the last game: find it, take its block, list its cheats.
void BM_SelectLastGame100k(benchmark::State& state)
{
    zam::Database db;
    db.text = bigText();
    // 99999 % 90000 is 9999, so the key is "Game 99999#SLUS-19999", the last game in the text.
    const std::string key = "Game 99999#SLUS-" + std::to_string(10000 + 99999 % 90000);
    for (auto _ : state) {
        // Every round repeats the whole selection: the search for the block as well as the listing
        // of its cheats.
        zam::takeGameBlock(db, key);
        benchmark::DoNotOptimize(zam::listCheats(db.workingCopy));
    }
}
BENCHMARK(BM_SelectLastGame100k)->Unit(benchmark::kMillisecond);

// Storing an edited block of a game in the middle of the text.
void BM_StoreEditedBlock100k(benchmark::State& state)
{
    zam::Database db;
    db.text = bigText();
    // 10000 + 50000 % 90000 is 60000, so this is game 50000, halfway through the text.
    const std::string key = "Game 50000#SLUS-60000";
    zam::takeGameBlock(db, key);
    bool flip = false;
    for (auto _ : state) {
        db.modified = true;
        // Rounds alternate between appending a ";" line and appending nothing, and modified is set
        // again before each store.
        db.workingCopy += flip ? "" : ";\r\n";
        flip = !flip;
        benchmark::DoNotOptimize(zam::storeGameBlock(db));
    }
}
BENCHMARK(BM_StoreEditedBlock100k)->Unit(benchmark::kMillisecond);

} // namespace
