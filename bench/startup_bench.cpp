// Start-up to the first frame on the shipped content: loading and checking the content,
// building the game scene, loading the save (both grids full, saved as the game saves
// them), and the first frame, against the 60 Hz frame budget. A first launch, with no
// save yet, is measured beside it.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/BenchClocks.h"
#include "engine/core/Engine.h"
#include "game/board/MergeManager.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameSceneBuilder.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.0167;
constexpr double kFrame = 1.0 / 60.0;

// Content load, scene build and save load, up to the end of the first frame.
bool StartToFirstFrame(const std::filesystem::path& folder) {
    auto content = std::make_shared<hv::GameContent>();
    std::vector<hv::ContentError> errors;
    if (!hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", *content, errors)) return false;
    std::shared_ptr<const hv::GameContent> shared = content;
    hv::Engine engine(std::make_unique<hv::FakeClock>(), std::make_unique<hv::PrefStore>(folder));
    engine.RegisterScene("Gameplay", [shared](hv::Scene& s) { hv::GameSceneBuilder(shared).Build(s); });
    engine.LoadScene("Gameplay");
    engine.Step(kFrame);
    return hv::MergeManager::Instance != nullptr;
}

void Measure(benchmark::State& state, bool withSave) {
    const auto folder = std::filesystem::temp_directory_path() / "hv-bench-startup";
    const auto saved = std::filesystem::temp_directory_path() / "hv-bench-startup-save";
    std::filesystem::remove_all(saved);
    std::filesystem::create_directories(saved);
    if (withSave) {
        auto content = std::make_shared<hv::GameContent>();
        std::vector<hv::ContentError> errors;
        hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", *content, errors);
        std::shared_ptr<const hv::GameContent> shared = content;
        auto prefs = std::make_unique<hv::PrefStore>(saved);
        prefs->SetInt("ClearAllPref", 1);
        prefs->SetInt("MergeHanadAnimationSaveData", 1);
        hv::Engine engine(std::make_unique<hv::FakeClock>(), std::move(prefs));
        engine.RegisterScene("Gameplay", [shared](hv::Scene& s) { hv::GameSceneBuilder(shared).Build(s); });
        engine.LoadScene("Gameplay");
        engine.Step(kFrame);
        auto* mm = hv::MergeManager::Instance;
        for (int grid = 0; grid < 2; ++grid)
            while (mm->checkEmptySlotAvailable(grid)) mm->SecondItemThrower(0, 0, 0, 1, nullptr, grid);
        for (int i = 0; i < 60; ++i) engine.Step(kFrame);
        engine.Pause(true);  // saves every slot set and flushes
    }
    double seconds = 0, cpu = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::copy(saved, folder);
        state.ResumeTiming();
        // Wall time, because a first launch waits for the file syncs of its first save;
        // processor time beside it.
        const hv::bench::Mark start;
        ok = StartToFirstFrame(folder) && ok;
        const hv::bench::Mark end;
        seconds += end.wall - start.wall;
        cpu += end.cpu - start.cpu;
    }
    if (!ok) state.SkipWithError("the game does not start");
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_budget_share"] = benchmark::Counter(seconds / n / kFrameBudgetSeconds);
    state.counters["cpu_frame_budget_share"] = benchmark::Counter(cpu / n / kFrameBudgetSeconds);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(saved);
}

void BM_StartUpWithFullSave(benchmark::State& state) { Measure(state, true); }
BENCHMARK(BM_StartUpWithFullSave)->Unit(benchmark::kMillisecond);

void BM_StartUpFirstLaunch(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_StartUpFirstLaunch)->Unit(benchmark::kMillisecond);

}  // namespace
