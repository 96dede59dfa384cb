// Scenes are built and torn down many times in one process (tests, the driver's reopen):
// a controller that kept its static instance after its scene went would be reached by the
// next scene. Every instance must be null once the engine is gone.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/core/Port.h"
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
#include "game/shell/GameManager.h"

namespace hv::test {
namespace {

TEST(SceneTeardown, EveryStaticInstanceIsSetWhileTheSceneLivesAndNullAfter) {
    auto instances = [] {
        return std::vector<const void*>{
            GameKeys::instance,           MergeManager::Instance,       SimpleItemThrower::instance,
            BuyInventoryBox::_instance,   GameManager::instance,        GameCurrencyHandler::instance,
            CurrencyHeaderScript::instance, CurrencyManagerScript::Instance, EnergyItemManager::instance,
            TimeManager::instance,        CurrencyAnimationHandler::instance, CurrencyAnimations::Instance,
            PopUpPanelScript::Instance,   XPItemManager::instance};
    };
    for (int round = 0; round < 2; ++round) {
        {
            GameFixture game;
            game.Start();
            game.Frames(2);
            for (const void* p : instances()) EXPECT_NE(p, nullptr) << "round " << round;
        }
        std::size_t i = 0;
        for (const void* p : instances()) EXPECT_EQ(p, nullptr) << "instance " << i++ << " round " << round;
    }
}

TEST(SceneTeardown, EveryPortIsBoundWhileTheSceneLivesAndNoneAfter) {
    // The ports the shipped scene's controllers answer; the rest wait for controllers to come.
    const std::vector<std::string> expected = {
        "SoundPlayer",        "CurrencySoundPlayer",      "AnalyticsSink",     "ProductCounter",
        "RewardQueueSink",    "BoardInputGate",           "WalletEnergy",      "ThrowerController",
        "AutomaticThrowerController", "CollectibleController[3]", "CollectibleController[4]",
        "CollectibleController[5]",   "CollectibleController[6]", "LevelProgression"};
    ASSERT_TRUE(PortRegistry::BoundNames().empty());
    for (int round = 0; round < 2; ++round) {
        {
            GameFixture game;
            game.Start();
            game.Frames(2);
            const std::vector<std::string> bound = PortRegistry::BoundNames();
            for (const std::string& name : expected)
                EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name << " round " << round;
            EXPECT_EQ(bound.size(), expected.size()) << "each port bound once";
        }
        EXPECT_EQ(PortRegistry::BoundNames(), std::vector<std::string>{}) << "round " << round;
    }
}

}  // namespace
}  // namespace hv::test
