#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv {
namespace {

// The test framework builds a new fixture for each TEST_F, so every test starts with its own
// scene, clock and empty tween list. Tests written with plain TEST do without this engine.
class TweenTest : public ::testing::Test {
protected:
    // The engine outlives the local variables of a test body. Callbacks here capture such locals
    // by reference, so a tween still active at the end of a test must not call back during
    // teardown.
    Engine engine{std::make_unique<FakeClock>(), nullptr};

    // The position is set through SetPosition before any tween exists, so it is the start value
    // that a later Move reads. Objects that need a parent are created directly on the scene
    // instead.
    GameObject* Make(const char* name, Vector3 at = {}) {
        GameObject* g = engine.scene().CreateObject(name);
        g->transform().SetPosition(at);
        return g;
    }
    // Steps whole frames of `dt` until `seconds` have passed. The default is a real frame
    // rate, whose sums are not exact; timing checks use binary-exact frames instead.
    void Run(double seconds, double dt = 1.0 / 60) {
        // Adding 0.5 rounds to the nearest whole frame, because the quotient may fall just under
        // an integer and the cast would then lose a frame. For example 0.25 s at 1/60 gives 15
        // frames, and 0.25 s at 0.125 gives 2.
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
};

// Compares each axis on its own, so a failure names the axis. The tolerance absorbs float rounding
// in interpolated values and in positions that go through a parent.
void ExpectVec(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(TweenTest, EveryKindReachesItsEndValueAndEnds) {
    GameObject* parent = Make("Parent", {10, 0, 0});
    GameObject* mover = Make("Mover", {1, 1, 0});
    // The parent stands at x = 10, so local and world positions of this child differ. A local move
    // to (0, 3, 0) must therefore end at (10, 3, 0) in the world.
    GameObject* local = engine.scene().CreateObject("Local", parent);
    GameObject* scaler = Make("Scaler");
    GameObject* puncher = Make("Puncher");
    puncher->transform().SetLocalScale({2, 2, 2});
    GameObject* jumper = Make("Jumper");
    GameObject* ui = Make("Ui");
    auto* image = ui->AddComponent<Image>();
    image->fillAmount = 0.2f;
    auto* text = ui->AddComponent<Text>();
    auto* sprite = ui->AddComponent<SpriteRenderer>();
    auto* group = ui->AddComponent<CanvasGroup>();
    // Both start away from their end values of 8 and 1, so a setter that never ran would fail the
    // checks below.
    float value = -1, got = 5;

    std::vector<TweenHandle> handles = {
        Tweens::Move(mover, {4, -2, 1}, 0.5f),
        Tweens::LocalMove(local, {0, 3, 0}, 0.5f),
        Tweens::Scale(scaler, 3, 0.5f),
        Tweens::PunchScale(puncher, {1, 1, 0}, 0.5f, 6, 0.5f),
        Tweens::Jump(jumper, {5, 0, 0}, 2, 3, 0.5f),
        Tweens::Fade(image, 0.25f, 0.5f),
        Tweens::Fade(text, 0, 0.5f),
        Tweens::Fade(sprite, 0.5f, 0.5f),
        Tweens::Fade(group, 0, 0.5f),
        Tweens::Fill(image, 1, 0.5f),
        Tweens::Value(2, 8, 0.5f, [&](float v) { value = v; }),
        Tweens::To([&] { return got; }, [&](float v) { got = v; }, 1, 0.5f),
    };
    int completed = 0;
    // Callbacks are attached after creation but before the first frame, so every tween can still
    // report its completion. The count must match the number of handles exactly, which also
    // catches one that completes twice.
    for (auto& h : handles) h.OnComplete([&] { ++completed; });

    // Halfway, the shaped tweens are off their straight line.
    Run(0.25);
    // A punch ends at the scale it began with, so its end value alone cannot show that it ever
    // moved. The same goes for the height of the jump, which starts and ends at y = 0.
    EXPECT_NE(puncher->transform().localScale().x, 2.0f);
    EXPECT_GT(jumper->transform().position().y, 0.1f);

    // Together the two runs make 30 frames of 1/60 s. The tweens must have ended by then, even if
    // the rounded sum is not exactly their 0.5 s.
    Run(0.25);
    ExpectVec(mover->transform().position(), {4, -2, 1});
    ExpectVec(local->transform().localPosition(), {0, 3, 0});
    ExpectVec(local->transform().position(), {10, 3, 0});
    ExpectVec(scaler->transform().localScale(), {3, 3, 3});
    ExpectVec(puncher->transform().localScale(), {2, 2, 2});
    ExpectVec(jumper->transform().position(), {5, 0, 0});
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    EXPECT_FLOAT_EQ(text->color.a, 0);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_FLOAT_EQ(got, 1);
    EXPECT_EQ(completed, static_cast<int>(handles.size()));
    for (auto& h : handles) EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, OutQuadIsTheDefaultAndSetEaseChangesTheCurve) {
    float byDefault = 0, linear = 0, back = 0;
    Tweens::Value(0, 1, 1, [&](float v) { byDefault = v; });
    Tweens::Value(0, 1, 1, [&](float v) { linear = v; }).SetEase(Ease::Linear);
    Tweens::Value(0, 1, 1, [&](float v) { back = v; }).SetEase(Ease::OutBack);
    Run(0.5, 0.125);
    // At half time OutQuad gives 1 - (1 - 0.5)^2 = 0.75, while the linear curve gives 0.5. OutBack
    // gives 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975, beyond the end value, so eased
    // values must not be clamped to the range 0 to 1.
    EXPECT_FLOAT_EQ(byDefault, 0.75f);
    EXPECT_FLOAT_EQ(linear, 0.5f);
    EXPECT_NEAR(back, 1.0876975f, 1e-6);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenItStarts) {
    GameObject* g = Make("G");
    int starts = 0;
    auto h = Tweens::Move(g, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.25, 0.125);
    EXPECT_EQ(g->transform().position().x, 0);
    EXPECT_EQ(starts, 0);
    // A tween waiting out its delay already counts as playing, although OnStart has not run and
    // nothing has been written.
    EXPECT_TRUE(h.IsPlaying());
    // Moved by something else before the delay is over: the move starts from there.
    g->transform().SetPosition({4, 0, 0});
    Run(0.25, 0.125);
    // The delay ends exactly on this frame, at 0.5 s, and OnStart runs on it rather than one frame
    // later.
    EXPECT_EQ(starts, 1);
    Run(0.5, 0.125);
    // Halfway from the new start, 4 + 0.5 * (10 - 4) = 7. A start value captured at creation would
    // give 5 here.
    EXPECT_FLOAT_EQ(g->transform().position().x, 7);
    Run(0.5, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 10);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DelayLeftoverCountsAsPlayback) {
    float v = 0;
    // The part of a frame left over after the delay must not be dropped, or v would still be 0
    // after this step and the timing would depend on the frame length.
    Tweens::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetDelay(0.25f);
    engine.Step(0.5);  // 0.25 of delay, 0.25 of playback
    EXPECT_FLOAT_EQ(v, 0.25f);
}

// One row of the loop table. The length of expected also fixes when the tween must end: it is
// active after every frame but the last one listed.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> expected;  // after each 0.25 s frame
};

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndOnTheRightSide) {
    // With Restart, the frame on an inner loop boundary already shows the start of the next loop,
    // hence 0 at 1 s, while the very last frame keeps the end value 1. With Yoyo the boundary is
    // the turning point, so two loops finish at 0 and three finish at 1.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 2, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {"yoyo", LoopType::Yoyo, 2, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
        {"yoyo three", LoopType::Yoyo, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float v = -1;
        int completes = 0;
        // The three-loop row uses half the duration, so that 3 * 0.5 s fits its six frames of 0.25
        // s. A new row with three loops gets this shorter duration too.
        const float duration = c.loops == 3 ? 0.5f : 1.0f;
        auto h = Tweens::Value(0, 1, duration, [&](float x) { v = x; })
                     .SetEase(Ease::Linear)
                     .SetLoops(c.loops, c.type)
                     .OnComplete([&] { ++completes; });
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            engine.Step(0.25);
            EXPECT_FLOAT_EQ(v, c.expected[i]) << "frame " << i;
            EXPECT_EQ(h.IsActive(), i + 1 < c.expected.size()) << "frame " << i;
        }
        // Completion belongs to the whole tween and not to each loop, so it is counted once even
        // after two or three passes.
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, InfiniteLoopsKeepRunningAndCompleteOnTheirEndValue) {
    GameObject* g = Make("G");
    int completes = 0;
    auto h = Tweens::Move(g, {0, 2, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // The middle of a loop is chosen on purpose: the object is then clearly between 0 and 2,
    // whichever way the yoyo is running.
    Run(10.25, 0.125);  // twenty and a half loops in
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_GT(g->transform().position().y, 0.1f);
    EXPECT_LT(g->transform().position().y, 1.9f);
    // An endless tween has no last loop to settle its final side, so completing it by hand uses
    // the end value, y = 2, and runs OnComplete once.
    h.Kill(true);
    EXPECT_FLOAT_EQ(g->transform().position().y, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, PausePlayAndRewind) {
    GameObject* g = Make("G", {1, 0, 0});
    auto h = Tweens::Move(g, {5, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.25f);
    Run(0.75, 0.125);
    // After 0.75 s, 0.25 s went to the delay and 0.5 s to the move, which gives 1 + 0.5 * 4 = 3.
    // The paused second below must add nothing, and a further 0.25 s after Play gives 4.
    EXPECT_FLOAT_EQ(g->transform().position().x, 3);

    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Run(1, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 3);
    h.Play();
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 4);

    // Back to the start values, paused, delay and all.
    h.Rewind();
    EXPECT_FLOAT_EQ(g->transform().position().x, 1);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // Time that passes while a rewound tween is paused must not eat into its delay. If it did, the
    // object would already be moving after the next Play and its first 0.25 s.
    Run(0.5, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 1);
    h.Play();
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 1);  // the delay again
    Run(0.5, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 3);
}

TEST_F(TweenTest, KeptTweenCanBeRestartedAfterItCompleted) {
    float v = 0;
    int completes = 0;
    // Without automatic killing the handle stays active after the end, complete but not playing.
    // The tween then stays with the engine until it is killed explicitly.
    auto h = Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; }).SetAutoKill(false).OnComplete([&] { ++completes; });
    Run(1, 0.125);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_FALSE(h.IsPlaying());
    h.Restart();
    // Restart writes the start value at once, before any frame is stepped. The second pass also
    // runs OnComplete again, which brings the count to 2.
    EXPECT_FLOAT_EQ(v, 0);
    Run(0.5, 0.125);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(completes, 2);
    h.Kill();
    // One more frame passes before the count is read, so this test does not demand that Kill
    // removes the entry immediately.
    engine.Step(0.125);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, EveryControlAndQueryReachesAMoveInTheMiddleOfALoop) {
    // Part-way through a loop a move or scale is stepped apart from the tween itself; what a
    // handle asks or changes then must still find the real state, also after the list was
    // compacted under it. Linear unless changed, so the positions are exact.
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    GameObject* other = Make("Other");
    auto first = Tweens::Move(a, {8, 0, 0}, 1).SetEase(Ease::Linear);
    auto mover = Tweens::Move(b, {8, 0, 0}, 2).SetEase(Ease::Linear);
    auto scaler = Tweens::Scale(c, 3, 1).SetEase(Ease::Linear);
    Run(0.25, 0.125);
    EXPECT_DOUBLE_EQ(mover.Elapsed(), 0.25);
    EXPECT_FLOAT_EQ(b->transform().position().x, 1);

    first.Kill();  // dropped after the next frame, moving the other two down the list
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(a->transform().position().x, 2);
    EXPECT_FLOAT_EQ(b->transform().position().x, 2);
    EXPECT_FLOAT_EQ(c->transform().localScale().x, 2);

    mover.SetEase(Ease::InQuad);  // the new curve from the next frame: 0.375 eased is 0.140625
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(b->transform().position().x, 1.125f);

    scaler.Pause();
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(c->transform().localScale().x, 2.5f);
    EXPECT_DOUBLE_EQ(scaler.Elapsed(), 0.75);
    EXPECT_FLOAT_EQ(b->transform().position().x, 2);

    engine.time().timeScale = 0;  // stopped time holds a move where it is
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(b->transform().position().x, 2);
    EXPECT_DOUBLE_EQ(mover.Elapsed(), 1);
    engine.time().timeScale = 1;

    scaler.Play();
    Run(0.25, 0.125);
    ExpectVec(c->transform().localScale(), {3, 3, 3});
    EXPECT_FALSE(scaler.IsActive());
    EXPECT_FLOAT_EQ(b->transform().position().x, 3.125f);

    // A new kill target mid-loop: the move answers to it, and no longer to its object.
    mover.SetTarget(other);
    EXPECT_EQ(Tweens::Kill(b), 0);
    EXPECT_EQ(Tweens::Kill(other), 1);
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(b->transform().position().x, 3.125f);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    float scaled = 0, real = 0;
    Tweens::Value(0, 1, 1, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween follow unscaled time. At scale 0 it alone advances, to 0.5.
    // At scale 2 the next 0.25 s adds 0.25 to it but 0.5 to the scaled one.
    Tweens::Value(0, 1, 1, [&](float x) { real = x; }).SetEase(Ease::Linear).SetUpdate(true);
    engine.time().timeScale = 0;
    Run(0.5, 0.125);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
    engine.time().timeScale = 2;
    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.75f);
}

TEST_F(TweenTest, HandlesOfEndedOrMissingTweensDoNothing) {
    GameObject* g = Make("G");
    TweenHandle none;
    TweenHandle nullTarget = Tweens::Move(nullptr, {1, 0, 0}, 1);
    TweenHandle done = Tweens::Scale(g, 2, 0.25f);
    Run(0.5, 0.125);
    // An empty handle, one refused for a null target and one whose tween has ended must behave
    // alike. Setters still return something that can be chained, and neither Restart nor
    // Kill(true) may revive the tween or run the callback.
    for (TweenHandle* h : {&none, &nullTarget, &done}) {
        EXPECT_FALSE(h->IsActive());
        EXPECT_FALSE(*h);
        h->SetEase(Ease::InQuad).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
        h->Pause();
        h->Play();
        h->Rewind();
        h->Restart();
        h->Complete();
        h->Kill(true);
        EXPECT_EQ(h->Duration(), 0);
    }
    Run(0.5, 0.125);
    ExpectVec(g->transform().localScale(), {2, 2, 2});
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

// Uses plain TEST, because the fixture would keep an engine alive and the case without one could
// not be reached.
TEST(TweenWithoutEngine, FactoriesGiveEmptyHandlesAndOldHandlesStaySafe) {
    TweenHandle kept;
    {
        Engine engine(std::make_unique<FakeClock>(), nullptr);
        // This local is declared after the engine and so is destroyed before it. A setter call
        // during teardown would write through a dangling reference.
        float v = 0;
        kept = Tweens::Value(0, 1, 5, [&v](float x) { v = x; }).OnComplete([] { FAIL(); });
        engine.Step(0.1);
        EXPECT_TRUE(kept.IsPlaying());
    }  // teardown kills it without calling back
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);
    EXPECT_FALSE(Tweens::Value(0, 1, 1, [](float) {}).IsActive());
    EXPECT_FALSE(Tweens::Sequence().IsActive());
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

// --- Sequences ---

TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndCallbacks) {
    GameObject* g = Make("G");
    auto* image = g->AddComponent<Image>();
    std::vector<std::pair<std::string, double>> calls;
    // Makes a callback that records its label and the engine time. The label pointer is captured
    // by value because it is a parameter of the outer lambda, gone once that returns; the list and
    // the engine outlive the sequence's callbacks.
    auto note = [&](const char* what) { return [&, what] { calls.emplace_back(what, engine.time().time); }; };

    auto seq = Tweens::Sequence()
                   .Append(Tweens::Move(g, {1, 0, 0}, 1).SetEase(Ease::Linear))       // 0..1
                   .Join(Tweens::Scale(g, 2, 0.5f).SetEase(Ease::Linear))             // 0..0.5
                   .Append(Tweens::Move(g, {3, 0, 0}, 1).SetEase(Ease::Linear))       // 1..2, from x = 1
                   .Insert(0.5f, Tweens::Fade(image, 0, 0.5f).SetEase(Ease::Linear))  // 0.5..1
                   .InsertCallback(0.75f, note("inserted"))
                   .AppendInterval(0.5f)  // 2..2.5
                   .AppendCallback(note("appended"))
                   .OnComplete(note("complete"));
    // Append and AppendInterval extend the end of the sequence, 1 + 1 + 0.5 = 2.5. The joined
    // scale and the inserted fade lie inside that span and add nothing.
    EXPECT_DOUBLE_EQ(seq.Duration(), 2.5);

    Run(0.25, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 0.25f);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Run(0.5, 0.125);  // 0.75
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 2);
    // The fade was inserted at 0.5, so at 0.75 it is halfway through its 0.5 s, and alpha is 0.5.
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    Run(0.75, 0.125);  // 1.5
    // The second move runs from 1 to 3 between 1 s and 2 s, so its middle is x = 2. Its start
    // value must come from where the first move ended.
    EXPECT_FLOAT_EQ(g->transform().position().x, 2);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_TRUE(seq.IsPlaying());
    Run(1, 0.125);  // 2.5

    // The size is asserted first because the lines below index the list. The appended callback and
    // the completion share the time 2.5, so only their order in the list tells them apart.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, "inserted");
    EXPECT_DOUBLE_EQ(calls[0].second, 0.75);
    EXPECT_EQ(calls[1].first, "appended");
    EXPECT_DOUBLE_EQ(calls[1].second, 2.5);
    EXPECT_EQ(calls[2].first, "complete");
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(g->transform().position().x, 3);
}

TEST_F(TweenTest, OneLongFrameThroughASequenceHandsOverInOrder) {
    GameObject* g = Make("G");
    std::vector<std::string> calls;
    Tweens::Sequence()
        .AppendCallback([&] { calls.push_back("start"); })
        .Append(Tweens::Move(g, {2, 0, 0}, 0.5f).OnComplete([&] { calls.push_back("first"); }))
        .Append(Tweens::Move(g, {2, 5, 0}, 0.5f).OnStart([&] {
            // Begins only once the first move has ended where it ends.
            calls.push_back("second from x=" + std::to_string(static_cast<int>(g->transform().position().x)));
        }))
        .AppendCallback([&] { calls.push_back("end"); })
        .OnComplete([&] { calls.push_back("complete"); });
    // A single step covers the whole second of the sequence. Elements must still run one after
    // another, each finishing before the next reads its start value; otherwise the second move
    // would report x = 0.
    engine.Step(10);
    ExpectVec(g->transform().position(), {2, 5, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "first", "second from x=2", "end", "complete"}));
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndYoyoComesBack) {
    GameObject* g = Make("G");
    int calls = 0, completes = 0;
    auto restart = Tweens::Sequence()
                       .AppendCallback([&] { ++calls; })
                       .Append(Tweens::Move(g, {4, 0, 0}, 1).SetEase(Ease::Linear))
                       .SetLoops(3)
                       .OnComplete([&] { ++completes; });
    Run(1.25, 0.125);
    // The callback sits at time 0 of the loop, so it has run at the beginning of the first and the
    // second pass. At 3 s it must not run a fourth time, since no further pass begins.
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(g->transform().position().x, 1);  // second loop started from the start values
    Run(1.75, 0.125);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(g->transform().position().x, 4);

    GameObject* h = Make("H");
    auto yoyo = Tweens::Sequence()
                    .Append(Tweens::Move(h, {0, 2, 0}, 0.5f).SetEase(Ease::Linear))
                    .Append(Tweens::Scale(h, 3, 0.5f).SetEase(Ease::Linear))
                    .SetLoops(2, LoopType::Yoyo);
    Run(1.25, 0.125);  // forwards to the end, then a quarter back: scaling down
    // One quarter second back from the end is halfway through the scale, (1 + 3) / 2 = 2. The move
    // lies earlier in the sequence and is not undone yet, so y is still 2.
    EXPECT_FLOAT_EQ(h->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(h->transform().position().y, 2);
    Run(0.75, 0.125);
    ExpectVec(h->transform().position(), {0, 0, 0});
    ExpectVec(h->transform().localScale(), {1, 1, 1});
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenTest, SequencePauseRewindAndLateAdditions) {
    GameObject* g = Make("G");
    int calls = 0;
    auto seq = Tweens::Sequence()
                   .AppendCallback([&] { ++calls; })
                   .Append(Tweens::Move(g, {2, 0, 0}, 1).SetEase(Ease::Linear))
                   .Append(Tweens::Scale(g, 2, 1).SetEase(Ease::Linear));
    Run(1.5, 0.125);
    seq.Pause();
    Run(1, 0.125);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.5f);
    // Elements can no longer be added once it is playing; the refused one plays on its own.
    auto stray = Tweens::Value(0, 1, 1, [](float) {});
    seq.Append(stray);
    EXPECT_DOUBLE_EQ(seq.Duration(), 2);
    EXPECT_TRUE(stray.IsPlaying());

    seq.Rewind();
    // Rewind has to undo both children, the finished move and the half-done scale. Undoing only
    // the current one would leave the object at x = 2.
    ExpectVec(g->transform().position(), {0, 0, 0});
    ExpectVec(g->transform().localScale(), {1, 1, 1});
    EXPECT_FALSE(seq.IsPlaying());
    seq.Play();
    Run(0.5, 0.125);
    // Rewinding also rearms the callback at time 0, so playing again raises the count from 1 to 2.
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(g->transform().position().x, 1);
}

TEST_F(TweenTest, NestedSequencePlaysInItsSlot) {
    GameObject* g = Make("G");
    std::vector<double> at;
    auto inner = Tweens::Sequence()
                     .Append(Tweens::Move(g, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
                     .AppendCallback([&] { at.push_back(engine.time().time); })
                     .SetLoops(2);
    auto outer = Tweens::Sequence().AppendInterval(0.25f).Append(inner).Append(Tweens::Scale(g, 2, 0.25f));
    // The inner sequence counts with both of its loops: 0.25 + 2 * 0.5 + 0.25 = 1.5.
    EXPECT_DOUBLE_EQ(outer.Duration(), 1.5);
    Run(0.5, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 1);
    Run(1, 0.125);
    // The inner callback comes at the end of each inner loop, at 0.25 + 0.5 and 0.25 + 1.0. The
    // doubles can be compared exactly because the frames are 0.125 s long.
    EXPECT_EQ(at, (std::vector<double>{0.75, 1.25}));
    EXPECT_FLOAT_EQ(g->transform().position().x, 2);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 2);
    EXPECT_FALSE(outer.IsActive());
}

// --- Kill by target, lost targets, re-entrant callbacks ---

TEST_F(TweenTest, KillByTargetFindsTweensAndSequenceChildrenOfThatObjectOnly) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    auto* image = a->AddComponent<Image>();
    int completes = 0;
    auto move = Tweens::Move(a, {1, 0, 0}, 1).OnComplete([&] { ++completes; });
    auto scale = Tweens::Scale(a, 2, 1).OnComplete([&] { ++completes; });
    auto fade = Tweens::Fade(image, 0, 1);
    auto other = Tweens::Move(b, {1, 0, 0}, 1);
    auto byTarget = Tweens::Value(0, 1, 1, [](float) {}).SetTarget(a);
    // Only the second child works on a, and it has not begun when a is killed at 0.25 s. Kill by
    // target must reach into sequences and also find children that are still waiting.
    auto seq = Tweens::Sequence().Append(Tweens::Scale(b, 2, 1)).Append(Tweens::LocalMove(a, {0, 0, 1}, 1));
    Run(0.25, 0.125);

    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 4);  // move, scale, value, the sequence's second move
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_TRUE(fade.IsActive());  // the image is a target of its own
    EXPECT_TRUE(other.IsActive());
    // Losing one child does not end the sequence, whose first child on b goes on to finish.
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(image));

    Run(2, 0.125);
    EXPECT_EQ(a->transform().localPosition().z, 0);  // the killed child never ran
    ExpectVec(b->transform().position(), {1, 0, 0});
    ExpectVec(b->transform().localScale(), {2, 2, 2});

    auto again = Tweens::Scale(b, 3, 1).OnComplete([&] { ++completes; });
    // The earlier tweens on b have ended, so only the new one is counted. Passing true jumps it to
    // scale 3 and runs OnComplete, whereas the earlier Kill(a) ran none.
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    ExpectVec(b->transform().localScale(), {3, 3, 3});
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::Kill(image, true), 0);  // already done
}

TEST_F(TweenTest, KillByIdAndKillAll) {
    GameObject* g = Make("G");
    auto a = Tweens::Move(g, {1, 0, 0}, 1).SetId("coins");
    auto b = Tweens::Scale(g, 2, 1).SetId("coins");
    auto c = Tweens::Value(0, 1, 1, [](float) {});
    EXPECT_EQ(Tweens::KillById("coins"), 2);
    EXPECT_TRUE(c.IsActive());
    Tweens::KillAll();
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, DestroyedTargetsEndQuietlyWithoutTouchingFreedMemory) {
    GameObject* doomed = Make("Doomed");
    auto* image = doomed->AddComponent<Image>();
    GameObject* survivor = Make("Survivor");
    auto* label = survivor->AddComponent<Text>();
    int calls = 0;
    auto count = [&] { ++calls; };
    std::vector<TweenHandle> onDoomed = {
        Tweens::Move(doomed, {5, 0, 0}, 1).OnComplete(count),
        Tweens::PunchScale(doomed, {1, 1, 1}, 1).OnComplete(count).OnUpdate([&] {
            // Destroy is called at 0.25 s and the frame at 0.375 s may still update the tween.
            // From 0.5 s on the object is gone, so a call at that time or later fails the test.
            EXPECT_LT(engine.time().time, 0.5);
        }),
        Tweens::Fade(image, 0, 1).SetDelay(0.75f).OnStart(count),
        Tweens::Value(0, 1, 1, [&](float) { EXPECT_LT(engine.time().time, 0.5); }).SetTarget(doomed),
    };
    auto seq = Tweens::Sequence()
                   .Append(Tweens::Move(doomed, {0, 3, 0}, 1).OnComplete(count))
                   .Join(Tweens::Move(survivor, {0, 3, 0}, 1).SetEase(Ease::Linear))
                   .OnComplete(count);
    // Fading a component that goes on its own, while the kill target is its object.
    auto* badge = survivor->AddComponent<Image>();
    // The fade writes to the badge although its kill target is the survivor. Its life must follow
    // the component it writes to, or it would go on into freed memory while the survivor is still
    // there.
    auto badgeFade = Tweens::Fade(badge, 0, 1).SetTarget(survivor).OnComplete(count);
    Run(0.25, 0.125);

    engine.scene().Destroy(doomed);
    engine.scene().Destroy(badge);
    Run(1, 0.125);  // the objects are freed at the end of the first of these frames

    for (auto& h : onDoomed) EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(badgeFade.IsActive());
    EXPECT_EQ(calls, 1);  // only the sequence completed, with its surviving half
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(survivor->transform().position().y, 3);
    EXPECT_EQ(label->color.a, 1);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceEndsQuietlyWhenTheTargetsOfAllItsTweensAreGone) {
    // Two tweens side by side, then a callback at 1 s; both targets destroyed at 0.25 s.
    enum class Second { OnOther, NestedOnOther, NoTarget };
    const struct {
        Second second;
        bool stops;
        const char* name;
    } cases[] = {{Second::OnOther, true, "both tweens' targets gone"},
                 {Second::NestedOnOther, true, "a nested sequence's tween counts too"},
                 {Second::NoTarget, false, "a tween without a target still plays for something"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Make("A");
        GameObject* b = Make("B");
        int callbacks = 0, completes = 0;
        float value = 0;
        auto seq = Tweens::Sequence().Append(Tweens::Move(a, {1, 0, 0}, 0.5f));
        if (c.second == Second::OnOther) seq.Join(Tweens::Scale(b, 2, 0.5f));
        if (c.second == Second::NestedOnOther) seq.Join(Tweens::Sequence().Append(Tweens::Scale(b, 2, 0.5f)));
        if (c.second == Second::NoTarget) seq.Join(Tweens::Value(0, 1, 0.5f, [&](float v) { value = v; }));
        seq.AppendInterval(0.5f).AppendCallback([&] { ++callbacks; }).OnComplete([&] { ++completes; });
        Run(0.25, 0.125);
        engine.scene().Destroy(a);
        engine.scene().Destroy(b);
        Run(1, 0.125);
        EXPECT_EQ(seq.IsActive(), false);
        EXPECT_EQ(callbacks, c.stops ? 0 : 1);
        EXPECT_EQ(completes, c.stops ? 0 : 1);
        if (!c.stops) {
            EXPECT_EQ(value, 1);
        }
        EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrOthers) {
    GameObject* g = Make("G");
    int completes = 0;
    // Killed from its own update at the first frame past halfway: stays there, no completion.
    TweenHandle self;
    self = Tweens::Move(g, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnUpdate([&] {
        if (g->transform().position().x >= 2) self.Kill();
    });
    // Kills a tween later in the list, then every tween of a target, itself included.
    float later = 0;
    TweenHandle victim = Tweens::Value(0, 1, 1, [&](float v) { later = v; });
    GameObject* t = Make("T");
    Tweens::Scale(t, 2, 1);
    // Kill(t) also matches the tween whose completion is running. The new move starts after that
    // call; started before it, the move would be killed with the others.
    Tweens::Value(0, 1, 0.25f, [](float) {}).SetTarget(t).OnComplete([&] {
        victim.Kill();
        Tweens::Kill(t);
        // And starts a new one from inside the update.
        Tweens::Move(t, {0, 1, 0}, 0.25f).OnComplete([&] { ++completes; });
    });
    // Completes itself from its own update: jumps to its end, completion runs once.
    float finished = 0;
    TweenHandle completer;
    completer = Tweens::Value(0, 1, 1, [&](float v) { finished = v; }).OnComplete([&] { ++completes; }).OnUpdate([&] {
        // Completing from inside the update must not lead to a second completion, neither now nor
        // in a later frame.
        completer.Kill(true);
    });

    Run(2, 0.125);
    EXPECT_FLOAT_EQ(g->transform().position().x, 2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_LT(later, 1);
    EXPECT_FLOAT_EQ(t->transform().localScale().x, t->transform().localScale().y);
    EXPECT_LT(t->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(t->transform().position().y, 1);
    EXPECT_FLOAT_EQ(finished, 1);
    EXPECT_FALSE(completer.IsActive());
    EXPECT_EQ(completes, 2);  // the new move and the self-completing value
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, RestartFromItsOwnCompletionPlaysAgain) {
    float v = 0;
    int completes = 0;
    TweenHandle h;
    h = Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete([&] {
        // The restart comes from inside the completion of a tween that would otherwise be killed
        // automatically, and it must win. Passes end at 0.5 s and 1 s, so at 1.25 s the third is
        // half done; the third completion does not restart.
        if (++completes < 3) h.Restart();
    });
    Run(1.25, 0.125);
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FLOAT_EQ(v, 0.5f);
    Run(0.25, 0.125);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, SequenceCallbackKillingItsSequenceStopsItThere) {
    GameObject* g = Make("G");
    SequenceHandle seq;
    int completes = 0;
    seq = Tweens::Sequence()
              .Append(Tweens::Move(g, {1, 0, 0}, 0.5f))
              .AppendCallback([&] { seq.Kill(); })
              .Append(Tweens::Move(g, {1, 1, 0}, 0.5f))
              .OnComplete([&] { ++completes; });
    Run(2, 0.125);
    // The kill happens at 0.5 s, between the two moves, so the second one never raises y and
    // OnComplete does not run.
    ExpectVec(g->transform().position(), {1, 0, 0});
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RelativeEndValuesAreOffsetsFromTheStart) {
    GameObject* g = Make("G", {1, 1, 0});
    Tweens::Move(g, {0, 2, 0}, 0.5f).SetRelative().SetDelay(0.25f);
    g->transform().SetPosition({3, 1, 0});
    Run(1, 0.125);
    // The offset is added to the position read after the delay, (3, 1, 0) + (0, 2, 0). Using the
    // position at creation would give (1, 3, 0).
    ExpectVec(g->transform().position(), {3, 3, 0});
}

}  // namespace
}  // namespace hv
