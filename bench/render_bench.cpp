// Drawing the board screen at 1080 x 1920 with the software renderer, the slowest path
// there is (a phone's GPU renderer does far better): the shipped board as it opens, and
// the main board with every free cell filled, both opened from the map as a player opens
// them. A frame of play runs before each draw, so the hint pulse moves as on screen (that
// frame costs under a thousandth of the budget). Reported as frames per second and as the
// share of the 16.7 ms frame budget one draw takes.
#include <filesystem>
#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/driver/Session.h"
#include "app/render/AssetFolder.h"
#include "app/render/SceneRenderer.h"
#include "game/board/MergeManager.h"
#include "game/shell/UIManagerScript.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

void DrawBoard(benchmark::State& state, bool fill) {
    auto folder = std::filesystem::temp_directory_path() / "hv-bench-render";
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
        // The game opens on the map; the board is behind its Play button.
        hv::UIManagerScript::Instance->MergeAreaOpen(0);
        session.Wait(2);  // the fade and the panels sliding in
        if (fill) {
            auto* mm = hv::MergeManager::Instance;
            while (mm->checkEmptySlotAvailable(0)) mm->SecondItemThrower(0, 0, 0, 1, nullptr, 0);
        }
        session.Wait(2);  // let the throws land, the tweens settle and a hint start
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        {
            hv::SceneRenderer renderer(sdl, hv::AssetFolderFor({}));
            hv::Engine& engine = session.engine();
            const SDL_Rect viewport = hv::LetterboxViewport(1080, 1920, engine.screenWidth(), engine.screenHeight());
            renderer.Draw(engine, viewport);  // the first frame loads the pictures and glyphs
            for (auto _ : state) {
                // A frame of play between draws, so the hint pulse moves as it does on screen.
                session.Frames(1);
                renderer.Draw(engine, viewport);
                SDL_RenderPresent(sdl);
            }
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["frame_budget_share"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudget,
                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
            state.counters["objects"] = static_cast<double>(engine.scene().DrawOrder().size());
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::filesystem::remove_all(folder);
}

void BM_DrawBoardScreen(benchmark::State& state) { DrawBoard(state, false); }
void BM_DrawFullBoardScreen(benchmark::State& state) { DrawBoard(state, true); }
BENCHMARK(BM_DrawBoardScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFullBoardScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// What a frame pays for a drawn shape it has not drawn at this size before: a board plate
// as the hint pulse grows it (rasterised from its distance field, then made a texture).
void BM_RasteriseNewPlateSize(benchmark::State& state) {
    hv::ShapeSpec plate;
    plate.kind = hv::ShapeSpec::Kind::RoundedRectangle;
    plate.width = plate.height = 110;
    plate.radius = 15;
    plate.fillTop = {255, 253, 248, 255};
    plate.fillBottom = {244, 230, 204, 255};
    plate.shadow = {92, 74, 30, 56};
    plate.shadowBlur = 1.5f;
    plate.shadowY = 2;
    for (auto _ : state) {
        SDL_Surface* s = hv::ShapeCache::Rasterise(plate);
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
    state.counters["frame_budget_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudget,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasteriseNewPlateSize)->Unit(benchmark::kMicrosecond);

}  // namespace
