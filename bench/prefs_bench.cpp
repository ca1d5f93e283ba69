#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/prefs.h"

namespace {

// The profile lives on the same disk as the real one would: set CITYCRUISE_BENCH_DIR to measure
// somewhere other than the temp folder.
std::filesystem::path benchDir() {
    const char* dir = std::getenv("CITYCRUISE_BENCH_DIR");
    auto base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    auto path = base / ("citycruise-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
}

// A profile of realistic size: a few dozen keys of each type.
void fillProfile(cc::PlayerPrefs& prefs) {
    for (int i = 0; i < 40; ++i) {
        prefs.setInt("key" + std::to_string(i), i);
        prefs.setString("UnlockedPlayer" + std::to_string(i), "Purchased");
    }
    prefs.setFloat("musicVolume", 1.0f);
}

void reportLatencies(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    state.counters["mean_us"] = std::accumulate(micros.begin(), micros.end(), 0.0) / micros.size();
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    // Frame-sized stalls are what a player sees; a count tells a rare preemption from a pattern.
    state.counters["over_2ms"] = static_cast<double>(
        micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
}

// One write as every setInt makes it: durable against a crash of the game once it returns.
// Back to back, this is a write loop, the worst case for the store behind it: the tail shows any
// write that waited for the database, a lock or a checkpoint.
void BM_PrefsSetIntDurable(benchmark::State& state) {
    const auto dir = benchDir();
    std::vector<double> micros;
    {
        auto prefs = cc::openProfilePrefs(dir / "profile.db");
        fillProfile(*prefs);
        micros.reserve(1 << 20);
        int coins = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            prefs->setInt("coins", ++coins);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::filesystem::remove_all(dir);
    reportLatencies(state, micros);
}
BENCHMARK(BM_PrefsSetIntDurable)->MinTime(2.0);

// The same write with a pause after each, as the game spreads them over frames (range(0) is the
// pause in microseconds). Checkpoints then overlap writes instead of queueing behind them.
void BM_PrefsSetIntPaced(benchmark::State& state) {
    const auto dir = benchDir();
    const auto pause = std::chrono::microseconds(state.range(0));
    std::vector<double> micros;
    {
        auto prefs = cc::openProfilePrefs(dir / "profile.db");
        fillProfile(*prefs);
        micros.reserve(static_cast<std::size_t>(state.max_iterations));
        int coins = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            prefs->setInt("coins", ++coins);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            micros.push_back(took.count() * 1e6);
            std::this_thread::sleep_for(pause);
        }
    }
    std::filesystem::remove_all(dir);
    reportLatencies(state, micros);
}
BENCHMARK(BM_PrefsSetIntPaced)->Arg(2000)->Iterations(3000)->UseManualTime();

// Bursts of 1000 writes (as a shop restock or a profile migration writes them), each burst
// after a pause that lets the previous one settle. The tail shows a write that waited for the
// burst before it to reach the disk.
void BM_PrefsSetIntBurst(benchmark::State& state) {
    constexpr int kBurst = 1000;
    const auto dir = benchDir();
    std::vector<double> micros;
    {
        auto prefs = cc::openProfilePrefs(dir / "profile.db");
        fillProfile(*prefs);
        micros.reserve(static_cast<std::size_t>(state.max_iterations) * kBurst);
        int coins = 0;
        for (auto _ : state) {
            double total = 0;
            for (int i = 0; i < kBurst; ++i) {
                const auto start = std::chrono::steady_clock::now();
                prefs->setInt("key" + std::to_string(i % 40), ++coins);
                const std::chrono::duration<double> took =
                    std::chrono::steady_clock::now() - start;
                total += took.count();
                micros.push_back(took.count() * 1e6);
            }
            state.SetIterationTime(total);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    std::filesystem::remove_all(dir);
    reportLatencies(state, micros);
}
BENCHMARK(BM_PrefsSetIntBurst)->Iterations(20)->UseManualTime();

void BM_PrefsGetInt(benchmark::State& state) {
    const auto dir = benchDir();
    {
        auto prefs = cc::openProfilePrefs(dir / "profile.db");
        fillProfile(*prefs);
        prefs->setInt("coins", 400);
        for (auto _ : state) benchmark::DoNotOptimize(prefs->getInt("coins"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsGetInt);

void BM_MemoryPrefsSetInt(benchmark::State& state) {
    auto prefs = cc::makeMemoryPrefs();
    fillProfile(*prefs);
    int coins = 0;
    for (auto _ : state) prefs->setInt("coins", ++coins);
}
BENCHMARK(BM_MemoryPrefsSetInt);

}  // namespace
