// What a move tween costs per tween per frame, beside the two floors it is judged by, all
// three measured in every iteration on the same 5,000 objects:
//   - plain: a bare loop interpolating 5,000 positions in an array, eased the same way;
//   - by hand: the same eased move written straight into each object's Transform, as a
//     component would do it in its own Update;
//   - tweens: one looping Move tween per object, ticked by the TweenManager.
// The objects hang under twenty panels, as board cells hang under their board, so every
// write goes through a parent. Counters give nanoseconds per tween per frame for each and
// the tween's cost as a ratio of the other two.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPanels = 20;
constexpr float kDuration = 0.75f;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MoveTweensBesideHandWrittenMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    hv::Engine engine{std::make_unique<hv::FakeClock>(), nullptr};
    hv::Scene& scene = engine.scene();

    std::vector<hv::GameObject*> tweened, byHand;
    std::vector<hv::Vector3> from, to;
    auto makeSet = [&](std::vector<hv::GameObject*>& out, float y) {
        std::vector<hv::GameObject*> panels;
        for (int p = 0; p < kPanels; ++p) {
            panels.push_back(scene.CreateObject("Panel" + std::to_string(p)));
            panels.back()->transform().SetPosition({12.0f * static_cast<float>(p), y, 0});
        }
        for (int i = 0; i < n; ++i) {
            hv::GameObject* g = scene.CreateObject("Cell" + std::to_string(i), panels[i % kPanels]);
            g->transform().SetLocalPosition({static_cast<float>(i % 10), static_cast<float>((i / 10) % 10), 0});
            out.push_back(g);
        }
    };
    makeSet(tweened, 0);
    makeSet(byHand, 100);
    for (int i = 0; i < n; ++i) {
        from.push_back(byHand[i]->transform().position());
        to.push_back(from.back() + hv::Vector3{1.5f, 0.5f, 0});
        hv::Tweens::Move(tweened[i], tweened[i]->transform().position() + hv::Vector3{1.5f, 0.5f, 0}, kDuration)
            .SetLoops(-1, hv::LoopType::Yoyo);
    }
    hv::TweenManager& manager = engine.tweens();
    manager.Update(kFrame, kFrame);  // every tween reads its start values
    if (manager.ActiveCount() != static_cast<std::size_t>(n)) state.SkipWithError("not every tween is running");

    std::vector<hv::Vector3> plain(from.size());
    double tweenSeconds = 0, handSeconds = 0, plainSeconds = 0, t = 0;
    for (auto _ : state) {
        t += kFrame;
        const float p =
            hv::Evaluate(hv::kDefaultEase, static_cast<float>(t / kDuration - static_cast<int>(t / kDuration)));

        auto start = std::chrono::steady_clock::now();
        manager.Update(kFrame, kFrame);
        tweenSeconds += Since(start);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) byHand[i]->transform().SetPosition(hv::Vector3::Lerp(from[i], to[i], p));
        handSeconds += Since(start);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) plain[i] = hv::Vector3::Lerp(from[i], to[i], p);
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
        plainSeconds += Since(start);
    }
    if (manager.ActiveCount() != static_cast<std::size_t>(n)) state.SkipWithError("looping tweens stopped");
    const double perTween = 1e9 / static_cast<double>(state.iterations()) / n;
    state.counters["tween_ns"] = tweenSeconds * perTween;
    state.counters["by_hand_ns"] = handSeconds * perTween;
    state.counters["plain_ns"] = plainSeconds * perTween;
    state.counters["tween_vs_by_hand"] = tweenSeconds / handSeconds;
    state.counters["tween_vs_plain"] = tweenSeconds / plainSeconds;
}
BENCHMARK(BM_MoveTweensBesideHandWrittenMoves)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
