// Checking the real cheat list against the least any reader must do: read the file whole and find
// its header lines, as the window benchmark's raw read-and-scan does. One line prints both times
// and their ratio.
#include "BigDatabase.h"
#include "validate/DatabaseCheck.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The raw scan of the window benchmark: every line found by its CR LF, its first byte tested.
std::size_t countHeaders(const std::string& text)
{
    std::size_t headers = 0;
    for (std::size_t pos = 0;;) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            return headers;
        headers += text[pos] == '#';
        pos = end + 2;
    }
}

void BM_CheckRealListVsRawScan(benchmark::State& state)
{
    constexpr const char* kPath = ZAM_SHARED_DATA_DIR "/real-codelist.inf";
    if (zam::bench::readFile(kPath).empty()) {
        state.SkipWithError("real-codelist.inf not found");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double rawMs = 0, checkMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(countHeaders(zam::bench::readFile(kPath)));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(zam::checkDatabase(zam::bench::readFile(kPath)));
        const auto t2 = Clock::now();
        rawMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        checkMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["raw_ms"] = rawMs / n;
    state.counters["check_ms"] = checkMs / n;
    state.counters["ratio"] = checkMs / rawMs;
}
BENCHMARK(BM_CheckRealListVsRawScan)->Unit(benchmark::kMillisecond);

} // namespace
