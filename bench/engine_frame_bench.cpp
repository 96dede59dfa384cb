// The engine's own cost of one frame (Engine::Step) in a scene the size of a busy board
// screen: 2,000 objects, 500 looping tweens and 200 trigger boxes, some of them
// overlapping and some of them moved by the tweens so trigger pairs keep starting and
// ending. Reported as a share of the 60 Hz frame budget; the game's own components come
// on top of this. A second benchmark runs the tweens alone at two sizes, to show how much
// of the frame they take and how they scale.
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.0167;
constexpr double kFrame = 1.0 / 60.0;

// Starts one looping tween of a kind chosen by `i`, so every kind is in the mix.
void StartLoopingTween(hv::GameObject* g, int i) {
    using hv::Ease;
    using hv::LoopType;
    namespace Tweens = hv::Tweens;
    const float d = 0.4f + 0.1f * static_cast<float>(i % 7);
    switch (i % 5) {
        case 0:
            Tweens::Move(g, g->transform().position() + hv::Vector3{1.5f, 0.5f, 0}, d).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::Scale(g, 1.2f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
            break;
        case 2:
            if (auto* sprite = g->GetComponent<hv::SpriteRenderer>())
                Tweens::Fade(sprite, 0.3f, d).SetLoops(-1, LoopType::Yoyo);
            else
                Tweens::LocalMove(g, {0, 1, 0}, d).SetLoops(-1, LoopType::Yoyo);
            break;
        case 3:
            Tweens::PunchScale(g, {0.2f, 0.2f, 0}, d).SetLoops(-1);
            break;
        case 4:
            Tweens::Jump(g, g->transform().position() + hv::Vector3{0.5f, 0, 0}, 0.5f, 2, d)
                .SetLoops(-1, LoopType::Yoyo)
                .SetUpdate(true);
            break;
    }
}

struct BoardScene {
    hv::Engine engine{std::make_unique<hv::FakeClock>(), nullptr};

    BoardScene(int objects, int tweens, int colliders) {
        hv::Scene& scene = engine.scene();
        scene.BeginBuild();
        // Twenty panels of objects, the way board cells hang under their board.
        const int panels = 20;
        hv::GameObject* panel = nullptr;
        for (int i = 0; i < objects; ++i) {
            if (i % (objects / panels) == 0) {
                panel = scene.CreateObject("Panel" + std::to_string(i));
                panel->transform().SetPosition({12.0f * static_cast<float>(i / (objects / panels)), 0, 0});
                continue;
            }
            hv::GameObject* g = scene.CreateObject("Cell" + std::to_string(i), panel);
            g->transform().SetLocalPosition({static_cast<float>(i % 10), static_cast<float>((i / 10) % 10), 0});
            if (i % 2 == 0)
                g->AddComponent<hv::SpriteRenderer>()->sprite = "item";
            else
                g->AddComponent<hv::Image>()->sprite = "cell";
        }
        scene.EndBuild();

        // Trigger boxes 0.8 wide on a 1-unit grid, every fourth one doubled so it overlaps
        // its neighbours.
        int added = 0;
        for (const auto& p : scene.roots())
            for (const auto& child : p->children()) {
                if (added == colliders) break;
                auto* box = child->AddComponent<hv::BoxCollider2D>();
                box->size = added % 4 == 0 ? hv::Vector2{2.2f, 2.2f} : hv::Vector2{0.8f, 0.8f};
                ++added;
            }

        int started = 0;
        for (const auto& p : scene.roots())
            for (const auto& child : p->children()) {
                if (started == tweens) break;
                StartLoopingTween(child.get(), started++);
            }
        // Starts, first trigger entries and tween start values settle before measuring.
        for (int i = 0; i < 10; ++i) engine.Step(kFrame);
    }
};

void ReportFrameShare(benchmark::State& state, double seconds) {
    state.counters["frame_budget_share"] =
        benchmark::Counter(seconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds);
}

void BM_EngineFrame(benchmark::State& state) {
    BoardScene board(2000, 500, 200);
    if (board.engine.tweens().ActiveCount() != 500) state.SkipWithError("not every tween is running");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        board.engine.Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (board.engine.tweens().ActiveCount() != 500) state.SkipWithError("looping tweens stopped");
    state.counters["trigger_pairs"] = static_cast<double>(board.engine.scene().physics().pairCount());
    ReportFrameShare(state, seconds);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Tween ticks only, on the same kind of scene without trigger boxes.
void BM_TweenUpdate(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    BoardScene board(tweens < 2000 ? 2000 : tweens + tweens / 10, tweens, 0);
    hv::TweenManager& manager = board.engine.tweens();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager.Update(kFrame, kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (manager.ActiveCount() != static_cast<std::size_t>(tweens)) state.SkipWithError("looping tweens stopped");
    state.SetItemsProcessed(state.iterations() * tweens);
    ReportFrameShare(state, seconds);
}
BENCHMARK(BM_TweenUpdate)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
