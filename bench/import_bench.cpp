// Speed of the HTML import's page scan over saved code pages of 10 KB, 1 MB and 20 MB, and over a
// 20 MB page that is one single line; and pages made to defeat the scan, whose 1 MB run reports how
// many times longer it took than the 10 KB one (x10KB: linear is 100). Last, an import of many
// cheats into one game, and a merge of a database of many new games, each beside a raw read of its
// file.
#include "BigDatabase.h"
#include "edit/Document.h"
#include "import/CheatExchange.h"
#include "import/DocumentImport.h"
#include "import/PageScan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

namespace {

// A page of table rows in both sites' styles, repeated up to about `size` bytes.
std::string codePage(std::size_t size)
{
    std::string page = "<HTML><BODY>\r\n<IMG SRC=\"logo.gif\"><BR>  Example&nbsp;Racer <BR>\r\n<TABLE>\r\n";
    for (int row = 1; page.size() < size; ++row) {
        const std::string n = std::to_string(row);
        page += "<TR><TD>" + n + "</TD><TD>Infinite Health &amp; Ammo " + n
            + "</TD><TD>80012345 03E7<BR>D0054321 0100</TD></TR>\r\n";
        page += "<tr><td>" + n + "J</td><td>Pok&eacute;mon " + n + "</td><td>8001 2345 FFFF</td></tr>\r\n";
        page += "<td>Max Money " + n + "</td>\r\n<td>80044444 FFFF</td>\r\n</tr>\r\n";
        page += "<TR><TD>Wild Card</TD><TD>800A1234 00?\?</TD></TR>\r\n<P>Some text between the tables.</P>\r\n";
    }
    return page + "</TABLE></BODY></HTML>\r\n";
}

void BM_ScanPage(benchmark::State& state)
{
    const std::string page = codePage(static_cast<std::size_t>(state.range(0)));
    const zam::ImportTarget target { "Example Racer", "Codes\\", "SLUS-00000" };
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::scanPage(page, target));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ScanPage)->Arg(10 << 10)->Arg(1 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

// Every row of the page on one line: the whole page is one line pair, walked cell by cell.
void BM_ScanOneLinePage(benchmark::State& state)
{
    std::string page = codePage(20 << 20);
    for (std::size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at))
        page.replace(at, 2, "  ");
    page += "\r\n";
    const zam::ImportTarget target { "Example Racer", "", "SLUS-00000" };
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::scanPage(page, target));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ScanOneLinePage)->Unit(benchmark::kMillisecond);

void BM_PageTitle(benchmark::State& state)
{
    const std::string page = codePage(20 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::pageTitle(page));
}
BENCHMARK(BM_PageTitle)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

enum Adversary : int { ManyTdTags, BracketsWithoutTags, HexLikeRuns, ManyEntities };

// Lines that nearly match, or that send each search to the end of the line, repeated up to `size`
// bytes; as one single line when `oneLine`, so that the whole page is one line pair.
std::string adversarialPage(Adversary kind, std::size_t size, bool oneLine)
{
    std::string page;
    std::string line;
    switch (kind) {
    case ManyTdTags:
        // Every cell a row number, and no ">" after the last "<TD" of the line.
        page = "<IMG SRC=\"a.gif\"><BR>";
        line = "80000000 0000";
        while (line.size() < 1000)
            line += "<TD>1<td";
        break;
    case BracketsWithoutTags:
        page = "<FONT SIZE=+1>";
        line = "<TD>Name</TD><TD>80000000 0000</TD>" + std::string(1000, '>');
        break;
    case HexLikeRuns:
        // Each start position fails late in both code patterns; the one code stands at the end.
        while (line.size() < 1000)
            line += "0000000 0000000 000 0000 0000 000 ";
        line += "80000000 0000";
        break;
    case ManyEntities:
        page = "gif\"><BR>";
        for (std::size_t i = 0; i < size / 40; ++i)
            page += "&amp;amp;&eacute";
        page += "<BR>\r\n";
        line = "<TD>";
        while (line.size() < 1000)
            line += "&amp;amp;&eacute;&Aelig<b>&";
        line += "</TD><TD>80000000 0000</TD>";
        break;
    }
    const std::string_view end = oneLine ? " " : "\r\n";
    while (page.size() + line.size() + end.size() < size)
        page.append(line).append(end);
    page.resize(size - 2, ' ');
    return page + "\r\n";
}

constexpr std::int64_t kSmallPage = 10'000;
constexpr std::int64_t kLargePage = 1'000'000;

void BM_AdversarialPage(benchmark::State& state)
{
    const auto kind = static_cast<Adversary>(state.range(0));
    const bool oneLine = state.range(2) != 0;
    const std::string page = adversarialPage(kind, static_cast<std::size_t>(state.range(1)), oneLine);
    const zam::ImportTarget target { "Game", "Codes\\", "SLUS-00000" };

    // Processor time, not wall time: the ratio should not depend on what else the machine runs.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zam::pageTitle(page));
        benchmark::DoNotOptimize(zam::scanPage(page, target));
    }
    const double perPage = static_cast<double>(std::clock() - start) / static_cast<double>(state.iterations());

    // The small page's time, kept from its run (registered first) for the large page's ratio.
    static std::map<std::pair<std::int64_t, std::int64_t>, double> smallPageTimes;
    const std::pair key { state.range(0), state.range(2) };
    if (state.range(1) == kSmallPage)
        smallPageTimes[key] = perPage;
    else if (const auto small = smallPageTimes.find(key); small != smallPageTimes.end())
        state.counters["x10KB"] = perPage / small->second;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_AdversarialPage)
    ->ArgNames({ "kind", "bytes", "oneLine" })
    ->ArgsProduct(
        { { ManyTdTags, BracketsWithoutTags, HexLikeRuns, ManyEntities }, { kSmallPage, kLargePage }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

} // namespace

// Importing a DuckStation list of many cheats for one game into a database that holds the game
// with a few of them: read, plan and write in one undo step, against a raw read of the same file's
// bytes that finds every line end. Linear work keeps the ratio flat from 10,000 to 50,000 cheats.
// Processor time, so that other work on the machine does not show in the figures.
namespace {

std::size_t countLines(const std::string& text)
{
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ++lines;
    return lines;
}

// Every cheat is named "Infinite Health" or "Cheat N" so that numbering " (2)", " (3)", ... and
// the description lookups both see the whole count.
std::string oneGameList(std::size_t cheats)
{
    std::string list = "; [ Big Game (USA) {SLUS-00001} ]\n:SLUS-00001\n";
    char code[32];
    for (std::size_t i = 0; i < cheats; ++i) {
        list += i % 2 ? "#Infinite Health\n" : "#Cheat " + std::to_string(i) + "\n";
        std::snprintf(code, sizeof code, "8%07zX %04zX\n", i & 0xFFFFFF, i & 0xFFFF);
        list += code;
    }
    return list;
}

void BM_ImportIntoOneGameVsRawRead(benchmark::State& state)
{
    const std::size_t cheats = std::size_t(state.range(0));
    const std::string path
        = (std::filesystem::temp_directory_path() / ("zam-import-bench-" + std::to_string(cheats) + ".txt")).string();
    {
        const std::string list = oneGameList(cheats);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(list.data(), 1, list.size(), file);
        std::fclose(file);
    }
    const std::string database = "#Big Game (USA)#SLUS-00001\r\n\"Cheat 0\r\n80000000 0001\r\n\"Cheat 2\r\n"
                                 "80000002 0002\r\n#Other#SLES-00002\r\n\"Go\r\n80000000 0001\r\n.end\r\n";
    const auto ms = [](std::clock_t from, std::clock_t to) { return 1000.0 * double(to - from) / CLOCKS_PER_SEC; };
    double rawMs = 0, importMs = 0;
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zam::Document doc;
        doc.load(database);
        state.ResumeTiming();
        const std::clock_t t0 = std::clock();
        benchmark::DoNotOptimize(countLines(zam::bench::readFile(path)));
        const std::clock_t t1 = std::clock();
        const zam::DatabaseLookup lookup {
            [&doc](const std::string& key) -> std::optional<std::vector<zam::DecodedCheat>> {
                const zam::GameRef game = doc.findGame(key);
                if (!game.valid())
                    return std::nullopt;
                return zam::decodeRecords(doc.blockBytes(game));
            },
            {},
        };
        const zam::ImportPlan plan
            = zam::planDuckStationImport(zam::readDuckStation(zam::bench::readFile(path)), lookup);
        std::vector<zam::PlanPick> picks;
        for (std::size_t c = 0; c < plan.games[0].cheats.size(); ++c)
            picks.push_back({ 0, c });
        const zam::ImportWrites writes = zam::importWrites(plan, picks);
        doc.beginEdit(writes.games.front().key);
        for (const zam::GameWrites& game : writes.games)
            doc.writeCheats(game.key, game.named());
        benchmark::DoNotOptimize(doc.finishEdit());
        const std::clock_t t2 = std::clock();
        written = writes.cheats();
        rawMs += ms(t0, t1);
        importMs += ms(t1, t2);
    }
    std::filesystem::remove(path);
    const double n = double(state.iterations());
    state.counters["cheats"] = double(written);
    state.counters["raw_ms"] = rawMs / n;
    state.counters["import_ms"] = importMs / n;
    state.counters["ratio"] = importMs / rawMs;
}
BENCHMARK(BM_ImportIntoOneGameVsRawRead)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

} // namespace

// Merging a database of many games that the open one lacks, all of whose ids are new: read, plan
// (each new game asks for the game of its id), pick everything and write in one undo step, against
// a raw read of the same file. Linear work keeps the ratio flat from 25,000 to 100,000 games.
namespace {

std::string newGamesDatabase(std::size_t games)
{
    std::string text;
    char line[64];
    for (std::size_t i = 0; i < games; ++i) {
        std::snprintf(line, sizeof line, "#New Game %zu#SLUS-%05zu\r\n", i, i % 100000);
        text += line;
        std::snprintf(line, sizeof line, "\"Infinite Health\r\n8%07zX 0063\r\n", i & 0xFFFFFF);
        text += line;
        text += "\"Max Money\r\n.Works in town\r\n80020000 FFFF\r\n";
    }
    return text + ".end\r\n";
}

void BM_MergeNewGamesVsRawRead(benchmark::State& state)
{
    const std::size_t games = std::size_t(state.range(0));
    const std::string path
        = (std::filesystem::temp_directory_path() / ("zam-merge-bench-" + std::to_string(games) + ".inf")).string();
    {
        const std::string text = newGamesDatabase(games);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    const std::string database = "#Old Game#SLES-00001\r\n\"Go\r\n80000000 0001\r\n.end\r\n";
    const auto ms = [](std::clock_t from, std::clock_t to) { return 1000.0 * double(to - from) / CLOCKS_PER_SEC; };
    double rawMs = 0, mergeMs = 0;
    std::size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zam::Document doc;
        doc.load(database);
        state.ResumeTiming();
        const std::clock_t t0 = std::clock();
        benchmark::DoNotOptimize(countLines(zam::bench::readFile(path)));
        const std::clock_t t1 = std::clock();
        const zam::ImportPlan plan = zam::planDatabaseMerge(zam::bench::readFile(path), zam::documentLookup(doc));
        std::vector<zam::PlanPick> picks;
        for (std::size_t g = 0; g < plan.games.size(); ++g)
            for (std::size_t c = 0; c < plan.games[g].cheats.size(); ++c)
                picks.push_back({ g, c });
        const zam::ImportWrites writes = zam::importWrites(plan, picks);
        doc.beginEdit(writes.games.front().key);
        zam::writeImport(doc, writes);
        benchmark::DoNotOptimize(doc.finishEdit());
        const std::clock_t t2 = std::clock();
        added = writes.newGames;
        rawMs += ms(t0, t1);
        mergeMs += ms(t1, t2);
    }
    std::filesystem::remove(path);
    const double n = double(state.iterations());
    state.counters["new_games"] = double(added);
    state.counters["raw_ms"] = rawMs / n;
    state.counters["merge_ms"] = mergeMs / n;
    state.counters["ratio"] = mergeMs / rawMs;
}
BENCHMARK(BM_MergeNewGamesVsRawRead)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
