/*
 * Checks how the level manager turns experience into levels: a claim at or above the threshold
 * raises the level, grows the threshold by half, carries over a capped surplus and queues the item
 * rewards, while a claim below it changes nothing. Most tests put the player in a known state with
 * SetProgress, act on the manager, then compare the saved keys, the wallet and the header. The
 * queued items and analytics events recorded by the shared fixture show the side effects.
 */
#include "game/progression/XPItemManager.h"

#include <gtest/gtest.h>

#include "../economy/EconomyTestSupport.h"
#include "game/board/MergeManager.h"
#include "game/progression/LevelRewardPanelOpener.h"
#include "game/shell/UIManagerScript.h"

namespace hv::test {
namespace {

using LevelTest = EconomyTest;

TEST_F(LevelTest, LevelUpRaisesThresholdByHalfAndKeepsPartOfTheSurplus) {
    struct Case {
        int level, threshold, xp;
        int newLevel, newThreshold, newXP;
    };
    // Worked through for 2, 150, 400: the new threshold is 150 + 75 = 225, the surplus is 400 -
    // 150 = 250, and the cap of 225 / 2 = 112 is what stays.
    const Case cases[] = {
        {2, 150, 240, 3, 225, 90},    // surplus 90 kept (below half of 225)
        {2, 150, 400, 3, 225, 112},   // surplus 250 cut to 225 / 2
        {1, 100, 100, 2, 150, 0},     // exactly the threshold
        {3, 225, 337, 4, 337, 112},   // surplus 112 is below 337 / 2 = 168
        {4, 337, 1000, 5, 505, 252},  // integer halves all the way
    };
    GameFixture game;
    game.Start();
    for (const Case& c : cases) {
        SetProgress(c.level, c.threshold, c.xp);
        XPItemManager::instance->ClaimXPReward();
        EXPECT_EQ(Keys().GetLevelNumber(), c.newLevel) << c.xp;
        EXPECT_EQ(Keys().GetTotalXP(), c.newThreshold) << c.xp;
        EXPECT_EQ(Wallet().XP, c.newXP) << c.xp;
        EXPECT_EQ(Keys().GetXP(), c.newXP) << c.xp;
        // The kept surplus is always below the new threshold: one level-up at a time.
        EXPECT_LT(Wallet().XP, Keys().GetTotalXP());
        // The event list grows over the cases, so only its last entry belongs to this claim. It
        // carries the level reached, not the one left.
        EXPECT_EQ(events.back(), "exp_reward_claim_level_" + std::to_string(c.newLevel));
        EXPECT_EQ(HeaderText(Header().EXPLevelText), std::to_string(c.newLevel));
    }
}

TEST_F(LevelTest, ThresholdsFromTheStartValue) {
    int t = 100;
    std::vector<int> seen;
    // The value is pushed before it is stepped, so the start value 100 comes first. Odd thresholds
    // round down: 225 gives 337, not 337.5, and the loss carries on into the later steps.
    for (int i = 0; i < 10; ++i, t = XPItemManager::NextThreshold(t)) seen.push_back(t);
    EXPECT_EQ(seen, (std::vector<int>{100, 150, 225, 337, 505, 757, 1135, 1702, 2553, 3829}));
}

TEST_F(LevelTest, ItemRewardsGoIntoGridZerosQueueOneAtATimeAndCurrenciesAreLeftToThePanel) {
    GameFixture game([](GameContent& c) {
        RewardData item;
        item.ProductRequiredCheck = true;
        item.RewardAmount = 3;
        item.productIDsData = ProductRef{0, 0, -1, 0};
        // Entry 0 holds the rewards for completing level 1, so the claim at level 1 below picks
        // this item up.
        c.levelRewards.eXPRewardData.at(0).rewardData.push_back(item);
    });
    game.Start();
    game.Frames(7);
    SetProgress(1, 100, 120);
    UIManagerScript::Instance->GridID = 1;  // the side board is open; rewards still go to grid 0
    XPItemManager::instance->ClaimXPReward();
    // A RewardAmount of 3 becomes three separate queue entries, not one entry with a count.
    ASSERT_EQ(queued.size(), 3u);
    for (const QueuedItem& q : queued) {
        EXPECT_EQ(q.grid, 0);
        EXPECT_EQ(q.item, (ProductRef{0, 0, -1, 0}));
    }
    EXPECT_EQ(Wallet().Coins, 0);  // level 1's 30 coins fly with the panel's animation
    EXPECT_EQ(Keys().GetLevelNumber(), 2);
}

TEST_F(LevelTest, LevelUpBelowTheThresholdIsRefused) {
    GameFixture game;
    game.Start();
    // 90 is short of 150, so level, threshold and experience must all stay as set and no event may
    // be sent.
    SetProgress(2, 150, 90);
    XPItemManager::instance->ClaimXPReward();
    EXPECT_EQ(Keys().GetLevelNumber(), 2);
    EXPECT_EQ(Keys().GetTotalXP(), 150);
    EXPECT_EQ(Wallet().XP, 90);
    EXPECT_TRUE(events.empty());
}

TEST_F(LevelTest, PastTheEndOfTheRewardTableTheLevelStillRises) {
    GameFixture game;
    game.Start();
    const int last = static_cast<int>(game.content().levelRewards.eXPRewardData.size());
    // Level n reads entry n - 1, so level last + 1 asks for entry last, one past the end.
    SetProgress(last + 1, 200, 200);
    XPItemManager::instance->ClaimXPReward();
    EXPECT_EQ(Keys().GetLevelNumber(), last + 2);
    EXPECT_TRUE(queued.empty());
}

TEST_F(LevelTest, AddingXPShowsTheLevelCompleteEffectExactlyWhileAtTheThreshold) {
    GameFixture game;
    game.Start();
    SetProgress(1, 100, 30);
    // 30 - 50 would be -20; the total stops at 0.
    XPItemManager::instance->IncreaseXP(-50);
    EXPECT_EQ(Wallet().XP, 0);
    EXPECT_FALSE(Header().XPLevelCompleteEffect->activeSelf());
    XPItemManager::instance->IncreaseXP(100);
    EXPECT_TRUE(Header().XPLevelCompleteEffect->activeSelf());
    EXPECT_EQ(HeaderText(Header().EXPPointText), "100");
    // 100 - 1 = 99 falls below the threshold again, so the effect has to go off and not just stay
    // lit once reached.
    XPItemManager::instance->IncreaseXP(-1);
    EXPECT_FALSE(Header().XPLevelCompleteEffect->activeSelf());
}

TEST_F(LevelTest, LevelRewardPanelOpensThroughThePopUpHolder) {
    GameFixture game;
    Engine& e = game.Start();
    auto haptics = std::make_unique<RecordingHaptics>();
    // Taken before the move, because the unique_ptr is empty afterwards and the recorder must
    // still be readable.
    RecordingHaptics* record = haptics.get();
    e.SetHaptics(std::move(haptics));
    struct Panel : LevelRewardPanelOpener {
        int opened = 0;
        void PanelOpen() override { ++opened; }
    } panel;
    auto bound = Port<LevelRewardPanelOpener>::Bind(panel);
    const int& opened = panel.opened;
    game.Frames(1);  // the holder registers when it first starts
    XPItemManager::instance->EXPPanelOpen();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(record->calls, (std::vector<std::string>{"medium"}));
}

}  // namespace
}  // namespace hv::test
