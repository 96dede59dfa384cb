// What the window pays every frame to find out whether the picture changed: the change
// check (SceneRenderer::Signature, the main camera included) on the shipped board screen
// with the main board full, as a share of the 60 Hz frame budget and as a ratio of one
// software draw of the same screen. An idle window pays this and one game frame, and
// draws nothing. Beside it, the check of a frame in which one item moved, which walks the
// whole tree again (`after_a_move_frame_budget_share`).
#include <chrono>
#include <filesystem>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/driver/Session.h"
#include "app/render/AssetFolder.h"
#include "app/render/SceneRenderer.h"
#include "game/board/MergeManager.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.0167;

void BM_IdleChangeCheck(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "hv-bench-idle-window";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        hv::SessionOptions o;
        o.saveDir = folder;
        hv::Session session(o);
        if (!session.Start()) {
            state.SkipWithError("shipped content does not load");
            return;
        }
        auto* mm = hv::MergeManager::Instance;
        while (mm->checkEmptySlotAvailable(0)) mm->SecondItemThrower(0, 0, 0, 1, nullptr, 0);
        session.Wait(1);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        {
            hv::SceneRenderer renderer(sdl, hv::AssetFolderFor({}));
            hv::Engine& engine = session.engine();
            const SDL_Rect viewport = hv::LetterboxViewport(540, 960, engine.screenWidth(), engine.screenHeight());
            renderer.Draw(engine, viewport);
            const auto drawStart = std::chrono::steady_clock::now();
            for (int i = 0; i < 20; ++i) renderer.Draw(engine, viewport);
            const double draw =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count() / 20;
            const std::uint64_t first = renderer.Signature(engine, viewport);
            double seconds = 0;
            bool steady = true;
            for (auto _ : state) {
                const auto start = std::chrono::steady_clock::now();
                const std::uint64_t s = renderer.Signature(engine, viewport);
                seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                steady &= s == first;
            }
            if (!steady) state.SkipWithError("the signature of an unchanged scene changed");
            // One item nudged and put back in turn: every check sees a moved tree.
            hv::Transform& item = mm->gameObject()->transform();
            const hv::Vector3 at = item.localPosition();
            constexpr int kMoves = 200;
            const auto moveStart = std::chrono::steady_clock::now();
            for (int i = 0; i < kMoves; ++i) {
                item.SetLocalPosition(i % 2 ? at : at + hv::Vector3{1, 0, 0});
                benchmark::DoNotOptimize(renderer.Signature(engine, viewport));
            }
            const double afterMove =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - moveStart).count() / kMoves;
            item.SetLocalPosition(at);
            state.counters["after_a_move_frame_budget_share"] = afterMove / kFrameBudgetSeconds;
            const double perCheck = seconds / static_cast<double>(state.iterations());
            state.counters["frame_budget_share"] = perCheck / kFrameBudgetSeconds;
            state.counters["vs_one_draw"] = perCheck / draw;
            state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_IdleChangeCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
