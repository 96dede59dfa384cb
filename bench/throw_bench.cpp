// Throwing on a full-sized board: a working thrower throws, the item flies and lands, and
// the landed item goes back to the pool so the next throw finds its cell again. Measured
// over 10,000 throw-and-land cycles in the real game scene built from the shipped content,
// and reported as the cost of one throw (its own work plus the frames of its flight, minus
// the same frames without a throw) as a share of the 60 Hz frame budget.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/BenchClocks.h"
#include "engine/core/Engine.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameSceneBuilder.h"
#include "game/throwers/ItemThrowerManager.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.0167;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFlightFrames = 31;  // 0.5 s: the move lands at 0.25 s, the settle ends at 0.5 s
constexpr int kCycles = 10'000;

struct ThrowScene {
    std::filesystem::path folder;
    std::unique_ptr<hv::Engine> engine;
    hv::MergeInfo* thrower = nullptr;

    ThrowScene() {
        auto content = std::make_shared<hv::GameContent>();
        std::vector<hv::ContentError> errors;
        hv::ContentLoadOptions options;
        options.assetsDir = std::filesystem::path(HV_SOURCE_DIR) / "assets";
        if (!hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", options, *content, errors)) return;
        folder = std::filesystem::temp_directory_path() / ("hv-throw-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto prefs = std::make_unique<hv::PrefStore>(folder);
        prefs->SetInt("ClearAllPref", 1);
        prefs->SetInt("MergeHanadAnimationSaveData", 1);
        engine = std::make_unique<hv::Engine>(std::make_unique<hv::FakeClock>(), std::move(prefs), hv::EngineOptions{});
        std::shared_ptr<const hv::GameContent> shared = content;
        engine->RegisterScene("Gameplay", [shared](hv::Scene& s) { hv::GameSceneBuilder(shared).Build(s); });
        engine->LoadScene("Gameplay");
        Frames(5);
        auto* mm = hv::MergeManager::Instance;
        // Fill the main board but one cell, then put a working thrower on it.
        while (mm->FindEmptySlot(0).size() > 2) mm->SecondItemThrower(0, 0, 0, 0, nullptr, 0);
        mm->SecondItemThrower(0, 0, -1, 4, nullptr, 0);
        Frames(40);
        for (hv::MergeInfo* v : mm->ItemsOf(0))
            if (v->merge.AmIItemThrower() && v->merge.StartThrowItem) thrower = v;
    }
    ~ThrowScene() {
        engine.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    // One throw into the last free cell, its flight and landing, then the cell is freed.
    void Cycle() {
        auto* throwers = hv::ItemThrowerManager::instance;
        thrower->merge.ThrowerCurrentLife = thrower->merge.ThrowerTotalLife;  // never runs dry
        const hv::Merge& m = thrower->merge;
        throwers->ThrowItem(thrower, m.MainItemIndex, m.ThrowerIndex, m.ItemTypeIndex, m.MergeLevelIndex, 0);
        Frames(kFlightFrames);
        auto* mm = hv::MergeManager::Instance;
        for (hv::MergeInfo* v : mm->ItemsOf(0))
            if (v->gameObject()->name == "Thrown Item") mm->DisableThisItem(v, v->Slot.get());
    }
};

void BM_ThrowAndLand(benchmark::State& state) {
    ThrowScene scene;
    if (!scene.thrower) {
        state.SkipWithError("no working thrower on the board");
        return;
    }
    // Processor time is the game's own work (the game runs on one thread, and a busy
    // machine would otherwise show its other work as ours); wall time adds what a throw
    // waits for, such as the disk when it saves.
    double withThrows = 0, without = 0, withThrowsWall = 0, withoutWall = 0;
    for (auto _ : state) {
        const hv::bench::Mark t0;
        for (int i = 0; i < kCycles; ++i) scene.Cycle();
        const hv::bench::Mark t1;
        for (int i = 0; i < kCycles; ++i) scene.Frames(kFlightFrames);
        const hv::bench::Mark t2;
        withThrows += t1.cpu - t0.cpu;
        without += t2.cpu - t1.cpu;
        withThrowsWall += t1.wall - t0.wall;
        withoutWall += t2.wall - t1.wall;
    }
    const double n = static_cast<double>(state.iterations()) * kCycles;
    const double perThrow = (withThrows - without) / n;
    state.counters["throw_share_of_frame"] = perThrow / kFrameBudgetSeconds;
    state.counters["throw_wall_share_of_frame"] = (withThrowsWall - withoutWall) / n / kFrameBudgetSeconds;
    state.counters["frame_share_during_flight"] = withThrows / (n * kFlightFrames) / kFrameBudgetSeconds;
    state.counters["frame_share_idle"] = without / (n * kFlightFrames) / kFrameBudgetSeconds;
}
BENCHMARK(BM_ThrowAndLand)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
