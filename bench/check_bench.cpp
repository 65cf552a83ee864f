// Checking the real cheat list against the least any reader must do: read the file whole and find
// every line end. One line prints both times and their ratio.
#include "validate/DatabaseCheck.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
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

std::size_t countLines(const std::string& text)
{
    std::size_t lines = 0;
    for (const char* at = text.data();
         const void* hit = std::memchr(at, '\n', std::size_t(text.data() + text.size() - at));
         at = static_cast<const char*>(hit) + 1)
        ++lines;
    return lines;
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
        benchmark::DoNotOptimize(countLines(readWhole(kPath)));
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
