// Saving the whole board: every slot set of both grids, full, plus the storage row, then
// a flush of the store to disk, as the game does when it goes to the background.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/BenchClocks.h"
#include "engine/core/Engine.h"
#include "game/board/MergeManager.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameSceneBuilder.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

void BM_SaveFullBoardsWithFlush(benchmark::State& state) {
    auto content = std::make_shared<hv::GameContent>();
    std::vector<hv::ContentError> errors;
    if (!hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", *content, errors)) {
        state.SkipWithError("shipped content does not load");
        return;
    }
    auto folder = std::filesystem::temp_directory_path() / "hv-bench-save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        hv::Engine engine(std::make_unique<hv::FakeClock>(), std::make_unique<hv::PrefStore>(folder));
        std::shared_ptr<const hv::GameContent> shared = content;
        engine.RegisterScene("Gameplay", [shared](hv::Scene& s) { hv::GameSceneBuilder(shared).Build(s); });
        engine.LoadScene("Gameplay");
        engine.Step(kFrameBudget);
        auto* mm = hv::MergeManager::Instance;
        for (int grid = 0; grid < 2; ++grid)
            while (mm->checkEmptySlotAvailable(grid)) mm->SecondItemThrower(0, 0, 0, 1, nullptr, grid);
        for (int i = 0; i < 60; ++i) engine.Step(kFrameBudget);
        // Wall time is what the frame that saves waits (the file syncs sleep on the disk);
        // processor time is the game's own part of it.
        // The store writes only when a value changed, and the same boards saved again change
        // nothing; one counter that moves each round makes every flush reach the disk, as a
        // save after play does.
        double cpu = 0, wall = 0;
        int round = 0;
        for (auto _ : state) {
            const hv::bench::Mark start;
            engine.prefs().SetInt("BenchSaveRound", ++round);
            mm->DataSave();
            engine.prefs().Flush();
            const hv::bench::Mark end;
            cpu += end.cpu - start.cpu;
            wall += end.wall - start.wall;
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["frame_budget_share"] = wall / n / kFrameBudget;
        state.counters["cpu_frame_budget_share"] = cpu / n / kFrameBudget;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFullBoardsWithFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

// The commit that runs before every flush, on full boards that did not change since they
// were written: what a flush asked for by anything else adds for the board.
void BM_CommitUnchangedFullBoards(benchmark::State& state) {
    auto content = std::make_shared<hv::GameContent>();
    std::vector<hv::ContentError> errors;
    if (!hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", *content, errors)) {
        state.SkipWithError("shipped content does not load");
        return;
    }
    hv::Engine engine(std::make_unique<hv::FakeClock>(), std::make_unique<hv::PrefStore>());
    std::shared_ptr<const hv::GameContent> shared = content;
    engine.RegisterScene("Gameplay", [shared](hv::Scene& s) { hv::GameSceneBuilder(shared).Build(s); });
    engine.LoadScene("Gameplay");
    engine.Step(kFrameBudget);
    auto* mm = hv::MergeManager::Instance;
    for (int grid = 0; grid < 2; ++grid)
        while (mm->checkEmptySlotAvailable(grid)) mm->SecondItemThrower(0, 0, 0, 1, nullptr, grid);
    for (int i = 0; i < 60; ++i) engine.Step(kFrameBudget);
    mm->OnCommit();
    for (auto _ : state) mm->OnCommit();
}
BENCHMARK(BM_CommitUnchangedFullBoards)->Unit(benchmark::kMicrosecond);

}  // namespace
