// Scenes are built and torn down many times in one process (tests, the driver's reopen):
// a controller that kept its static instance, or a port it bound, after its scene went
// would be reached by the next scene, or called into freed memory. Every instance and
// every port must be empty once the engine is gone.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/core/Port.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/GameKeys.h"
#include "game/board/MergeManager.h"
#include "game/board/MergePanelScript.h"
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
#include "game/shell/GameManager.h"
#include "game/shell/UIManagerScript.h"
#include "game/throwers/AutomaticItemThrowerManager.h"
#include "game/throwers/CoinItemManager.h"
#include "game/throwers/GemItemManager.h"
#include "game/throwers/ItemThrowerManager.h"

namespace hv::test {
namespace {

using Named = std::vector<std::pair<std::string, bool>>;

// Pairs the expression's own text, used in failure messages, with whether it is set. The explicit
// cast accepts raw pointers as well as handle types that convert to bool only on request.
#define HV_NAMED(x) \
    { #x, static_cast < bool>(x) }

// Every static instance of the game's controllers, and the engine the scene ran on; true
// when set.
Named Instances() {
    // The statics are read at the moment of the call and only a bool is kept for each, so the list
    // can be used after the scene is gone without touching freed objects. It has to be called
    // again for each check. A new controller with a static instance needs its own entry here, or
    // its teardown goes unwatched.
    return {
        HV_NAMED(GameKeys::instance),
        HV_NAMED(MergeManager::Instance),
        HV_NAMED(SimpleItemThrower::instance),
        HV_NAMED(BuyInventoryBox::_instance),
        HV_NAMED(GameManager::instance),
        HV_NAMED(GameCurrencyHandler::instance),
        HV_NAMED(CurrencyHeaderScript::instance),
        HV_NAMED(CurrencyManagerScript::Instance),
        HV_NAMED(EnergyItemManager::instance),
        HV_NAMED(TimeManager::instance),
        HV_NAMED(CurrencyAnimationHandler::instance),
        HV_NAMED(CurrencyAnimations::Instance),
        HV_NAMED(PopUpPanelScript::Instance),
        HV_NAMED(XPItemManager::instance),
        HV_NAMED(CoinItemManager::instance),
        HV_NAMED(GemItemManager::instance),
        HV_NAMED(AutomaticItemThrowerManager::instance),
        HV_NAMED(ItemThrowerManager::instance),
        HV_NAMED(AdsManagerWrapper::Instance),
        HV_NAMED(AppAnalyticsForwarder::Instance),
        HV_NAMED(NotificationManager::_instance),
        HV_NAMED(LocalNotificationService::Instance),
        HV_NAMED(RemoteValues::_instance),
        HV_NAMED(CustomAnaltyics::instance),
        HV_NAMED(UIManagerScript::Instance),
        HV_NAMED(MergePanelScript::Instance),
        {"Engine::Current()", Engine::Current() != nullptr},
    };
}

#undef HV_NAMED

TEST(SceneTeardown, EveryStaticInstanceIsSetWhileTheSceneLivesAndNullAfter) {
    // The second round builds a scene after one has been torn down in the same process. A
    // controller that sets its instance only the first time would pass round 0 and fail round 1.
    for (int round = 0; round < 2; ++round) {
        {
            // The inner braces end the fixture's life before the second loop. Without them the
            // scene would still be alive when the instances are expected to be null.
            GameFixture game;
            game.Start();
            game.Frames(2);
            for (const auto& [name, set] : Instances()) EXPECT_TRUE(set) << name << ", round " << round;
        }
        // The list also holds Engine::Current(), so the engine itself must have withdrawn by now,
        // not just the controllers in its scene.
        for (const auto& [name, set] : Instances()) EXPECT_FALSE(set) << name << " outlived its scene, round " << round;
    }
}

TEST(SceneTeardown, EveryPortIsBoundWhileTheSceneLivesAndNoneAfter) {
    // The ports the shipped scene's controllers answer; the rest wait for controllers to come.
    const std::vector<std::string> expected = {"SoundPlayer",
                                               "CurrencySoundPlayer",
                                               "AnalyticsSink",
                                               "ProductCounter",
                                               "RewardQueueSink",
                                               "BoardInputGate",
                                               "WalletEnergy",
                                               "ThrowerController",
                                               "AutomaticThrowerController",
                                               "CollectibleController[3]",
                                               "CollectibleController[4]",
                                               "CollectibleController[5]",
                                               "CollectibleController[6]",
                                               "LevelProgression",
                                               "MergeAreaState",
                                               "MainViewControl"};
    // The registry is shared by the process. A port left bound by an earlier test would spoil the
    // counts below, so the test stops here instead of blaming this scene for it.
    ASSERT_TRUE(PortRegistry::BoundNames().empty());
    for (int round = 0; round < 2; ++round) {
        {
            GameFixture game;
            game.Start();
            game.Frames(2);
            const std::vector<std::string> bound = PortRegistry::BoundNames();
            // Each name is searched for, so the order in which the controllers bind their ports
            // does not matter.
            for (const std::string& name : expected)
                EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name << " round " << round;
            // With all 16 names found, an equal count rules out both a name listed twice and a
            // port that is not expected. A controller that starts to answer another port therefore
            // needs its name added to the list above.
            EXPECT_EQ(bound.size(), expected.size()) << "each port bound once";
        }
        // Comparing with an empty list, instead of asking empty(), makes a failure print the names
        // still bound.
        EXPECT_EQ(PortRegistry::BoundNames(), std::vector<std::string>{}) << "round " << round;
    }
}

}  // namespace
}  // namespace hv::test
