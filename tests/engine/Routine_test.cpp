/*
 * Runs coroutine routines under an engine stepped by hand and checks when they start, wait, resume
 * and end. Small components write to a log or a counter from inside their routines; the tests step
 * frames and look at what was written, so the length of a wait is read as a count of frames. The
 * last test starts a measured wait from seven places of the frame and expects the same length from
 * each. Each case has an engine of its own, so no routine carries over to the next.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"

namespace hv::test {
namespace {

class Stepper : public ComponentOf<Stepper> {
public:
    std::vector<std::string> log;
    // Goes through game time, a single frame and real time, with an entry after each wait, so the
    // last entry tells which wait holds the routine.
    Routine Timed() {
        log.push_back("begin");
        co_await WaitSeconds(0.5);
        log.push_back("half");
        co_await NextFrame();
        log.push_back("next");
        co_await WaitRealtime(1.0);
        log.push_back("real");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await WaitSeconds(0.1);
        log.push_back("inner-done");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer-done");
    }
    // Has no end of its own, so when the ticks stop, something outside the routine stopped it.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    bool flag = false;
    Routine Until() {
        // The condition captures this and reads flag afresh at each check, so it may only be
        // evaluated while the component is alive.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
};

struct RoutineTest : ::testing::Test {
    // The order of these fields matters: g is made from t, and s from g.
    TestEngine t;
    GameObject* g = t.scene().CreateObject("g");
    Stepper* s = g->AddComponent<Stepper>();
    // Steps first and looks afterwards, so the count starts at 1 even for an entry that is already
    // there. Only the last entry is compared: one that is followed by another within the same
    // frame is missed. Gives -1 when the limit runs out.
    int FramesUntil(const std::string& entry, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            t.Frames(1);
            if (!s->log.empty() && s->log.back() == entry) return i;
        }
        return -1;
    }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenWaitsGameAndRealTime) {
    s->StartCoroutine(s->Timed());
    // No frame has run yet, so "begin" was written inside StartCoroutine itself.
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(FramesUntil("half"), 30);  // 0.5 s at 60 frames a second
    EXPECT_EQ(FramesUntil("next"), 1);
    t.engine.time().timeScale = 0;  // paused game time does not hold real-time waits
    EXPECT_EQ(FramesUntil("real"), 60);
    EXPECT_EQ(t.scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitStopsWhileTimeScaleIsZero) {
    t.engine.time().timeScale = 0;
    s->StartCoroutine(s->Timed());
    // 120 frames are 2 s of real time, four times the wait, yet they add no game time.
    t.Frames(120);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    // At double speed a frame adds 2/60 s of game time, so the whole 0.5 s takes 15 frames. A
    // smaller count would mean that the frames at scale zero had been counted.
    t.engine.time().timeScale = 2;
    EXPECT_EQ(FramesUntil("half"), 15);
}

TEST_F(RoutineTest, AwaitingARoutineContinuesWhenItEnds) {
    s->StartCoroutine(s->Outer());
    EXPECT_EQ(s->log, (std::vector<std::string>{"inner"}));
    // 0.1 s is 6 frames. The outer routine goes on in the very frame in which the inner one ends;
    // one frame of delay between them would give 7.
    EXPECT_EQ(FramesUntil("outer-done"), 6);
    EXPECT_EQ(s->log, (std::vector<std::string>{"inner", "inner-done", "outer-done"}));
}

TEST_F(RoutineTest, HidingDestroyingOrStoppingEndsRoutines) {
    auto h = s->StartCoroutine(s->Forever());
    t.Frames(3);
    EXPECT_EQ(s->log.size(), 3u);
    g->SetActive(false);
    g->SetActive(true);  // shown again: the routine does not come back
    t.Frames(3);
    EXPECT_EQ(s->log.size(), 3u);
    EXPECT_FALSE(t.scene().routines().IsRunning(h));

    h = s->StartCoroutine(s->Forever());
    // One tick brings the log from 3 entries to 4, and the two frames after the stop must leave it
    // there.
    t.Frames(1);
    s->StopCoroutine(h);
    t.Frames(2);
    EXPECT_EQ(s->log.size(), 4u);

    s->StartCoroutine(s->Forever());
    // The routine is still waiting when its owner goes. Count has to show the result, since s and
    // its log can't be read once the object is freed.
    t.scene().Destroy(g);
    t.Frames(3);  // the owner is freed: nothing may touch it
    EXPECT_EQ(t.scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, HiddenComponentCannotStartARoutineAndInvokeDelays) {
    g->SetActive(false);
    // A refused start gives a handle that converts to false.
    EXPECT_FALSE(s->StartCoroutine(s->Forever()));
    g->SetActive(true);
    int calls = 0;
    s->Invoke([&] { ++calls; }, 0.25);
    // 0.25 s is 15 frames: after 14 the call is still pending, and the next one makes it.
    t.Frames(14);
    EXPECT_EQ(calls, 0);
    t.Frames(1);
    EXPECT_EQ(calls, 1);
    s->StartCoroutine(s->Until());
    t.Frames(5);
    s->flag = true;
    EXPECT_EQ(FramesUntil("until"), 1);
}

// A routine that hides its own object while running must not free the frame it runs in.
class SelfHider : public ComponentOf<SelfHider> {
public:
    int after = 0;
    Routine Run() {
        co_await NextFrame();
        // Hiding ends the routines of this object, including the one that is executing this line.
        gameObject()->SetActive(false);
        ++after;  // still inside the routine: its frame must be alive
    }
};

TEST(RoutineSafety, RoutineHidingItsOwnObject) {
    TestEngine t;
    auto* c = t.scene().CreateObject("g")->AddComponent<SelfHider>();
    c->StartCoroutine(c->Run());
    t.Frames(3);
    // The object is only hidden, not destroyed, so c can still be read here.
    EXPECT_EQ(c->after, 1);
    EXPECT_EQ(t.scene().routines().Count(), 0u);
}

// Hidden or destroyed while it runs up to its first wait: the routine never resumes.
class EarlyLeaver : public ComponentOf<EarlyLeaver> {
public:
    bool destroy = false;
    int* resumed = nullptr;  // outside: a destroyed leaver is freed
    Routine Run() {
        // A routine runs up to its first wait inside StartCoroutine, so the owner leaves before
        // the caller has received a handle.
        if (destroy)
            scene()->Destroy(gameObject());
        else
            gameObject()->SetActive(false);
        co_await NextFrame();
        ++*resumed;
    }
};

TEST(RoutineSafety, OwnerHiddenOrDestroyedBeforeTheFirstWaitStopsIt) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        TestEngine t;
        GameObject* g = t.scene().CreateObject("g");
        auto* c = g->AddComponent<EarlyLeaver>();
        int resumed = 0;
        c->destroy = destroy;
        c->resumed = &resumed;
        // Checked only for the hidden owner. A destroyed one is merely marked at this point and is
        // freed at the end of the next frame.
        const bool running = bool(c->StartCoroutine(c->Run()));
        if (!destroy) {
            EXPECT_FALSE(running);
            EXPECT_EQ(t.scene().routines().Count(), 0u);
            g->SetActive(true);  // shown again: the routine does not come back
            t.Frames(3);
        } else {
            t.Frames(3);  // the owner is freed at the end of the first, and runs nothing before
            EXPECT_EQ(t.scene().routines().Count(), 0u);
        }
        EXPECT_EQ(resumed, 0);
    }
}

// Starts a measured routine from one chosen place of the frame and notes the frame it
// began in and the frame it resumed in.
enum class Phase { BetweenFrames, Input, FixedUpdate, Update, Routine, TweenCallback, LateUpdate };

// Measures once for each Arm: Launch clears armed, which keeps the callbacks that run every frame
// from starting a second measurement.
class PhaseProbe : public ComponentOf<PhaseProbe>, public PointerHandler {
public:
    Phase phase = Phase::Update;
    bool nextFrame = true;  // else WaitSeconds(0.25)
    bool armed = false;
    // -1 means not reached yet; the test steps frames until resumed leaves it.
    std::int64_t started = -1, resumed = -1;

    std::int64_t Frame() const { return scene()->engine()->time().frameCount; }
    void Launch() {
        armed = false;
        StartCoroutine(Measure());
    }
    Routine Measure() {
        started = Frame();
        if (nextFrame)
            co_await NextFrame();
        else
            co_await WaitSeconds(0.25);
        resumed = Frame();
    }
    // The wait moves the launch out of Arm and into the point of a later frame where routines are
    // resumed.
    Routine LaunchNextStep() {
        co_await NextFrame();
        Launch();
    }
    // Expects phase to be set already. The fixed step, Update and LateUpdate need only the armed
    // flag, as their own callbacks launch; the other phases are launched or prepared here.
    void Arm() {
        armed = true;
        if (phase == Phase::BetweenFrames) Launch();
        if (phase == Phase::Routine) StartCoroutine(LaunchNextStep());
        // 0.01 s is shorter than the test's frame of 0.025 s, so the tween can complete within one
        // step. The setter is empty because only the completion counts.
        if (phase == Phase::TweenCallback) Tweens::Value(0, 1, 0.01f, [](float) {}).OnComplete([this] { Launch(); });
        // The press must hit the collider that the test puts on the probe, or OnPointerDown is not
        // called.
        if (phase == Phase::Input) scene()->engine()->input().Queue({PointerPhase::Down, {0, 0}});
    }
    void OnPointerDown(const PointerEventData&) override {
        if (armed && phase == Phase::Input) Launch();
    }
    void FixedUpdate() override {
        if (armed && phase == Phase::FixedUpdate) Launch();
    }
    void Update() override {
        if (armed && phase == Phase::Update) Launch();
    }
    void LateUpdate() override {
        if (armed && phase == Phase::LateUpdate) Launch();
    }
};

TEST(RoutineTiming, WaitsTakeTheSameFramesWhereverInTheFrameTheyBegin) {
    const struct {
        Phase phase;
        const char* name;
    } phases[] = {{Phase::BetweenFrames, "between frames"},
                  {Phase::Input, "input"},
                  {Phase::FixedUpdate, "fixed step"},
                  {Phase::Update, "Update"},
                  {Phase::Routine, "a routine"},
                  {Phase::TweenCallback, "a tween callback"},
                  {Phase::LateUpdate, "LateUpdate"}};
    for (const auto& p : phases) {
        for (bool nextFrame : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (nextFrame ? ", NextFrame" : ", WaitSeconds"));
            TestEngine t;
            GameObject* g = t.scene().CreateObject("probe");
            g->AddComponent<BoxCollider2D>();
            auto* probe = g->AddComponent<PhaseProbe>();
            probe->phase = p.phase;
            probe->nextFrame = nextFrame;
            // Frames of 1/40 s: a fixed step in every one, and 0.25 s is exactly ten frames.
            for (int i = 0; i < 3; ++i) t.engine.Step(1.0 / 40);
            probe->Arm();
            // Twenty frames are twice the longest wait expected. If the routine is lost, resumed
            // stays -1 and the difference below is negative, so the case fails instead of hanging.
            for (int i = 0; i < 20 && probe->resumed < 0; ++i) t.engine.Step(1.0 / 40);
            ASSERT_GE(probe->started, 0);
            // Ten frames of 0.025 s make 0.25 s. If a wait begun during input also counted the
            // time of the frame it began in, this would be 9.
            EXPECT_EQ(probe->resumed - probe->started, nextFrame ? 1 : 10);
        }
    }
}

}  // namespace
}  // namespace hv::test
