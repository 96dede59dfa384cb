// The two searches the board runs on its own: the hint search (after every release, and
// three seconds after start) and the empty-cell search (every throw and every placed
// reward), on the main grid at the shipped 63 cells and grown to 256 and 1,024 cells,
// nine tenths full. Each is reported as a share of the 60 Hz frame budget, and per cell,
// so the growth shows: the same nanoseconds per cell at every size means linear cost.
#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "game/board/MergeManager.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameSceneBuilder.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.0167;
constexpr double kFrame = 1.0 / 60.0;

// The shipped content with the main grid replaced by `cells` cells in rows of nine
// (eight when nine does not divide), 115 canvas units apart.
std::shared_ptr<const hv::GameContent> ContentWithCells(int cells) {
    auto content = std::make_shared<hv::GameContent>();
    std::vector<hv::ContentError> errors;
    if (!hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", *content, errors)) return nullptr;
    const int perSet = cells % 9 == 0 ? 9 : 8;
    auto& sets = content->board.gridSlot[0].SetOfItemManagers;
    const hv::SlotSetData pattern = sets.front();
    sets.clear();
    for (int s = 0; s * perSet < cells; ++s) {
        hv::SlotSetData set = pattern;
        set.id = s + 1;
        set.itemPositionData.clear();
        set.StartItems.clear();
        set.myitems = {};
        for (int c = 0; c < perSet; ++c) {
            hv::ItemPositionData p;
            p.ItemsPositions = {static_cast<float>((c - perSet / 2) * 115), static_cast<float>(345 - s * 115)};
            set.itemPositionData.push_back(p);
            set.StartItems.emplace_back();
        }
        sets.push_back(std::move(set));
    }
    return content;
}

struct SearchBoard {
    std::filesystem::path folder;
    std::unique_ptr<hv::Engine> engine;

    explicit SearchBoard(int cells) {
        auto content = ContentWithCells(cells);
        if (!content) return;
        folder = std::filesystem::temp_directory_path() / ("hv-bench-search-" + std::to_string(cells));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto prefs = std::make_unique<hv::PrefStore>(folder);
        prefs->SetInt("ClearAllPref", 1);
        prefs->SetInt("MergeHanadAnimationSaveData", 1);
        engine = std::make_unique<hv::Engine>(std::make_unique<hv::FakeClock>(), std::move(prefs));
        engine->RegisterScene("Gameplay", [content](hv::Scene& s) { hv::GameSceneBuilder(content).Build(s); });
        engine->LoadScene("Gameplay");
        engine->Step(kFrame);
        auto* mm = hv::MergeManager::Instance;
        for (int i = 0; i < cells * 9 / 10 && mm->checkEmptySlotAvailable(0); ++i)
            mm->SecondItemThrower(0, 0, 0, 1, nullptr, 0);
        for (int i = 0; i < 60; ++i) engine->Step(kFrame);
    }
    ~SearchBoard() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
};

template <class Search>
void Measure(benchmark::State& state, Search search) {
    const int cells = static_cast<int>(state.range(0));
    SearchBoard board(cells);
    if (!board.engine) {
        state.SkipWithError("shipped content does not load");
        return;
    }
    auto* mm = hv::MergeManager::Instance;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        search(*mm);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["frame_budget_share"] = benchmark::Counter(each / kFrameBudgetSeconds);
    state.counters["ns_per_cell"] = benchmark::Counter(each * 1e9 / cells);
    state.counters["items"] = static_cast<double>(mm->ItemsOf(0).size());
}

void BM_HintSearch(benchmark::State& state) {
    Measure(state, [](hv::MergeManager& mm) { mm.FindOutItemsThatReadyToMerge(); });
}
BENCHMARK(BM_HintSearch)->Arg(63)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_EmptyCellSearch(benchmark::State& state) {
    Measure(state, [](hv::MergeManager& mm) { benchmark::DoNotOptimize(mm.FindEmptySlot(0)); });
}
BENCHMARK(BM_EmptyCellSearch)->Arg(63)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
