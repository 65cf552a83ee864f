// Checking the real cheat list against the least any reader must do: read the file whole and find
// its header lines, as the window benchmark's raw read-and-scan does. One line prints both times
// and their ratio.
#include "validate/DatabaseCheck.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string readWhole(const char* path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path, "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(std::size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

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
    if (readWhole(kPath).empty()) {
        state.SkipWithError("real-codelist.inf not found");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double rawMs = 0, checkMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(countHeaders(readWhole(kPath)));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(zam::checkDatabase(readWhole(kPath)));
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
