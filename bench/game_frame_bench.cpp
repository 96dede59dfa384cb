// One frame of the whole game scene on the shipped content with both grids full: every
// controller of the scene runs its frame (every item view, the throwers and their idle
// pulses, the energy countdown, the hint pulses, the header, the services), as a share of
// the 60 Hz frame budget. Drawing is measured on its own in render_bench.
#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "game/board/DropLight.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/content/ContentLoader.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/shell/GameSceneBuilder.h"
#include "game/shell/UIManagerScript.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.0167;
constexpr double kFrame = 1.0 / 60.0;

// Builds the game on the shipped content with both grids full and runs `measure` on it.
template <class Measure>
void WithFullBoards(benchmark::State& state, const char* folderName, Measure measure) {
    auto content = std::make_shared<hv::GameContent>();
    std::vector<hv::ContentError> errors;
    if (!hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", *content, errors)) {
        state.SkipWithError("shipped content does not load");
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        auto prefs = std::make_unique<hv::PrefStore>(folder);
        prefs->SetInt("ClearAllPref", 1);
        prefs->SetInt("MergeHanadAnimationSaveData", 1);  // thrown items of every type and level
        hv::Engine engine(std::make_unique<hv::FakeClock>(), std::move(prefs));
        std::shared_ptr<const hv::GameContent> shared = content;
        engine.RegisterScene("Gameplay", [shared](hv::Scene& s) { hv::GameSceneBuilder(shared).Build(s); });
        engine.LoadScene("Gameplay");
        engine.Step(kFrame);
        auto* mm = hv::MergeManager::Instance;
        const auto& lines = content->catalogue.itemSprites;
        int n = 0;
        for (int grid = 0; grid < 2; ++grid)
            while (mm->checkEmptySlotAvailable(grid)) {
                const int main = n % static_cast<int>(lines.size());
                mm->SecondItemThrower(main, 0, 0, 1, nullptr, grid);
                ++n;
            }
        // Below 100 energy, so the countdown runs too; then let flights land and the first
        // hint start.
        hv::GameCurrencyHandler::instance->AddToEnergy(-30, 0);
        hv::EnergyItemManager::instance->CheckStatus();
        for (int i = 0; i < 5 * 60; ++i) engine.Step(kFrame);
        measure(engine, *mm);
    }
    std::filesystem::remove_all(folder);
}

void BM_GameFrameFullBoards(benchmark::State& state) {
    WithFullBoards(state, "hv-bench-game-frame", [&](hv::Engine& engine, hv::MergeManager& mm) {
        double seconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.Step(kFrame);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["frame_budget_share"] =
            benchmark::Counter(seconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds);
        state.counters["items"] = static_cast<double>(mm.ItemsOf(0).size() + mm.ItemsOf(1).size());
        state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
        state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    });
}
BENCHMARK(BM_GameFrameFullBoards)->Unit(benchmark::kMicrosecond);

// The same frame with the board in front and an item carried to and fro between its twin
// and a stranger, so the drop light follows it: what a release would do is asked every
// frame and the merge light comes and goes. light:0 carries the same way with the light's
// object hidden, so the difference is the light's own cost.
void BM_GameFrameCarryingAnItem(benchmark::State& state) {
    WithFullBoards(state, "hv-bench-game-frame-carry", [&](hv::Engine& engine, hv::MergeManager& mm) {
        // One item carried between its twin (a merge is lit) and a stranger (nothing is).
        const auto items = mm.ItemsOf(0);
        const hv::MergeInfo *carried = nullptr, *twin = nullptr, *stranger = nullptr;
        auto free = [](const hv::MergeInfo* v) { return !v->merge.IAmLock && !v->merge.IAMCoverd; };
        for (const hv::MergeInfo* v : items)
            for (const hv::MergeInfo* w : items)
                if (!twin && v != w && free(v) && free(w) && v->MyEquivalent(*w)) {
                    carried = v;
                    twin = w;
                }
        for (const hv::MergeInfo* v : items)
            if (carried && !stranger && !v->MyEquivalent(*carried)) stranger = v;
        if (!twin || !stranger) {
            state.SkipWithError("the main grid holds no pair to carry between");
            return;
        }
        // The board in front, as a player sees it.
        hv::UIManagerScript::Instance->MergeAreaOpen(0);
        for (int i = 0; i < 2 * 60; ++i) engine.Step(kFrame);
        // Without the light (range 0) the same carry measures what the light itself costs.
        const bool withLight = state.range(0) != 0;
        if (!withLight && hv::DropLight::Instance) hv::DropLight::Instance->gameObject()->SetActive(false);
        auto at = [](const hv::MergeInfo* v) { return v->gameObject()->transform().position().xy(); };
        const hv::Vector2 from = at(carried), a = at(twin), b = at(stranger);
        engine.input().Queue({hv::PointerPhase::Down, from});
        engine.Step(kFrame);
        double seconds = 0, lit = 0;
        bool toA = true;
        for (auto _ : state) {
            engine.input().Queue({hv::PointerPhase::Move, toA ? a : b});
            toA = !toA;
            const auto start = std::chrono::steady_clock::now();
            engine.Step(kFrame);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            lit += hv::DropLight::Instance && hv::DropLight::Instance->litCell();
        }
        engine.input().Queue({hv::PointerPhase::Up, toA ? a : b});
        engine.Step(kFrame);
        state.counters["frame_budget_share"] =
            benchmark::Counter(seconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds);
        // The share of frames that had a cell lit: the light really followed the item.
        state.counters["lit_share"] = benchmark::Counter(lit / static_cast<double>(state.iterations()));
    });
}
BENCHMARK(BM_GameFrameCarryingAnItem)->ArgName("light")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
