#include "game/services/CustomAnaltyics.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AppAnalyticsForwarder.h"
#include "game/services/EventLogFile.h"
#include "game/services/RecordingAnalytics.h"

namespace hv {
namespace {

// Writes to the same journal as the other services, so comparing the journal checks the order
// across services as well as the content. The journal is not owned here.
class RecordingSocial final : public SocialSdk {
public:
    RecordingSocial(std::vector<std::string>* j, bool answersAtOnce) : SocialSdk(nullptr, answersAtOnce), journal(j) {}
    void LogAppEvent(const std::string& name) override { journal->push_back("social|" + name); }
    std::vector<std::string>* journal;
};

struct AnalyticsFixture : ::testing::Test {
    Engine engine{std::make_unique<FakeClock>(), nullptr};
    std::vector<std::string> journal;
    // One object fills three roles: progress analytics, attribution and the forwarder's service.
    // The journal prefixes tell them apart: `design` or `progression`, `attribution`, and `app`.
    std::shared_ptr<RecordingAnalytics> services = std::make_shared<RecordingAnalytics>(&journal);
    std::shared_ptr<RecordingSocial> social;
    // Both components belong to scene objects, so these are plain observers; they are null until
    // Build has run.
    CustomAnaltyics* facade = nullptr;
    AppAnalyticsForwarder* forwarder = nullptr;

    // The log is shared by the whole process; without this, a message from an earlier test could
    // satisfy a Log::Contains check.
    void SetUp() override { Log::Clear(); }
    // The forwarder is ready when `appReady`; the social SDK answers its start-up at once
    // when `socialUp`, else it stays uninitialised.
    void Build(bool socialUp, bool appReady) {
        social = std::make_shared<RecordingSocial>(&journal, socialUp);
        // Built the way the scene builder does: call-ins wait until the wiring is done.
        engine.scene().BeginBuild();
        GameObject* obj = engine.scene().CreateObject("Analytics");
        facade = obj->AddComponent<CustomAnaltyics>();
        facade->social = social;
        facade->progressAnalytics = services;
        facade->attribution = services;
        GameObject* fwd = engine.scene().CreateObject("AppAnalytics");
        forwarder = fwd->AddComponent<AppAnalyticsForwarder>();
        forwarder->service = services;
        engine.scene().EndBuild();
        Frames(1);
        if (appReady) {
            // The dependency check answers from a second thread. Joining it at once means the
            // answer has been given before the next frame, in which the forwarder can act on it on
            // the engine's thread.
            std::thread([this] { services->pendingCheck(true, "Available"); }).join();
            Frames(1);
        }
        // Start-up may have written entries too; the tests compare the whole journal, so it must
        // begin empty.
        journal.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
};

TEST_F(AnalyticsFixture, EachDispatchFormReachesTheFourServicesInItsFixedShape) {
    Build(true, true);
    struct Case {
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    // A plain event passes its name as the `af_product_` value for attribution. With a number,
    // `bonus` and 7 become `bonus_7` for social and app, stay apart for design, and give
    // attribution the parameter `bonus=7`. The two level calls send a `progression` entry in place
    // of the `design` one.
    const Case cases[] = {
        {[&] { facade->CustomEvent(AnalyticsEvents::First_Open); },
         {"social|First_Open", "design|First_Open", "attribution|First_Open|af_product_=First_Open", "app|First_Open"}},
        {[&] { facade->CustomEvent("bonus", 7); },
         {"social|bonus_7", "design|bonus|7", "attribution|bonus|bonus=7", "app|bonus_7"}},
        {[&] { facade->GameStartAnaltyics(3); },
         {"social|T_S_3", "progression|start|T_S_3", "attribution|level_start|af_level=3", "app|T_S_3"}},
        {[&] { facade->LevelCompleteAnaltyics(12); },
         {"social|L_12_C", "progression|complete|L_12_C", "attribution|level_complete|af_level=12", "app|L_12_C"}},
        {[&] { facade->CustomEvent(AnalyticsEvents::ExpRewardClaimLevel(4)); },
         {"social|exp_reward_claim_level_4", "design|exp_reward_claim_level_4",
          "attribution|exp_reward_claim_level_4|af_product_=exp_reward_claim_level_4", "app|exp_reward_claim_level_4"}},
        {[&] { facade->CustomEvent(AnalyticsEvents::StorageCellBought(2)); },
         {"social|I_C_U_2", "design|I_C_U_2", "attribution|I_C_U_2|af_product_=I_C_U_2", "app|I_C_U_2"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        c.send();
        // Comparing whole vectors fails on an extra, missing or reordered entry, not just on a
        // wrong one.
        EXPECT_EQ(journal, c.expected);
    }
    EXPECT_TRUE(Log::Contains("<color=red>L_12_C</color>"));
    EXPECT_TRUE(services->collecting);
}

TEST_F(AnalyticsFixture, TheSocialEventIsSkippedWhileTheSdkIsNotInitialised) {
    Build(false, true);
    facade->CustomEvent("watchad_energy_");
    facade->GameStartAnaltyics(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"design|watchad_energy_",
                                                 "attribution|watchad_energy_|af_product_=watchad_energy_",
                                                 "app|watchad_energy_", "progression|start|T_S_1",
                                                 "attribution|level_start|af_level=1", "app|T_S_1"}));
    // The SDK comes up late: activation is reported then, and app events flow from there.
    social->CompleteInit(true);
    // The late answer reaches the facade during a frame, so activation can be checked only after
    // stepping one.
    Frames(1);
    EXPECT_EQ(social->activations, 1);
    EXPECT_TRUE(social->advertiserTracking);
    EXPECT_TRUE(social->autoLogAppEvents);
    journal.clear();
    facade->CustomEvent("buy_energy_");
    EXPECT_EQ(journal.front(), "social|buy_energy_");
}

// With `appReady` false the dependency check is still unanswered when the event is sent, so no
// `app|` entry may appear.
TEST_F(AnalyticsFixture, EventsBeforeTheAppAnalyticsServiceIsReadyGoOnlyToTheOtherThree) {
    Build(true, false);
    facade->CustomEvent("free_energy_");
    EXPECT_EQ(journal, (std::vector<std::string>{"social|free_energy_", "design|free_energy_",
                                                 "attribution|free_energy_|af_product_=free_energy_"}));
    // A negative answer must leave the forwarder not ready and put the status text in the log.
    services->pendingCheck(false, "Missing");
    Frames(1);
    EXPECT_FALSE(forwarder->ready);
    EXPECT_TRUE(Log::Contains("Could not resolve all app analytics dependencies: Missing"));
}

TEST_F(AnalyticsFixture, OneFacadeLivesOnAndStartsTheProgressAnalyticsService) {
    Build(true, true);
    EXPECT_EQ(CustomAnaltyics::instance, facade);
    EXPECT_EQ(services->initializations, 1);
    EXPECT_EQ(social->activations, 1);
    // The duplicate has no services wired. It must remove itself, along with its otherwise empty
    // object, and leave the static instance pointing at the first facade.
    engine.scene().CreateObject("Second")->AddComponent<CustomAnaltyics>();
    Frames(1);
    EXPECT_EQ(engine.scene().Find("Second"), nullptr);
    EXPECT_EQ(CustomAnaltyics::instance, facade);
    engine.scene().Destroy(facade->gameObject());
    engine.scene().Destroy(forwarder->gameObject());
    Frames(1);
    // A static pointer outlives the engine, so it has to be cleared on destruction or the next
    // test would start with a dangling one.
    EXPECT_EQ(CustomAnaltyics::instance, nullptr);
    EXPECT_EQ(AppAnalyticsForwarder::Instance, nullptr);
}

TEST(EventLogFile, WritesJsonLinesAndRotatesAtItsCap) {
    // The engine is not handed to the log file, yet its fake clock supplies the time that is
    // checked below; the zero offset gives `+00:00`.
    Engine engine{std::make_unique<FakeClock>(1'800'000'000'000, 0), nullptr};
    auto dir = std::filesystem::temp_directory_path() / "hv-eventlog-test";
    // A run stopped by a failed assertion skips the clean-up at the end, and leftover rotated
    // files would upset the existence checks.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto path = dir / "analytics-game.jsonl";
    // A cap of 400 bytes per file, with two older files kept beside the live one.
    EventLogFile file(path, 400, 2);
    for (int i = 0; i < 20; ++i) file.Append("game", "design", {{"eventId", "e" + std::to_string(i)}});
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    auto line = nlohmann::json::parse(first);
    EXPECT_EQ(line["time"], "2027-01-15T08:00:00+00:00");
    EXPECT_EQ(line["service"], "game");
    EXPECT_EQ(line["name"], "design");
    EXPECT_TRUE(line["parameters"]["eventId"].is_string());
    std::uintmax_t total = 0;
    for (const char* name : {"analytics-game.jsonl", "analytics-game.jsonl.1", "analytics-game.jsonl.2"}) {
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_LE(std::filesystem::file_size(dir / name), 400u);
        total += std::filesystem::file_size(dir / name);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics-game.jsonl.3"));
    // Three files of at most 400 bytes hold at most 1200. A line with the four fields checked
    // above takes more than 80 bytes, so twenty of them would need over 1600.
    EXPECT_LT(total, 20u * 80u) << "the oldest events were dropped";
    // The newest event is the last line of the live file.
    std::string last, l;
    std::ifstream again(path);
    while (std::getline(again, l)) last = l;
    EXPECT_EQ(nlohmann::json::parse(last)["parameters"]["eventId"], "e19");
    std::filesystem::remove_all(dir);
}

// A line is the library's compact text of {"time", "service", "name", "parameters"} byte
// for byte, whatever the texts hold: quotes, controls, UTF-8 and bytes that are not.
TEST(EventLogFile, EachLineIsTheLibrarysTextOfTheEvent) {
    Engine engine{std::make_unique<FakeClock>(1'800'000'000'000, 3600), nullptr};
    auto dir = std::filesystem::temp_directory_path() / "hv-eventlog-text-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "analytics-game.jsonl";
    using nlohmann::ordered_json;
    struct Case {
        std::string service, name;
        ordered_json parameters;
    };
    const std::vector<Case> cases = {
        {"social", "activate_app", ordered_json::object()},
        {"game", "design", {{"eventId", "e1"}, {"value", 2.5}, {"nested", {{"list", {1, 2}}}}}},
        {"game", "no parameters", nullptr},
        {"game", "a list", ordered_json::array()},
        {"game", "odd parameters", {{"text", "caf\xc3\xa9 \x01 \xff \"q\""}}},
        {"game", "say \"hi\"", {{"text", "caf\xc3\xa9 \x01"}}},
        {"back\\slash", "tab\there", ordered_json::object()},
        {"game", "caf\xc3\xa9", ordered_json::object()},
        {"game", "bad \xff byte", ordered_json::object()},
        {"", "", ordered_json::object()},
    };
    std::string expected;
    {
        EventLogFile file(path, 1 << 20, 1);
        for (const Case& c : cases) {
            file.Append(c.service, c.name, c.parameters);
            ordered_json line;
            line["time"] = "2027-01-15T09:00:00+01:00";
            line["service"] = c.service;
            line["name"] = c.name;
            line["parameters"] = c.parameters.is_null() ? ordered_json::object() : c.parameters;
            expected += line.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
        }
    }
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expected);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hv
