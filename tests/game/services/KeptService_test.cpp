// Services that live across scene loads are built into every scene that needs them, so a
// second scene meets the first one's copies. Its own copies must go, and only they: the
// board and economy controllers of the new scene must be the ones in charge afterwards.
#include "game/services/KeptService.h"

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/GameKeys.h"
#include "game/board/MergeManager.h"
#include "game/board/SimpleItemThrower.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/CurrencyAnimations.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/CurrencyManagerScript.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/TimeManager.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/progression/XPItemManager.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/AppAnalyticsForwarder.h"
#include "game/services/CustomAnaltyics.h"
#include "game/services/LocalNotificationService.h"
#include "game/services/NotificationManager.h"
#include "game/services/RemoteValues.h"
#include "game/services/UnityNotificationManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/ServiceSceneBuilder.h"

namespace hv::test {
namespace {

// Counts live components, inactive ones included. Objects and components already marked for
// destruction are left out, since they may still hang in the tree until a frame removes them.
template <class T>
int CountInScene(Scene& scene) {
    // The same vector is passed for each live root, so the total relies on the call appending to
    // it.
    std::vector<T*> found;
    for (const auto& root : scene.roots())
        if (!root->IsDestroying()) root->GetComponentsInChildren<T>(found, /*includeInactive=*/true);
    return static_cast<int>(std::count_if(found.begin(), found.end(), [](T* t) { return !t->IsDestroying(); }));
}

// Every static instance is set, names a live component of the current scene, and each kept
// service exists once.
void ExpectOneOfEach(Scene& scene, const char* when) {
    SCOPED_TRACE(when);
    // Pointing at the common base lets one table cover unrelated classes. The statics are read
    // when the function is called, so call it after the load has settled.
    const std::pair<const char*, Component*> instances[] = {
        {"GameKeys", GameKeys::instance},
        {"MergeManager", MergeManager::Instance},
        {"SimpleItemThrower", SimpleItemThrower::instance},
        {"BuyInventoryBox", BuyInventoryBox::_instance},
        {"GameManager", GameManager::instance},
        {"GameCurrencyHandler", GameCurrencyHandler::instance},
        {"CurrencyHeaderScript", CurrencyHeaderScript::instance},
        {"CurrencyManagerScript", CurrencyManagerScript::Instance},
        {"EnergyItemManager", EnergyItemManager::instance},
        {"TimeManager", TimeManager::instance},
        {"CurrencyAnimationHandler", CurrencyAnimationHandler::instance},
        {"CurrencyAnimations", CurrencyAnimations::Instance},
        {"PopUpPanelScript", PopUpPanelScript::Instance},
        {"XPItemManager", XPItemManager::instance},
        {"AdsManagerWrapper", AdsManagerWrapper::Instance},
        {"RemoteValues", RemoteValues::_instance},
        {"CustomAnaltyics", CustomAnaltyics::instance},
        {"AppAnalyticsForwarder", AppAnalyticsForwarder::Instance},
        {"LocalNotificationService", LocalNotificationService::Instance},
        {"NotificationManager", NotificationManager::_instance},
    };
    for (const auto& [name, c] : instances) {
        // A failed ASSERT leaves only this helper, not the calling test; a caller that goes on to
        // use an instance has to check it again.
        ASSERT_NE(c, nullptr) << name;
        // The component and its object can be marked for destruction separately, so both are
        // asked.
        EXPECT_FALSE(c->IsDestroying() || c->gameObject()->IsDestroying()) << name;
        // A service kept over a load has to belong to the scene now running, not the one it was
        // built in.
        EXPECT_EQ(c->scene(), &scene) << name;
    }
    EXPECT_EQ(CountInScene<MergeManager>(scene), 1);
    EXPECT_EQ(CountInScene<GameKeys>(scene), 1);
    EXPECT_EQ(CountInScene<AdsManagerWrapper>(scene), 1);
    EXPECT_EQ(CountInScene<Interstitial>(scene), 2) << "the kept facade's two slots, no idle copies";
    EXPECT_EQ(CountInScene<RemoteValues>(scene), 1);
    EXPECT_EQ(CountInScene<CustomAnaltyics>(scene), 1);
    EXPECT_EQ(CountInScene<AppAnalyticsForwarder>(scene), 1);
    EXPECT_EQ(CountInScene<LocalNotificationService>(scene), 1);
    EXPECT_EQ(CountInScene<NotificationManager>(scene), 1);
    EXPECT_EQ(CountInScene<UnityNotificationManager>(scene), 1);
    // Asserted rather than expected because the next line dereferences the panel.
    ASSERT_NE(AdsManagerWrapper::Instance->RewardPanel.get(), nullptr) << "the facade has a countdown panel";
    EXPECT_EQ(AdsManagerWrapper::Instance->RewardPanel->scene(), &scene);
}

struct KeptServiceTest : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's folder; tests
    // within one process share the name and rely on SetUp to empty it.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("hv-kept-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The preference store works in the folder, so the folder is created first and, in
        // TearDown, removed only after the engine is gone.
        engine = std::make_unique<Engine>(std::make_unique<FakeClock>(), std::make_unique<PrefStore>(folder));
        // Both scene builders capture this pointer by value, so the content lives as long as the
        // engine holds them.
        auto content = std::make_shared<GameContent>(LoadFixtureContent());
        engine->RegisterScene("Gameplay", [content](Scene& s) { GameSceneBuilder(content).Build(s); });
        // A loading screen that starts the services before the game scene, as the app's
        // start-up does.
        engine->RegisterScene("SplashScene", [content](Scene& s) {
            GameObject* canvas = s.CreateObject("Canvas");
            BuildServices(s, s.CreateObject("Services"), canvas, *content);
        });
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    // Ninety frames are 1.5 seconds of play: enough for second copies to remove themselves and for
    // the reminders that are scheduled one second after start.
    void Load(const char* name) {
        engine->LoadScene(name);
        for (int i = 0; i < 90; ++i) engine->Step(1.0 / 60);
    }
};

TEST_F(KeptServiceTest, TheGameSceneAfterAStartSceneWithTheServicesKeepsItsControllers) {
    Load("SplashScene");
    // Remembered before the next load, so that the later comparison shows that the first copies
    // stayed and the game scene's own copies went.
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance;
    RemoteValues* remote = RemoteValues::_instance;
    Load("Gameplay");
    ExpectOneOfEach(engine->scene(), "after the start scene");
    EXPECT_EQ(AdsManagerWrapper::Instance, ads) << "the first copy stays";
    EXPECT_EQ(RemoteValues::_instance, remote);
}

TEST_F(KeptServiceTest, TheGameSceneLoadedAgainKeepsItsControllers) {
    Load("Gameplay");
    ExpectOneOfEach(engine->scene(), "first load");
    // By instance id: a new controller may well be built at the freed one's address.
    const std::uint64_t first = MergeManager::Instance->InstanceId();
    Load("Gameplay");
    ExpectOneOfEach(engine->scene(), "second load");
    Load("Gameplay");
    ExpectOneOfEach(engine->scene(), "third load");
    // Needed although the helper checks it too, because a failure in there does not stop this test
    // before the dereference below.
    ASSERT_NE(MergeManager::Instance, nullptr);
    EXPECT_NE(MergeManager::Instance->InstanceId(), first);
    // The reminders of the app's start stay scheduled: a later scene's notification
    // components must not clear them.
    int reminders = static_cast<int>(LocalNotificationService::Instance->schedule().scheduled.size());
    // Four reminders plus the daily one: neither cleared nor doubled by three loads. The earliest
    // is due about 7 seconds after start and the loads play only 3 × 1.5 = 4.5 seconds, so none
    // has been shown and dropped yet.
    EXPECT_EQ(reminders, 5);
}

// The rule itself, on the shapes a designer's scene may have.
TEST_F(KeptServiceTest, ASecondCopyTakesOnlyWhatIsItsOwn) {
    // The start scene supplies the kept services, which makes each service added below a second
    // copy.
    Load("SplashScene");
    Scene& s = engine->scene();
    // The audio source stands for any component that is not a kept service: it must survive on its
    // object while the second RemoteValues goes.
    GameObject* shared = s.CreateObject("SharedWithAController");
    shared->AddComponent<AudioSource>();
    shared->AddComponent<RemoteValues>();
    GameObject* alone = s.CreateObject("Alone");
    alone->AddComponent<RemoteValues>();
    // Neither copy is alone on this object, so removing the first must not take the object, while
    // removing the second must.
    GameObject* twoCopies = s.CreateObject("TwoCopies");
    twoCopies->AddComponent<CustomAnaltyics>();
    twoCopies->AddComponent<AppAnalyticsForwarder>();
    // An object with children is not empty even when its last component goes, so it must stay with
    // its child.
    GameObject* withChild = s.CreateObject("WithAChild");
    s.CreateObject("Child", withChild);
    withChild->AddComponent<RemoteValues>();
    engine->Step(1.0 / 60);
    // Objects are looked up by name again, since the pointers taken above may refer to objects
    // destroyed in that frame.
    EXPECT_NE(s.Find("SharedWithAController"), nullptr);
    EXPECT_NE(s.Find("SharedWithAController")->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(s.Find("SharedWithAController")->GetComponent<RemoteValues>(), nullptr);
    EXPECT_EQ(s.Find("Alone"), nullptr);
    EXPECT_EQ(s.Find("TwoCopies"), nullptr) << "the last copy takes the emptied object along";
    ASSERT_NE(s.Find("WithAChild"), nullptr) << "children it does not own stay";
    EXPECT_NE(s.Find("WithAChild/Child"), nullptr);
    // Three copies were added to the kept one; only the kept one may remain.
    EXPECT_EQ(CountInScene<RemoteValues>(s), 1);
}

}  // namespace
}  // namespace hv::test
