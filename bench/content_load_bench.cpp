// Loading the shipped content (every file read, parsed and checked, pictures looked up on
// disk), as a share of one 60 Hz frame: start-up pays this once before the first frame.
#include <chrono>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/content/ContentCache.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameUiKinds.h"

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

// The same content as a start of the game gets it when nothing changed since the last
// start: checked as the game checks it (its component kinds and needed nodes), taken from
// the copy in the cache folder (every source's stamp compared, the copy's checksum, the
// content decoded). `versus_files` is its time over a load from the files with the same
// options in the same run.
void BM_LoadShippedContentFromCache(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::path(HV_SOURCE_DIR) / "content";
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "hv_bench_content_cache";
    std::filesystem::remove_all(cache);
    hv::ContentLoadOptions options = hv::GameContentOptions();
    options.cacheSettleSeconds = 0;  // the bench changes no file
    const auto timeLoads = [&](const hv::ContentLoadOptions& o, int n, bool& ok) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            hv::GameContent content;
            std::vector<hv::ContentError> errors;
            ok = hv::LoadContent(dir, o, content, errors) && ok;
            benchmark::DoNotOptimize(content);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    };
    bool ok = true;
    const double fromFiles = timeLoads(options, 20, ok);
    options.cacheDir = cache;
    timeLoads(options, 1, ok);  // writes the copy
    hv::GameContent probe;
    if (!hv::content_cache::Read(dir, dir.parent_path() / "assets", options, probe)) {
        state.SkipWithError("no usable copy was written");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) seconds += timeLoads(options, 1, ok);
    std::filesystem::remove_all(cache);
    if (!ok) state.SkipWithError("the shipped content does not validate");
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["frame_budget_share"] = benchmark::Counter(each / kFrameBudgetSeconds);
    state.counters["versus_files"] = benchmark::Counter(each / fromFiles);
}
BENCHMARK(BM_LoadShippedContentFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
