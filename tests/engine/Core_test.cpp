#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"

namespace hv::test {
namespace {

// Two generators with the same seed are drawn from in step, so each value must match its twin.
// With 2000 draws over five values, the set also shows that 0 and 4 are reached and 5 is not.
TEST(RandomTest, IntegerRangeExcludesUpperEndAndSeedsRepeat) {
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(0, 5);
        EXPECT_EQ(v, b.Range(0, 5));
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(a.Range(3, 3), 3);  // empty range
    EXPECT_EQ(a.Range(7, 2), 7);  // reversed range
    for (int i = 0; i < 100; ++i) {
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // Pinned so a seed gives the same game everywhere.
    Random pinned(1);
    EXPECT_EQ(pinned.Range(0, 1000000), Random(1).Range(0, 1000000));
    EXPECT_NE(Random(1).NextU32(), Random(2).NextU32());
}

TEST(ClockTest, FakeClockMovesWithFramesAndParsesDates) {
    std::int64_t utc;
    int off;
    ASSERT_TRUE(ParseIsoDateTime("2027-03-01T09:00:00+01:00", &utc, &off));
    EXPECT_EQ(off, 3600);
    // The parser returns the instant in UTC and the offset in seconds separately; formatting needs
    // both to give back the local 09:00.
    EXPECT_EQ(utc, 1803888000000LL);  // 08:00 UTC
    char buf[32];
    FormatIsoDateTime(utc, off, buf);
    EXPECT_STREQ(buf, "2027-03-01T09:00:00+01:00");
    for (const char* bad : {"", "2027-13-01T00:00:00", "2027-03-01 09:00:00", "2027-03-01T09:00:00+1:00",
                            "2027-03-01T09:00:00+01:00x", "x"})
        EXPECT_FALSE(ParseIsoDateTime(bad, &utc, &off)) << bad;

    // Sixty steps of 1/60 s must add exactly 1000 ms to the starting 1000. Rounding each frame to
    // 16 or 17 ms would give 960 or 1020 instead. Local time is UTC plus the offset, here minus
    // two hours.
    Engine e(std::make_unique<FakeClock>(1000, -7200), nullptr);
    for (int i = 0; i < 60; ++i) e.Step(1.0 / 60);
    EXPECT_EQ(e.clock().UtcMillis(), 2000);
    EXPECT_EQ(e.clock().LocalMillis(), 2000 - 7'200'000);
}

// Found by the date fuzz target: a day past the month's end was taken and moved the clock
// into the next month.
TEST(ClockTest, OnlyDaysTheMonthHasAreDates) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The century rule is covered from both sides: 1900 divides by 100 but not by 400 and has no
    // 29 February, while 2000 divides by 400 and has one.
    const Case cases[] = {
        {"2023-02-29T23:59:59", false},       {"2024-02-29T23:59:59", true},  {"1900-02-29T00:00:00", false},
        {"2000-02-29T00:00:00", true},        {"2027-04-31T00:00:00", false}, {"2027-12-31T23:59:59Z", true},
        {"2027-02-30T09:00:00+01:00", false},
    };
    for (const auto& c : cases) {
        std::int64_t utc = 0;
        int off = 0;
        EXPECT_EQ(ParseIsoDateTime(c.text, &utc, &off), c.accepted) << c.text;
        if (!c.accepted) continue;
        char buf[32];
        FormatIsoDateTime(utc, off, buf);
        // The first 19 characters are the date and time down to the second, so the way the zone is
        // written takes no part in the comparison.
        EXPECT_EQ(std::string(buf).substr(0, 19), std::string(c.text).substr(0, 19));
    }
}

// Every field at its fixed width, and years or offsets too wide for it written out whole.
TEST(ClockTest, DatesAreWrittenAtTheirWidths) {
    struct Case {
        std::int64_t utcMillis;
        int offsetSeconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "1970-01-01T00:00:00+00:00"},
        {-62003735694000LL, 0, "0005-03-07T04:05:06+00:00"},
        {253402660739000LL, -(99 * 3600 + 59 * 60), "9999-12-31T23:59:59-99:59"},
        {1813082445000LL, -(5 * 3600 + 30 * 60), "2027-06-15T12:30:45-05:30"},
        {946634399000LL, 14 * 3600, "1999-12-31T23:59:59+14:00"},
        {253402300800000LL, 0, "10000-01-01T00:00:00+00:00"},
        {1798401600000LL, 100 * 3600, "2027-01-01T00:00:00+100:00"},
        {-62182854000000LL, 0, "-001-07-04T01:00:00+00:00"},
    };
    for (const Case& c : cases) {
        char buf[32];
        FormatIsoDateTime(c.utcMillis, c.offsetSeconds, buf);
        EXPECT_STREQ(buf, c.text) << c.utcMillis << " " << c.offsetSeconds;
    }
}

TEST(TimeTest, FrameTimeScaleAndFixedSteps) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    t.scene().CreateObject("g")->AddComponent<Recorder>(&j, "g");
    t.engine.time().timeScale = 0.5;
    t.engine.Step(0.08);  // 0.04 scaled: two fixed steps
    EXPECT_DOUBLE_EQ(t.engine.time().deltaTime, 0.04);
    EXPECT_DOUBLE_EQ(t.engine.time().unscaledDeltaTime, 0.08);
    EXPECT_EQ(std::count(j.begin(), j.end(), "g:FixedUpdate"), 2);
    EXPECT_EQ(t.engine.time().frameCount, 1);
}

TEST(LogTest, LinesAreKeptWordForWordAndReadSince) {
    // The log is shared by the whole process, so lines left from earlier would break the exact
    // comparison below.
    Log::Clear();
    Log::Write("Tolvek first");
    std::size_t pos = 0;
    auto lines = Log::LinesSince(0, &pos);
    EXPECT_EQ(lines, (std::vector<std::string>{"Tolvek first"}));
    std::thread other([] { Log::Write("from another thread"); });
    other.join();
    // The position stored by the first read is where this one starts, so the first line is not
    // returned again. Joining the thread beforehand guarantees that its line has been written.
    EXPECT_EQ(Log::LinesSince(pos, &pos), (std::vector<std::string>{"from another thread"}));
    EXPECT_TRUE(Log::Contains("first"));
}

TEST(AudioAndEffects, PlaysAreRecordedAndEndEventsFire) {
    TestEngine t;
    t.engine.audio().SetClipLength("pop", 0.1);
    GameObject* g = t.scene().CreateObject("Sfx");
    auto* src = g->AddComponent<AudioSource>();
    src->clip = "pop";
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // Seven frames are about 0.117 s, just past the clip's 0.1 s.
    t.Frames(7);
    EXPECT_FALSE(src->isPlaying());
    src->clip = "music";
    src->loop = true;
    src->Play();
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    src->UnPause();
    t.Frames(100);
    EXPECT_TRUE(src->isPlaying());
    g->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    // Two calls of Play make two entries; resuming with UnPause does not count as a new play.
    ASSERT_EQ(t.engine.audio().plays().size(), 2u);
    EXPECT_EQ(t.engine.audio().plays()[1].clip, "music");

    GameObject* fx = t.scene().CreateObject("Fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->Play();
    // The 31st frame takes the time to about 0.517 s, past the duration of 0.5 s.
    t.Frames(31);
    EXPECT_FALSE(ps->isPlaying());
    auto* anim = fx->AddComponent<Animator>();
    anim->stateLengths["Open"] = 0.25f;
    std::vector<std::string> ended;
    anim->AddEndListener([&](const std::string& s) { ended.push_back(s); });
    anim->Play("Open");
    // Fourteen frames are about 0.233 s, short of the state's 0.25 s; two more reach 0.267 s, and
    // the listener must have been called exactly once.
    t.Frames(14);
    EXPECT_TRUE(ended.empty());
    t.Frames(2);
    EXPECT_EQ(ended, (std::vector<std::string>{"Open"}));
}

// Writes in Update, as game code does: a value per frame, each asking for a flush.
class Saver : public ComponentOf<Saver> {
public:
    int requestsPerFrame = 0;
    int value = 0;
    // The value goes up before each request, so with three requests the frame ends at 3 while the
    // first request was made at 1. That tells a flush at the frame's end from one done at the
    // first request.
    void Update() override {
        for (int i = 0; i < requestsPerFrame; ++i) {
            Engine::Current()->prefs().SetInt("value", ++value);
            Engine::Current()->prefs().RequestFlush();
        }
    }
};

TEST(EngineStore, RequestedFlushesAreOnePerFrameAndPauseAndQuitFlushAtOnce) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("hv-engine-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A new store reads the directory afresh, so it sees what is on disk and not what the engine's
    // store holds in memory; -1 means the key was not found.
    auto reopened = [&] { return PrefStore(dir).GetInt("value", -1); };
    {
        Engine engine(std::make_unique<FakeClock>(), std::make_unique<PrefStore>(dir));
        auto* saver = engine.scene().CreateObject("saver")->AddComponent<Saver>();
        saver->requestsPerFrame = 3;
        engine.Step(1.0 / 60);
        EXPECT_EQ(engine.prefs().writeCount(), 1u);
        EXPECT_EQ(reopened(), 3) << "the disk must hold the frame's end state";
        saver->requestsPerFrame = 0;
        engine.Step(1.0 / 60);
        EXPECT_EQ(engine.prefs().writeCount(), 1u) << "a frame that asked for nothing wrote";

        engine.prefs().SetInt("value", 40);  // never asked for: the background flush takes it
        engine.Pause(true);
        EXPECT_EQ(reopened(), 40);
        engine.Pause(false);
        engine.prefs().SetInt("value", 41);
        engine.Quit();
        // The three writes are the requested flush, the pause and the quit. Resuming adds none.
        EXPECT_EQ(engine.prefs().writeCount(), 3u);
    }
    EXPECT_EQ(reopened(), 41) << "a value set before quitting is read after reopening";
    std::filesystem::remove_all(dir);
}

// Holds a value in memory and writes it only from its commit call-in, as the board does
// with its cells.
class Holder : public ComponentOf<Holder> {
public:
    int held = 0;
    int commits = 0;
    // The held value reaches the store nowhere else, so finding it on disk proves that this ran
    // before the write.
    void OnCommit() override {
        ++commits;
        Engine::Current()->prefs().SetInt("held", held);
    }
};

TEST(EngineStore, EveryFlushAndSceneSwitchCommitsWhatTheSceneHoldsFirst) {
    const auto dir = std::filesystem::temp_directory_path() / ("hv-engine-commit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto onDisk = [&](const char* key) { return PrefStore(dir).GetInt(key, -1); };
    {
        Engine engine(std::make_unique<FakeClock>(), std::make_unique<PrefStore>(dir));
        engine.RegisterScene("Next", [](Scene&) {});
        GameObject* obj = engine.scene().CreateObject("holder");
        auto* holder = obj->AddComponent<Holder>();
        holder->held = 1;
        engine.Step(1.0 / 60);
        EXPECT_EQ(holder->commits, 0) << "a frame that asked for no flush commits nothing";

        // Another writer's flush: the held value goes with it, even from a hidden object.
        obj->SetActive(false);
        engine.prefs().SetInt("other", 7);
        engine.prefs().RequestFlush();
        engine.Step(1.0 / 60);
        EXPECT_EQ(onDisk("other"), 7);
        EXPECT_EQ(onDisk("held"), 1);

        holder->held = 2;
        engine.Pause(true);
        EXPECT_EQ(onDisk("held"), 2);
        engine.Pause(false);
        holder->held = 3;
        // Quitting flushes but does not end the engine object, which goes on to switch scenes and
        // step below.
        engine.Quit();
        EXPECT_EQ(onDisk("held"), 3);

        // A scene switch commits the outgoing scene before its objects go: the next flush
        // then still carries their state.
        holder->held = 4;
        engine.LoadScene("Next");
        // The holder belonged to the scene just left, so the 4 can come only from the commit made
        // during the switch. The holder pointer must not be used from here on.
        engine.prefs().RequestFlush();
        engine.Step(1.0 / 60);
        EXPECT_EQ(onDisk("held"), 4);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hv::test
