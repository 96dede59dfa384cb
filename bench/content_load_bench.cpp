// Loading the shipped content (every file read, parsed and checked, pictures looked up on
// disk), as a share of one 60 Hz frame: start-up pays this once before the first frame.
#include <chrono>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/content/ContentLoader.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

void BM_LoadShippedContent(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::path(HV_SOURCE_DIR) / "content";
    double seconds = 0.0;
    bool ok = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        hv::GameContent content;
        std::vector<hv::ContentError> errors;
        ok = hv::LoadContent(dir, content, errors) && ok;
        benchmark::DoNotOptimize(content);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!ok) state.SkipWithError("the shipped content does not validate");
    state.counters["frame_budget_share"] =
        benchmark::Counter(seconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds);
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
