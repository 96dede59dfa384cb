// One frame of the whole game scene on the shipped content with both grids full: every
// controller of the scene runs its frame (every item view, the throwers and their idle
// pulses, the energy countdown, the hint pulses, the header, the services), as a share of
// the 60 Hz frame budget. Drawing is measured on its own in render_bench.
#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/content/ContentLoader.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/shell/GameSceneBuilder.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.0167;
constexpr double kFrame = 1.0 / 60.0;

void BM_GameFrameFullBoards(benchmark::State& state) {
    auto content = std::make_shared<hv::GameContent>();
    std::vector<hv::ContentError> errors;
    if (!hv::LoadContent(std::filesystem::path(HV_SOURCE_DIR) / "content", *content, errors)) {
        state.SkipWithError("shipped content does not load");
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / "hv-bench-game-frame";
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

        double seconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.Step(kFrame);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["frame_budget_share"] =
            benchmark::Counter(seconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds);
        state.counters["items"] = static_cast<double>(mm->ItemsOf(0).size() + mm->ItemsOf(1).size());
        state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
        state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameFrameFullBoards)->Unit(benchmark::kMicrosecond);

}  // namespace
