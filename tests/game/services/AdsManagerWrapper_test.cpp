#include "game/services/AdsManagerWrapper.h"

#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/LocalAdNetwork.h"
#include "game/services/ScriptedAdSdk.h"
#include "game/services/TestAdScreen.h"

namespace hv {
namespace {

// The facade with every kind on a child object, the way the scene holds them.
struct AdsFixture : ::testing::Test {
    // Declared first and so destroyed last. The raw pointers below refer to objects in its scene
    // and own nothing.
    Engine engine{std::make_unique<FakeClock>(), nullptr};
    std::shared_ptr<ScriptedAdSdk> sdk = std::make_shared<ScriptedAdSdk>();
    AdsManagerWrapper* ads = nullptr;
    RewardedInterPanel* panel = nullptr;
    Text* panelMsg = nullptr;

    void SetUp() override {
        Log::Clear();
        Scene& s = engine.scene();
        GameObject* root = s.CreateObject("Ads");
        ads = root->AddComponent<AdsManagerWrapper>();
        ads->sdk = sdk;
        ads->_inter = s.CreateObject("Inter", root)->AddComponent<Interstitial>();
        ads->_cp = s.CreateObject("Cp", root)->AddComponent<Interstitial>();
        ads->_cp->Active = false;
        ads->_rewarded = s.CreateObject("Rewarded", root)->AddComponent<Rewarded>();
        ads->_rewardInter = s.CreateObject("RewardInter", root)->AddComponent<RewardedInterstitial>();
        ads->_banner = s.CreateObject("Banner", root)->AddComponent<BannerAd>();
        ads->_rectBanner = s.CreateObject("Rect", root)->AddComponent<BannerAd>();
        ads->_appOpen = s.CreateObject("AppOpen", root)->AddComponent<AppOpen>();
        GameObject* panelObj = s.CreateObject("RewardPanel", root);
        panel = panelObj->AddComponent<RewardedInterPanel>();
        panelMsg = s.CreateObject("Msg", panelObj)->AddComponent<Text>();
        panel->msg = panelMsg;
        panel->RewardMsg = s.CreateObject("RewardMsg", panelObj)->AddComponent<Text>();
        // Starts hidden, so a test that finds it active knows that the offer opened it.
        panelObj->SetActive(false);
        ads->RewardPanel = panel;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting down: 2.1 seconds is 126 frames
    // even if the product comes out a hair below 126.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Initialise, let the SDK answer and the start-up routine run its spaced loads.
    void Initialise() {
        ads->initialize(true);
        sdk->CompleteInitialization();
        Seconds(1);
        ASSERT_TRUE(ads->InitSucceded);
    }
    std::shared_ptr<ScriptedAdSdk::Ad> Last(AdFormat f) { return sdk->Last(f); }
};

TEST_F(AdsFixture, InitialisationLogsWithThePrefixAndStartsTheActiveKindsInOrder) {
    ads->initialize(true);
    EXPECT_FALSE(ads->InitSucceded);
    // The two adapters cover both wordings of the log: state 0 reads as not ready, state 1 as
    // initialized.
    sdk->CompleteInitialization({{"A", 0}, {"B", 1}});
    Seconds(1);
    EXPECT_TRUE(ads->InitSucceded);
    auto lines = Log::Lines();
    std::vector<std::string> expected = {"TolvekInit Called",
                                         "Adapter: A not ready.",
                                         "Adapter: B is initialized.",
                                         "TolvekInit Success",
                                         "TolvekInter Loading with ID Number0",
                                         "TolvekRewarded Loading with ID Number0",
                                         "TolvekRewardInterStitial Loading ID Number0",
                                         "TolvekOpen Ad Loading ID Number0"};
    // The whole log is compared, which works because SetUp clears it. An extra load, or one out of
    // order, fails here as well as a missing one.
    EXPECT_EQ(lines, expected);
    // The second interstitial slot is not Active: nothing loads it at start.
    ASSERT_EQ(sdk->ads.size(), 4u);
    // Index 3 is the app-open ad, the last of the four to start loading.
    EXPECT_EQ(sdk->ads[3]->request.orientation, ScreenOrientation::Landscape);
}

TEST_F(AdsFixture, RewardedVideoBeforeInitialisationOrWithoutAnAdShowsNothingAndNeverPays) {
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; });
    EXPECT_TRUE(sdk->ads.empty());
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());

    Initialise();
    Last(AdFormat::Rewarded)->Fail();
    Frames(1);
    EXPECT_FALSE(ads->_rewarded->AdLoading);  // one unit id, failed: idle
    // Counted just before the call, so the difference of one is the load that this request starts
    // and not one from start-up.
    std::size_t before = sdk->ads.size();
    ads->ShowRewardedVideo([&] { ++paid; });
    EXPECT_EQ(sdk->ads.size(), before + 1) << "an idle kind starts loading when asked";
    // A request that finds no ad starts a load but does not show that ad later by itself; the
    // player has to ask again.
    EXPECT_EQ(Last(AdFormat::Rewarded)->shows, 0);
    Frames(5);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Log::Contains("TolvekRewarded Show Called"));
}

TEST_F(AdsFixture, FailingUnitIdsAreEachTriedOnceInOrderAndTheNextRequestStartsOver) {
    // Has to be set before initialisation, since the start-up load already takes the first id.
    ads->_inter->AdUnitID = {"u1", "u2", "u3"};
    Initialise();
    for (int i = 0; i < 3; ++i) {
        // Looked up anew in each round: a failure makes the kind request its next id, and that
        // request is a new ad object.
        Last(AdFormat::Interstitial)->Fail();
        Frames(1);
    }
    EXPECT_EQ(sdk->UnitsLoaded(AdFormat::Interstitial), (std::vector<std::string>{"u1", "u2", "u3"}));
    EXPECT_FALSE(ads->_inter->AdLoading);
    // The count is back at 0 after the third failure, which is why the next request goes to u1.
    EXPECT_EQ(ads->_inter->AdCount, 0);
    EXPECT_TRUE(Log::Contains("TolvekInter Loading with ID Number2"));
    EXPECT_TRUE(Log::Contains("TolvekInter Failed to Load"));
    Frames(30);
    EXPECT_EQ(sdk->UnitsLoaded(AdFormat::Interstitial).size(), 3u) << "no retry until something asks";

    ads->ShowInterstitial();
    EXPECT_EQ(sdk->UnitsLoaded(AdFormat::Interstitial), (std::vector<std::string>{"u1", "u2", "u3", "u1"}));
    // The fourth answer fills: the ad is available and shows on the next request.
    Last(AdFormat::Interstitial)->Fill();
    Frames(1);
    EXPECT_TRUE(Log::Contains("TolvekInter Loaded with ID Number0"));
    EXPECT_TRUE(ads->IsInterstitialAvailable());
    ads->ShowInterstitial();
    EXPECT_EQ(Last(AdFormat::Interstitial)->shows, 1);
    EXPECT_TRUE(ads->AdShown);
    // Closing destroys the shown ad and loads the next one from the first id.
    auto shown = Last(AdFormat::Interstitial);
    // Held in a local because Last gives the replacement once the close has been handled.
    shown->Close();
    Frames(1);
    EXPECT_TRUE(shown->destroyed);
    EXPECT_EQ(sdk->UnitsLoaded(AdFormat::Interstitial).back(), "u1");
}

// Every kind loads by one rule: failures walk the unit ids once, in order; any new round
// (asked again after the walk, or after a show and close) starts at the first id.
TEST_F(AdsFixture, EveryKindWalksItsUnitIdsOnceAndStartsEachNewRoundAtTheFirst) {
    // One row for each kind: where to find its ads in the SDK, its slot, and the call by which the
    // game asks for it.
    struct Case {
        const char* name;
        AdFormat format;
        AdSlot* slot;
        std::function<void()> request;
    };
    ads->_appOpen->OnFocus = true;
    const Case cases[] = {
        {"interstitial", AdFormat::Interstitial, ads->_inter.get(), [&] { ads->ShowInterstitial(); }},
        {"rewarded", AdFormat::Rewarded, ads->_rewarded.get(), [&] { ads->ShowRewardedVideo([] {}); }},
        {"rewarded interstitial", AdFormat::RewardedInterstitial, ads->_rewardInter.get(),
         [&] { ads->ShowRewardedInterStitial([] {}); }},
        {"app-open", AdFormat::AppOpen, ads->_appOpen.get(), [&] { ads->ShowAppOpen(); }},
        {"banner", AdFormat::Banner, ads->_rectBanner.get(),
         [&] { ads->ShowRectBanner(AdPosition::Bottom, AdSize::Banner()); }},
    };
    for (const Case& c : cases) c.slot->AdUnitID = {"u1", "u2", "u3"};
    Initialise();
    // Every kind goes through the same two rounds: all three ids fail, then the first fails and
    // the second fills. The SDK keeps the list of units for each format, so the kinds do not
    // disturb each other's counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.format == AdFormat::Banner) c.request();  // banners load when shown
        for (int i = 0; i < 3; ++i) {
            Last(c.format)->Fail();
            Frames(1);
        }
        EXPECT_EQ(sdk->UnitsLoaded(c.format), (std::vector<std::string>{"u1", "u2", "u3"}));
        EXPECT_FALSE(c.slot->AdLoading);
        Frames(30);
        EXPECT_EQ(sdk->UnitsLoaded(c.format).size(), 3u) << "no retry until something asks";
        c.request();
        EXPECT_EQ(sdk->UnitsLoaded(c.format).back(), "u1");
        // The second id fills and is shown; whatever comes next starts at the first id again.
        Last(c.format)->Fail();
        Frames(1);
        auto filled = Last(c.format);
        filled->Fill();
        Frames(1);
        ASSERT_EQ(c.slot->AdView, filled);
        // The slot's count is the index of the id in use, so 1 means that u2 filled.
        EXPECT_EQ(c.slot->AdCount, 1);
        if (c.format != AdFormat::Banner) c.request();  // a banner shows once it has loaded
        EXPECT_EQ(filled->shows, 1);
        if (c.format != AdFormat::AppOpen) {  // the app-open ad loads its next one as it shows
            filled->Close();
            Frames(1);
        }
        // Six requests in all: u1, u2, u3 in the failed round, u1 and u2 in the second, and u1
        // again for the ad that follows the shown one.
        EXPECT_EQ(sdk->UnitsLoaded(c.format).size(), 6u);
        EXPECT_EQ(sdk->UnitsLoaded(c.format).back(), "u1");
        EXPECT_TRUE(c.slot->AdLoading);
    }
}

TEST_F(AdsFixture, RewardedVideoClosedEarlyPaysNothingAndLoadsTheNext) {
    Initialise();
    Last(AdFormat::Rewarded)->Fill();
    Frames(1);
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; });
    auto shown = Last(AdFormat::Rewarded);
    ASSERT_EQ(shown->shows, 1);
    // Closed without EarnReward, as when the player skips the video.
    shown->Close();
    Frames(3);
    EXPECT_EQ(paid, 0);
    EXPECT_NE(Last(AdFormat::Rewarded), shown);
    EXPECT_TRUE(ads->_rewarded->AdLoading);
}

TEST_F(AdsFixture, RewardReportedOnAnotherThreadRunsOnceOnTheMainThreadInTheNextFrame) {
    Initialise();
    Last(AdFormat::Rewarded)->Fill();
    Frames(1);
    const auto mainThread = std::this_thread::get_id();
    int paid = 0;
    std::thread::id paidOn;
    ads->ShowRewardedVideo([&] {
        ++paid;
        paidOn = std::this_thread::get_id();
    });
    auto shown = Last(AdFormat::Rewarded);
    // The lambda copies the shared pointer, so the ad stays alive for the thread whatever the slot
    // does with it.
    std::thread sdkThread([shown] {
        shown->EarnReward();
        shown->Close();
    });
    // Joined before any frame runs, so both reports are already waiting when the main thread
    // looks. The reward must survive a close that arrives in the same frame.
    sdkThread.join();
    EXPECT_EQ(paid, 0) << "the SDK's thread only raises a flag";
    Frames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(paidOn, mainThread);
    // Further frames show that the flag is used up by the first payment.
    Frames(10);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsFixture, RewardReportedInTheBackgroundRunsOnceAfterTheReturn) {
    Initialise();
    Last(AdFormat::Rewarded)->Fill();
    Frames(1);
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; });
    auto shown = Last(AdFormat::Rewarded);
    engine.Pause(true);
    std::thread([shown] { shown->EarnReward(); }).join();
    // Frames stepped while the engine is paused must leave the reward waiting, neither paid nor
    // lost.
    Frames(5);
    EXPECT_EQ(paid, 0);
    engine.Pause(false);
    Frames(1);
    EXPECT_EQ(paid, 1);
    // The close comes only after the payment here, and must not pay a second time.
    std::thread([shown] { shown->Close(); }).join();
    Frames(5);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsFixture, CountdownPanelCountsFiveToOneThenShowsTheRewardedInterstitial) {
    Initialise();
    Last(AdFormat::RewardedInterstitial)->Fill();
    Frames(1);
    int paid = 0;
    ads->ShowRewardedInterStitialHandler([&] { ++paid; }, "Watch for 100 energy", true);
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->RewardMsg->text, "Watch for 100 energy");
    std::vector<std::string> seen;
    // Bounded at 360 frames, one second more than the five-second countdown, so a panel that never
    // closes fails the test instead of hanging it.
    for (int f = 0; f < 6 * 60 && panel->gameObject()->activeSelf(); ++f) {
        // Keeps a text only when it differs from the last one. It is read before the frame is
        // stepped, so the opening text counts too; the empty check must come first, as back()
        // needs an element.
        if (seen.empty() || seen.back() != panelMsg->text) seen.push_back(panelMsg->text);
        Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Ads Starting in 5 sec", "Ads Starting in 4 sec", "Ads Starting in 3 sec",
                                              "Ads Starting in 2 sec", "Ads Starting in 1 sec"}));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // The counter is back at its start, ready for the next offer.
    EXPECT_EQ(panel->i, 5);
    auto shown = Last(AdFormat::RewardedInterstitial);
    EXPECT_EQ(shown->shows, 1);
    EXPECT_TRUE(Log::Contains("TolvekRewardInterStitial Showed"));
    shown->EarnReward();
    Frames(1);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsFixture, NoThanksStopsTheCountdownAndShowsAnInterstitialOnlyWhenAsked) {
    Initialise();
    Last(AdFormat::RewardedInterstitial)->Fill();
    Last(AdFormat::Interstitial)->Fill();
    Frames(1);
    // The round without an ad goes first: the same interstitial serves both rounds, so it must
    // still be unshown and loaded when the second begins.
    for (bool noThanksAd : {false, true}) {
        ads->ShowRewardedInterStitialHandler([] {}, "", noThanksAd);
        // Stops in the middle of the count, with about three seconds left.
        Seconds(2);
        panel->Nothanks();
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EXPECT_EQ(panel->i, 5);
        // Runs well past the moment the countdown would have ended, so a routine that was still
        // alive would show its ad and be caught.
        Seconds(5);
        EXPECT_EQ(Last(AdFormat::RewardedInterstitial)->shows, 0);
        EXPECT_EQ(Last(AdFormat::Interstitial)->shows, noThanksAd ? 1 : 0);
    }
}

TEST_F(AdsFixture, WithoutALoadedRewardedInterstitialTheOfferFallsBackToAnInterstitial) {
    Initialise();
    Last(AdFormat::Interstitial)->Fill();
    // The kind has a single unit id, so this failure leaves it idle and the offer below can start
    // a new load.
    Last(AdFormat::RewardedInterstitial)->Fail();
    Frames(1);
    ads->ShowRewardedInterStitialHandler([] {}, "", true);
    // The fallback skips the countdown: the interstitial is shown within the call itself.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Last(AdFormat::Interstitial)->shows, 1);
    EXPECT_TRUE(ads->_rewardInter->AdLoading) << "a new load was started";
}

TEST_F(AdsFixture, AppOpenShowsOnReturnToTheForegroundWhenAskedTo) {
    ads->_appOpen->OnFocus = true;
    Initialise();
    Last(AdFormat::AppOpen)->Fill();
    Frames(1);
    EXPECT_TRUE(Log::Contains("TolvekOpen Ad Loaded ID Number0"));
    auto loaded = Last(AdFormat::AppOpen);
    engine.Pause(true);
    // No frame is stepped between the return and the checks, so the ad is shown while the pause
    // change itself is handled.
    engine.Pause(false);
    EXPECT_TRUE(Log::Contains("TolvekApp State is Background"));
    EXPECT_TRUE(Log::Contains("TolvekApp State is Foreground"));
    EXPECT_TRUE(Log::Contains("TolvekOpen Ad Showed"));
    EXPECT_EQ(loaded->shows, 1);
    EXPECT_NE(Last(AdFormat::AppOpen), loaded) << "the next one loads at once";
}

TEST_F(AdsFixture, TopBannerIsRequestedOnlyOnceAndHidingDropsIt) {
    ads->ShowBanner(AdPosition::Top, AdSize::Banner());
    // The first banner is still waiting for its answer; the second call must not request another,
    // even with a different position.
    ads->ShowBanner(AdPosition::Bottom, AdSize::Banner());
    EXPECT_EQ(sdk->UnitsLoaded(AdFormat::Banner).size(), 1u);
    Initialise();
    auto banner = Last(AdFormat::Banner);
    banner->Fill();
    Frames(1);
    // No further show call is needed: a banner appears when its load completes.
    EXPECT_EQ(banner->shows, 1);
    ads->HideBanner();
    EXPECT_TRUE(banner->destroyed);
    EXPECT_TRUE(ads->_banner->AdHideCalled);
}

TEST_F(AdsFixture, ASecondFacadeDestroysItselfAndTeardownClearsTheInstance) {
    GameObject* second = engine.scene().CreateObject("Ads2");
    second->AddComponent<AdsManagerWrapper>();
    // The frame gives the second facade the chance to remove itself; the first must remain the
    // instance.
    Frames(1);
    EXPECT_EQ(engine.scene().Find("Ads2"), nullptr);
    EXPECT_EQ(AdsManagerWrapper::Instance, ads);
    engine.scene().Destroy(ads->gameObject());
    Frames(1);
    EXPECT_EQ(AdsManagerWrapper::Instance, nullptr);
}

// The desktop network, end to end: answers come from its own thread once the game's time
// has passed the load delay, and its test advertisement is a scene object the player closes.
struct LocalNetworkFixture : AdsFixture {
    std::shared_ptr<LocalAdNetwork> network;
    double initSeconds = 0;
    double loadSeconds = 0;
    void SetUp() override {
        AdNetworkSettings s;
        s.initSeconds = initSeconds;
        s.loadSeconds = loadSeconds;
        s.failingUnits = {"dead"};
        s.videoSeconds = 2;
        s.interstitialSeconds = 1;
        network = std::make_shared<LocalAdNetwork>(s);
        AdsFixture::SetUp();
        for (Component* k :
             std::vector<Component*>{ads->_inter.get(), ads->_rewarded.get(), ads->_rewardInter.get(),
                                     ads->_appOpen.get(), ads->_banner.get(), ads->_rectBanner.get(), ads->_cp.get()}) {
            if (auto* i = dynamic_cast<Interstitial*>(k)) i->sdk = network;
            if (auto* r = dynamic_cast<Rewarded*>(k)) r->sdk = network;
            if (auto* r = dynamic_cast<RewardedInterstitial*>(k)) r->sdk = network;
            if (auto* a = dynamic_cast<AppOpen*>(k)) a->sdk = network;
            if (auto* b = dynamic_cast<BannerAd*>(k)) b->sdk = network;
        }
        ads->sdk = network;
    }
    void Answer() { Frames(1); }
    void InitialiseLocal() {
        ads->initialize(true);
        for (int i = 0; i < 60; ++i) {
            Answer();
        }
        ASSERT_TRUE(ads->InitSucceded);
    }
    TestAdScreen* Screen() {
        GameObject* o = engine.scene().Find(TestAdScreen::kObjectName);
        return o ? o->GetComponent<TestAdScreen>() : nullptr;
    }
};

TEST_F(LocalNetworkFixture, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    InitialiseLocal();
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    for (bool watch : {false, true}) {
        int paid = 0;
        ads->ShowRewardedVideo([&] { ++paid; });
        TestAdScreen* screen = Screen();
        ASSERT_NE(screen, nullptr);
        // The video lasts 2 seconds: 1.0 leaves one second to go, 2.1 passes the end and earns the
        // reward.
        Seconds(watch ? 2.1 : 1.0);
        EXPECT_EQ(screen->countdown->text, watch ? "Reward earned" : "Reward in 1");
        ASSERT_TRUE(screen->close->gameObject()->activeSelf()) << "a video can be skipped";
        screen->close->Click();
        Frames(1);
        // The old pointer must not be used after the close, so the screen is looked up again.
        EXPECT_EQ(Screen(), nullptr);
        // The screen goes first; the network's report gets one more frame before the payment is
        // counted.
        Answer();
        EXPECT_EQ(paid, watch ? 1 : 0);
        // The close reloaded the slot; let the new ad arrive for the next round.
        Answer();
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    }
}

TEST_F(LocalNetworkFixture, InterstitialCloseButtonAppearsAfterItsCountdownAndFailingUnitsWalkOn) {
    ads->_inter->AdUnitID = {"dead", "live"};
    InitialiseLocal();
    // Index 1: "dead" failed during start-up and "live" filled.
    EXPECT_EQ(ads->_inter->AdCount, 1);
    EXPECT_TRUE(Log::Contains("TolvekInter Loaded with ID Number1"));
    ads->ShowInterstitial();
    TestAdScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    // Unlike the video, an interstitial cannot be closed until its one-second countdown has run
    // out.
    EXPECT_FALSE(screen->close->gameObject()->activeSelf());
    EXPECT_EQ(screen->countdown->text, "Close in 1");
    Seconds(1.1);
    ASSERT_TRUE(screen->close->gameObject()->activeSelf());
    // Marks the log before the click, so that the same messages from start-up are not counted
    // again.
    std::size_t mark = Log::Count();
    screen->close->Click();
    Frames(1);
    for (int i = 0; i < 3; ++i) Answer();  // closed, then the failing unit, then the fill
    EXPECT_EQ(Screen(), nullptr);
    std::size_t next = 0;
    auto after = Log::LinesSince(mark, &next);
    EXPECT_EQ(after,
              (std::vector<std::string>{"TolvekInter Loading with ID Number0", "TolvekInter Loading with ID Number1",
                                        "TolvekInter Loaded with ID Number1"}))
        << "closing starts over from the first unit id";
}

struct SlowLocalNetworkFixture : LocalNetworkFixture {
    SlowLocalNetworkFixture() {
        initSeconds = 0.5;
        loadSeconds = 1;
    }
    // Steps frames until `done` holds and returns the game time of the frame that saw it.
    double StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 200 && !done(); ++frame) Frames(1);
        return engine.time().unscaledTime;
    }
    static std::size_t ThreadCount() {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
        return n;
    }
};

// Game seconds, not the machine's: the network's start and a load each answer at the first
// frame whose game time has passed their delay, however fast the frames are stepped, so a
// replay sees them at that frame. The network's thread starts only when its first answer
// falls due, so a run that ends sooner never has a second thread.
TEST_F(SlowLocalNetworkFixture, AnswersArriveAtTheFrameTheGameClockReachesTheirDelay) {
    const std::size_t threads = ThreadCount();
    const double asked = engine.time().unscaledTime;
    ads->initialize(true);
    Frames(1);
    EXPECT_FALSE(Log::Contains("TolvekInit Success"));
    EXPECT_EQ(ThreadCount(), threads) << "no thread before an answer is due";

    const double started = StepUntil([] { return Log::Contains("TolvekInit Success"); });
    EXPECT_GE(started, asked + 0.5);
    EXPECT_LT(started, asked + 0.5 + 1.5 / 60) << "the first frame past the start-up delay";
    EXPECT_EQ(ThreadCount(), threads + 1) << "the answer came from the network's own thread";
    // The start-up routine asks for the first load in the frame that hears the answer.
    ASSERT_TRUE(Log::Contains("TolvekInter Loading with ID Number0"));

    // AdView is set once the ad has loaded.
    const double loaded = StepUntil([&] { return static_cast<bool>(ads->_inter->AdView); });
    EXPECT_GE(loaded, started + 1.0);
    EXPECT_LT(loaded, started + 1.0 + 1.5 / 60) << "the first frame past the load delay";
    // The kind is updated after the facade, so the answer is acted on in that same frame.
    EXPECT_TRUE(Log::Contains("TolvekInter Loaded with ID Number0"));
}

}  // namespace
}  // namespace hv
