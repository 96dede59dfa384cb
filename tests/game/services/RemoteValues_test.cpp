/*
 * Checks the game's remote values at two levels. RemoteValuesFixture runs the RemoteValues holder
 * on a fake clock against a scripted service: a test starts the holder, ends the fetch by hand,
 * steps the engine so the outcome is picked up, then reads values and log lines.
 * UrlRemoteConfigTest runs UrlRemoteConfig against a loopback server or local files in real time,
 * and looks at validation, timeouts and the copy kept on disk. The last test joins the two, with
 * the holder reading from the real service. The log outlives a single test, so both setups clear
 * it first.
 */
#include "game/services/RemoteValues.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/services/ScriptedRemoteConfig.h"
#include "game/services/UrlRemoteConfig.h"
#include "tests/game/services/LoopbackHttpServer.h"

namespace hv {
namespace {

// The engine's unique_ptr owns the clock; the raw pointer is kept so tests can shift time. clock
// must stay declared before engine, because members initialise in declaration order and engine
// takes the pointer. The start is 08:00:00 UTC, and the offset of 3600 s makes the log lines read
// 09:00:00+01:00.
struct RemoteValuesFixture : ::testing::Test {
    FakeClock* clock = new FakeClock(1'800'000'000'000, 3600);
    Engine engine{std::unique_ptr<WallClock>(clock), nullptr};
    std::shared_ptr<ScriptedRemoteConfig> service = std::make_shared<ScriptedRemoteConfig>();

    void SetUp() override { Log::Clear(); }
    // The scripted service has to be in place before iniliaze(), the call that sends the fetch. On
    // return the fetch is still running, and the test decides how it ends.
    RemoteValues* Start() {
        RemoteValues* rv = RemoteValues::Instance();
        rv->service = service;
        rv->iniliaze();
        return rv;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
};

TEST_F(RemoteValuesFixture, BeforeIniliazeTheBuiltInValuesAnswerAndInterstitialsNeverShow) {
    RemoteValues* rv = RemoteValues::Instance();
    ASSERT_NE(rv, nullptr);
    EXPECT_EQ(RemoteValues::Instance(), rv) << "one holder";
    EXPECT_EQ(rv->GetFreeFillThrowerValue(), 15);
    EXPECT_EQ(rv->AdsStartShowing(), 8);
    // An hour is far beyond the 5 s that iniliaze() registers for AdDelay, so a "no" here comes
    // from the missing start and not from the delay.
    clock->Shift(3600);
    EXPECT_FALSE(RemoteValues::isDealayCompleteForAds());
    EXPECT_EQ(service->fetches, 0);
}

TEST_F(RemoteValuesFixture, IniliazeRegistersTheDefaultsAndFetchesOnceWithAOneMinuteCache) {
    RemoteValues* rv = Start();
    // Start() has already called iniliaze(), so this is the second call, and the fetch count of 1
    // shows that it does not fetch again.
    rv->iniliaze();
    EXPECT_EQ(service->fetches, 1);
    EXPECT_EQ(service->lastCacheSeconds, 60);
    EXPECT_EQ(service->defaults,
              (std::map<std::string, double>{{"AdDelay", 5}, {"FirstAdLvl", 8}, {"FreeThrowerCharge", 15}}));
    EXPECT_TRUE(RemoteValues::is_initialized);
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{"RemoteConfig::Fetching data..."});
}

TEST_F(RemoteValuesFixture, AFailedFetchLeavesTheDefaultsInForce) {
    RemoteValues* rv = Start();
    Frames(3);  // the fetch is out; nothing blocks
    service->Fail();
    Frames(1);
    EXPECT_TRUE(Log::Contains("RemoteConfig::Fetch encountered an error."));
    EXPECT_TRUE(Log::Contains("RemoteConfig::Fetch failed for unknown reason"));
    EXPECT_EQ(rv->GetFreeFillThrowerValue(), 15);
    EXPECT_EQ(rv->AdsStartShowing(), 8);
    EXPECT_TRUE(Log::Contains("RemoteConfig::Getting Remote Value for Key: FreeThrowerCharge Value:15"));
}

// 2.9 is read as 2 because the getter cuts the fraction off instead of rounding, while the log
// line keeps the fetched 2.9.
TEST_F(RemoteValuesFixture, FetchedValuesAreActivatedAndTruncated) {
    RemoteValues* rv = Start();
    service->Succeed({{"FreeThrowerCharge", 2.9}, {"FirstAdLvl", 3}});
    Frames(1);
    EXPECT_TRUE(Log::Contains("RemoteConfig::Fetch completed successfully!"));
    EXPECT_TRUE(
        Log::Contains("RemoteConfig::Remote data loaded and ready (last fetch time 2027-01-15T09:00:00+01:00)."));
    EXPECT_EQ(rv->GetFreeFillThrowerValue(), 2);
    EXPECT_EQ(rv->AdsStartShowing(), 3);
    EXPECT_TRUE(Log::Contains("RemoteConfig::Getting Remote Value for Key: FreeThrowerCharge Value:2.9"));
}

TEST_F(RemoteValuesFixture, OtherFetchOutcomesAreReported) {
    Start();
    // The end time is written after Fail() and still shows up in the log, so the outcome is
    // reported during the next frame, from what info holds by then. It lies 60,000 ms after the
    // clock's start, hence 09:01:00.
    service->Fail(FetchFailureReason::Throttled);
    service->info.throttledEndTimeUtcMillis = 1'800'000'060'000;
    Frames(1);
    EXPECT_TRUE(Log::Contains("RemoteConfig::Fetch throttled until 2027-01-15T09:01:00+01:00"));
    RemoteValues::Instance()->FetchDataAsync();
    service->running->Finish(FetchTask::State::Canceled);
    service->info.lastFetchStatus = LastFetchStatus::Pending;
    Frames(1);
    EXPECT_TRUE(Log::Contains("RemoteConfig::Fetch canceled."));
    EXPECT_TRUE(Log::Contains("RemoteConfig::Latest Fetch call still pending."));
}

// With AdDelay 5 the calls fall at about 3, 6, 9 and 11.5 s after launch. 3 is too soon; 6 passes
// and restarts the count; 9 is only 3 s after that; 11.5 is 5.5 s after it and passes. The last
// "yes" also shows that a "no" leaves the count alone, since otherwise only 2.5 s would have gone
// by.
TEST_F(RemoteValuesFixture, InterstitialDelayCountsFromLaunchAndRestartsWhenItSaysYes) {
    Start();
    service->Succeed({{"AdDelay", 5}});
    Frames(1);
    clock->Shift(3);
    EXPECT_FALSE(RemoteValues::isDealayCompleteForAds()) << "not sooner than AdDelay after launch";
    clock->Shift(3);
    EXPECT_TRUE(RemoteValues::isDealayCompleteForAds());
    clock->Shift(3);
    EXPECT_FALSE(RemoteValues::isDealayCompleteForAds()) << "3 s after the previous one";
    clock->Shift(2.5);
    EXPECT_TRUE(RemoteValues::isDealayCompleteForAds());
}

TEST_F(RemoteValuesFixture, DestroyingTheHolderClearsTheInstanceAndTheInitialisedFlag) {
    RemoteValues* rv = Start();
    engine.scene().Destroy(rv->gameObject());
    Frames(1);
    // The static is read directly because Instance() hands out a holder even on a bare engine, as
    // the first test shows, and so could not prove that the old one is gone.
    EXPECT_EQ(RemoteValues::_instance, nullptr);
    EXPECT_FALSE(RemoteValues::is_initialized);
}

// The shipped service against a real server on loopback.
struct UrlRemoteConfigTest : ::testing::Test {
    test::LoopbackHttpServer server;
    std::filesystem::path dir;
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        Log::Clear();
        // The directory carries the test's name, so no two tests of this fixture share a cached
        // document. Removing it first drops whatever an interrupted run left behind, which could
        // otherwise be served in place of a download.
        dir = std::filesystem::temp_directory_path() /
              ("hv-remote-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Small limits keep the failure cases quick: the slow route waits 1.5 s against a timeout of
    // 0.5 s, and the padded body of over 5000 bytes exceeds the 4096 allowed.
    static RemoteValuesSettings Settings(std::string url) {
        RemoteValuesSettings s;
        s.url = std::move(url);
        s.timeoutSeconds = 0.5;
        s.connectTimeoutSeconds = 0.5;
        s.maxBytes = 4096;
        return s;
    }
    // Fetches once and waits (briefly) for the answer; takes it like the game does.
    static bool Fetch(UrlRemoteConfig& svc, std::int64_t now = 1'800'000'000'000) {
        svc.SetDefaults({{"AdDelay", 5}, {"FirstAdLvl", 8}, {"FreeThrowerCharge", 15}});
        auto task = svc.FetchAsync(60, now);
        // Five seconds is ten times the configured timeout, so a fetch that never completes fails
        // the test instead of hanging it.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task->IsCompleted() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(task->IsCompleted());
        // The task gathers its messages in notes; they are written to the log here so the tests
        // can look for them there.
        for (const std::string& line : task->notes) Log::Write(line);
        bool ok = svc.Info().lastFetchStatus == LastFetchStatus::Success;
        // The service's status and the task must tell the same story. Activate() runs only after a
        // success, so after a failure GetValue() answers from the defaults.
        EXPECT_EQ(ok, !task->IsFaulted());
        if (ok) svc.Activate();
        return ok;
    }
};

TEST_F(UrlRemoteConfigTest, FailedDownloadsLeaveTheDefaults) {
    struct Case {
        const char* name;
        test::LoopbackHttpServer::Route route;
        const char* why;  // what the log line must name
    };
    const Case cases[] = {
        {"malformed", {200, "{\"AdDelay\": 30,", 0}, "not a JSON object"},
        {"not an object", {200, "[1, 2]", 0}, "not a JSON object"},
        {"slow", {200, "{\"AdDelay\": 30}", 1.5}, "Timeout"},
        {"missing", {404, "{\"AdDelay\": 30}", 0}, "the server answered 404"},
        {"server error", {500, "{\"AdDelay\": 30}", 0}, "the server answered 500"},
        {"too large",
         {200, "{\"AdDelay\": 30, \"pad\": \"" + std::string(5000, 'x') + "\"}", 0},
         "larger than 4096 bytes"},
    };
    // The cases share one directory, and each gets a new service. A failed download that was kept
    // on disk could be picked up by the next case, and the check after the loop confirms that no
    // cache file was written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("/") + c.name;
        // The server cuts the path at the first space of the request line, so "/not an object"
        // would be looked up as "/not" and get its 404. With dashes the request finds its own
        // route.
        for (char& ch : path)
            if (ch == ' ') ch = '-';
        server.Set(path, c.route);
        UrlRemoteConfig svc(Settings(server.Url(path)), dir);
        auto started = std::chrono::steady_clock::now();
        // Only lines written after this mark are counted, so each case must log exactly one line
        // of its own.
        std::size_t mark = Log::Count();
        EXPECT_FALSE(Fetch(svc));
        // One second lies between the 0.5 s timeout and the slow route's 1.5 s delay, so the fetch
        // cannot have waited for that answer.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "bounded by the timeout";
        std::size_t next = 0;
        auto lines = Log::LinesSince(mark, &next);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("Remote values: the download failed: ")), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_EQ(svc.GetValue("AdDelay").DoubleValue, 5);
        EXPECT_TRUE(svc.GetValue("AdDelay").fromDefault);
        EXPECT_EQ(svc.Info().lastFetchFailureReason, FetchFailureReason::Error);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / UrlRemoteConfig::kCacheFileName));
}

// Values are judged one by one: a bad entry is dropped with a log line and its default stays, 8
// for the negative FirstAdLvl and 15 for the quoted "10", while AdDelay beside them is taken.
// "Fine" has no default and is accepted all the same.
TEST_F(UrlRemoteConfigTest, AGoodDocumentIsUsedWithoutItsBadValues) {
    server.Set(
        "/config.json",
        {200, R"({"AdDelay": 30, "FirstAdLvl": -2, "FreeThrowerCharge": "10", "Other": 1e300, "Fine": 2.9})", 0});
    UrlRemoteConfig svc(Settings(server.Url("/config.json")), dir);
    ASSERT_TRUE(Fetch(svc));
    EXPECT_EQ(svc.GetValue("AdDelay").DoubleValue, 30);
    EXPECT_EQ(svc.GetValue("AdDelay").StringValue, "30");
    EXPECT_EQ(svc.GetValue("FirstAdLvl").DoubleValue, 8);
    EXPECT_EQ(svc.GetValue("FreeThrowerCharge").DoubleValue, 15);
    EXPECT_EQ(svc.GetValue("Fine").DoubleValue, 2.9);
    EXPECT_TRUE(Log::Contains("Remote values: ignoring \"FirstAdLvl\": negative"));
    EXPECT_TRUE(Log::Contains("Remote values: ignoring \"FreeThrowerCharge\": not a number"));
    EXPECT_TRUE(Log::Contains("Remote values: ignoring \"Other\": larger than 1000000"));
}

// Each block builds a new service, so the document can only pass from one to the next through the
// directory.
TEST_F(UrlRemoteConfigTest, AGoodDocumentIsReusedForAMinuteAcrossStarts) {
    server.Set("/c", {200, R"({"AdDelay": 12})", 0});
    {
        UrlRemoteConfig svc(Settings(server.Url("/c")), dir);
        ASSERT_TRUE(Fetch(svc));
    }
    EXPECT_EQ(server.requests(), 1);
    // From here a request gets a 404, so the 12 read 30 s later can only come from the kept copy.
    server.Set("/c", {404, "", 0});
    {
        UrlRemoteConfig svc(Settings(server.Url("/c")), dir);
        ASSERT_TRUE(Fetch(svc, 1'800'000'030'000));
        EXPECT_EQ(svc.GetValue("AdDelay").DoubleValue, 12);
        EXPECT_EQ(server.requests(), 1) << "30 s later the cached document serves";
    }
    {
        UrlRemoteConfig svc(Settings(server.Url("/c")), dir);
        // At 61 s the copy is older than the 60 s Fetch() allows, so the server is asked again.
        // Its 404 brings back the default 5; the expired 12 is not used as a fallback.
        EXPECT_FALSE(Fetch(svc, 1'800'000'061'000));
        EXPECT_EQ(server.requests(), 2);
        EXPECT_EQ(svc.GetValue("AdDelay").DoubleValue, 5);
    }
}

// A file URL goes through the same fetch and needs no server: the document's 4 replaces the
// default 8. The ftp address at the end shows a fetch that fails.
TEST_F(UrlRemoteConfigTest, FileUrlsWorkAndNoUrlMeansDefaultsOnly) {
    std::ofstream(dir / "doc.json") << R"({"FirstAdLvl": 4})";
    UrlRemoteConfig fromFile(Settings("file://" + (dir / "doc.json").string()), {});
    ASSERT_TRUE(Fetch(fromFile));
    EXPECT_EQ(fromFile.GetValue("FirstAdLvl").DoubleValue, 4);

    UrlRemoteConfig none(Settings(""), {});
    EXPECT_TRUE(Fetch(none));
    EXPECT_EQ(none.GetValue("FirstAdLvl").DoubleValue, 8);

    UrlRemoteConfig otherScheme(Settings("ftp://127.0.0.1/x"), {});
    EXPECT_FALSE(Fetch(otherScheme));
}

TEST_F(UrlRemoteConfigTest, DeeplyNestedDocumentsAreRefusedAsDownloadsAndAsTheKeptCopy) {
    // A hundred thousand open brackets could exhaust the stack of a parser that recurses once per
    // level, so the document has to be refused without a crash.
    const std::string nest = std::string(100000, '[') + std::string(100000, ']');
    RemoteValuesSettings settings = Settings("file://" + (dir / "deep.json").string());
    // The nested document is about 200,000 bytes. Under the usual 4096 it would be refused for its
    // size, and the nesting would never be tested.
    settings.maxBytes = 1024 * 1024;
    std::ofstream(dir / "deep.json") << R"({"AdDelay": 30, "x": )" << nest << "}";
    {
        UrlRemoteConfig svc(settings, dir);
        EXPECT_FALSE(Fetch(svc));
        EXPECT_TRUE(Log::Contains("Remote values: the download failed: the document is not a JSON object"));
        EXPECT_EQ(svc.GetValue("AdDelay").DoubleValue, 5);
    }
    std::ofstream(dir / "deep.json") << R"({"AdDelay": 30})";
    // The copy's fetch time equals the time Fetch() passes, so it counts as fresh. If it were
    // accepted, AdDelay would be 12; 30 proves the download was used. Each temporary stream closes
    // at the end of its statement, so the files are complete before the service reads them.
    std::ofstream(dir / UrlRemoteConfig::kCacheFileName)
        << R"({"fetchTimeUtcMillis": 1800000000000, "values": {"AdDelay": 12, "x": )" << nest << "}}";
    UrlRemoteConfig svc(settings, dir);
    ASSERT_TRUE(Fetch(svc));
    EXPECT_EQ(svc.GetValue("AdDelay").DoubleValue, 30) << "the damaged copy was passed over for a download";
}

TEST_F(UrlRemoteConfigTest, TheGameReadsTheServedValuesWithoutBlockingItsFrames) {
    server.Set("/game", {200, R"({"FreeThrowerCharge": 2.9, "AdDelay": 1})", 0.2});
    Engine engine{std::make_unique<FakeClock>(), nullptr};
    RemoteValues* rv = RemoteValues::Instance();
    rv->service = std::make_shared<UrlRemoteConfig>(Settings(server.Url("/game")), dir);
    auto before = std::chrono::steady_clock::now();
    rv->iniliaze();
    engine.Step(1.0 / 60);
    // The server holds its answer for 200 ms, so a frame that waited for it could not finish
    // within 150 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(150)) << "the frame did not wait";
    // Up to 400 steps with a 5 ms sleep give the answer at least two seconds to arrive, and the
    // loop ends as soon as the log reports the data.
    for (int i = 0; i < 400 && !Log::Contains("RemoteConfig::Remote data loaded"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.Step(1.0 / 60);
    }
    EXPECT_EQ(rv->GetFreeFillThrowerValue(), 2);
}

}  // namespace
}  // namespace hv
