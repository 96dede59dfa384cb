#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/routine/Routine.h"

namespace hv::test {
namespace {

class Stepper : public ComponentOf<Stepper> {
public:
    std::vector<std::string> log;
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
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    bool flag = false;
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
};

struct RoutineTest : ::testing::Test {
    TestEngine t;
    GameObject* g = t.scene().CreateObject("g");
    Stepper* s = g->AddComponent<Stepper>();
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
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(FramesUntil("half"), 30);  // 0.5 s at 60 frames a second
    EXPECT_EQ(FramesUntil("next"), 1);
    t.engine.time().timeScale = 0;       // paused game time does not hold real-time waits
    EXPECT_EQ(FramesUntil("real"), 60);
    EXPECT_EQ(t.scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitStopsWhileTimeScaleIsZero) {
    t.engine.time().timeScale = 0;
    s->StartCoroutine(s->Timed());
    t.Frames(120);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    t.engine.time().timeScale = 2;
    EXPECT_EQ(FramesUntil("half"), 15);
}

TEST_F(RoutineTest, AwaitingARoutineContinuesWhenItEnds) {
    s->StartCoroutine(s->Outer());
    EXPECT_EQ(s->log, (std::vector<std::string>{"inner"}));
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
    t.Frames(1);
    s->StopCoroutine(h);
    t.Frames(2);
    EXPECT_EQ(s->log.size(), 4u);

    s->StartCoroutine(s->Forever());
    t.scene().Destroy(g);
    t.Frames(3);  // the owner is freed: nothing may touch it
    EXPECT_EQ(t.scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, HiddenComponentCannotStartARoutineAndInvokeDelays) {
    g->SetActive(false);
    EXPECT_FALSE(s->StartCoroutine(s->Forever()));
    g->SetActive(true);
    int calls = 0;
    s->Invoke([&] { ++calls; }, 0.25);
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
        gameObject()->SetActive(false);
        ++after;  // still inside the routine: its frame must be alive
    }
};

TEST(RoutineSafety, RoutineHidingItsOwnObject) {
    TestEngine t;
    auto* c = t.scene().CreateObject("g")->AddComponent<SelfHider>();
    c->StartCoroutine(c->Run());
    t.Frames(3);
    EXPECT_EQ(c->after, 1);
    EXPECT_EQ(t.scene().routines().Count(), 0u);
}

}  // namespace
}  // namespace hv::test
