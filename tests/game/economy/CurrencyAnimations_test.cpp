#include "game/economy/CurrencyAnimations.h"

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "engine/ui/Image.h"
#include "game/board/BoardQueries.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/PayoutEndListener.h"

namespace hv::test {
namespace {

using PayoutTest = EconomyTest;

CurrencyAnimations& Payout() { return *CurrencyAnimations::Instance; }

// Frames (from the call) at which a value first changed.
// A panel that closes up when a payout ends, counting how often it was told.
struct PayoutEnds : PayoutEndListener {
    int count = 0;
    void PayoutEnded() override { ++count; }
};

struct Watch {
    std::function<int()> read;
    int last;
    int changedAt = -1;
};

TEST_F(PayoutTest, TaskPayoutCreditsInStepWithItsBurstsThenTheXPBonusBurst) {
    GameFixture game;
    game.Start();
    game.Frames(7);
    PayoutEnds task;
    auto bound = Port<PayoutEndListener>::Bind(task, PayoutEndListener::TaskComplete);
    const int& backdropEnds = task.count;
    Payout()._CurrencyAnimationzzz({{true, RewardName::Crowns, 50, "coin"}, {true, RewardName::Gems, 5, "gem"}}, false,
                                   true, nullptr);
    EXPECT_TRUE(Payout().BlackPanel->activeSelf());
    EXPECT_EQ(Payout().flightsInProgress(), 5);  // the first burst starts at once
    Watch coins{[] { return Wallet().Coins; }, 0}, gems{[] { return Wallet().Gems; }, 0};
    std::string coinTextAtCredit;
    for (int f = 1; f <= 100; ++f) {
        game.Frames(1);
        for (Watch* w : {&coins, &gems})
            if (w->changedAt < 0 && w->read() != w->last) w->changedAt = f;
        if (coins.changedAt == f) coinTextAtCredit = HeaderText(Header().CoinText);
    }
    EXPECT_EQ(coins.changedAt, 45);  // 0.75 s
    EXPECT_EQ(gems.changedAt, 87);   // 0.7 s later
    EXPECT_EQ(Wallet().Coins, 50);
    EXPECT_EQ(Wallet().Gems, 5);
    EXPECT_EQ(coinTextAtCredit, "50");
    EXPECT_EQ(Count("gemsCollected"), 2);
    // Five XP pictures of 2 XP each end a task completion.
    EXPECT_EQ(Wallet().XP, 0);
    game.Frames(90);
    EXPECT_EQ(Wallet().XP, 10);
    EXPECT_EQ(HeaderText(Header().EXPPointText), "10");
    EXPECT_TRUE(Payout().BlackPanel->activeSelf());
    game.Frames(120);
    EXPECT_FALSE(Payout().BlackPanel->activeSelf());
    EXPECT_EQ(backdropEnds, 1);
    EXPECT_EQ(Payout().flightsInProgress(), 0);
    EXPECT_EQ(Wallet().Coins, 50);  // nothing is credited twice
    // Currency sounds by position: coins 2, gems 3, the XP bonus 0.
    EXPECT_EQ(currencySounds, (std::vector<int>{2, 3, 0}));
}

TEST_F(PayoutTest, EntryOfKindNoneFliesOnePictureAndCreditsNothing) {
    GameFixture game;
    game.Start();
    game.Frames(7);
    // Each listener sees the others already told: they are asked in key order.
    std::vector<std::string> order;
    struct Ordered : PayoutEnds {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void PayoutEnded() override {
            PayoutEnds::PayoutEnded();
            order->push_back(name);
        }
    } level, task, side;
    level.order = task.order = side.order = &order;
    level.name = "level", task.name = "task", side.name = "side";
    auto boundSide = Port<PayoutEndListener>::Bind(side, PayoutEndListener::SideTaskComplete);
    auto boundLevel = Port<PayoutEndListener>::Bind(level, PayoutEndListener::LevelPanel);
    auto boundTask = Port<PayoutEndListener>::Bind(task, PayoutEndListener::TaskComplete);
    const int &levelEnds = level.count, &taskEnds = task.count, &sideEnds = side.count;
    // An item reward of a level: marked for credit, but of kind None.
    Payout()._CurrencyAnimationzzz({{true, RewardName::None, 0, "rusty_bolt"}}, true, false, nullptr);
    EXPECT_EQ(Payout().flightsInProgress(), 1);
    game.Frames(4 * 60);
    EXPECT_EQ(Wallet().Coins, 0);
    EXPECT_EQ(Wallet().Gems, 0);
    EXPECT_EQ(Wallet().XP, 0);
    EXPECT_EQ(Wallet().Energy, (std::vector<int>{100, 100}));
    // Without the backdrop shown, the backdrop routine still ends the payout.
    EXPECT_FALSE(Payout().BlackPanel->activeSelf());
    EXPECT_EQ(levelEnds, 1);
    EXPECT_EQ(taskEnds, 1);
    EXPECT_EQ(sideEnds, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"level", "task", "side"}));
    EXPECT_EQ(currencySounds, (std::vector<int>{4}));
}

TEST_F(PayoutTest, AnEXPRewardAlsoEarnsItsPicturesOnArrival) {
    GameFixture game;
    game.Start();
    Payout()._CurrencyAnimationzzz({{true, RewardName::EXP, 20, "star"}}, false, false, nullptr);
    game.Frames(3 * 60);
    EXPECT_EQ(Wallet().XP, 30);  // 20 credited, and 2 for each of the 5 pictures at the XP counter
}

TEST_F(PayoutTest, ASecondPayoutDoesNotChangeWhatTheFirstCredits) {
    GameFixture game;
    game.Start();
    Payout()._CurrencyAnimationzzz({{true, RewardName::Crowns, 50, "coin"}, {true, RewardName::Crowns, 7, "coin"}},
                                   false, false, nullptr);
    game.Frames(10);
    Payout()._CurrencyAnimationzzz({{true, RewardName::Gems, 3, "gem"}}, false, false, nullptr);
    game.Frames(4 * 60);
    EXPECT_EQ(Wallet().Coins, 57);
    EXPECT_EQ(Wallet().Gems, 3);
    EXPECT_EQ(Payout().pendingCredits(), 0);
}

TEST_F(PayoutTest, PoolIsUsedInTurnAndRetakenPicturesJumpToTheirNewFlight) {
    GameFixture game;
    game.Start();
    const int pool = static_cast<int>(Payout().CurrImgStore.size());
    ASSERT_EQ(pool, Payout().TotalImageStore);
    for (int i = 0; i < pool + 3; ++i) {
        GameObject* pic = Payout().GetCurrImage();
        EXPECT_EQ(pic, Payout().CurrImgStore[static_cast<std::size_t>(i % pool)].get());
        EXPECT_EQ(pic->transform().position(), Payout().transform().position());
    }
    // Bursts enough to need every picture twice: the late ones take pictures still in
    // flight, and everything still ends hidden.
    for (int i = 0; i < pool / 5 + 2; ++i) Payout().CurrencyItemAnimation(2, "coin", false, nullptr);
    EXPECT_EQ(Payout().flightsInProgress(), pool);
    game.Frames(3 * 60);
    EXPECT_EQ(Payout().flightsInProgress(), 0);
}

TEST_F(PayoutTest, SellAndPurchaseFlightsEndHiddenAndPunchTheirTarget) {
    GameFixture game;
    game.Start();
    GameObject* gemCounter = Payout().FinalPos[3].get();
    Payout()._CurrencyItemAnimationOnSell(3, "ignored", Header().gameObject());
    EXPECT_EQ(Payout().flightsInProgress(), 5);
    EXPECT_EQ(Payout().CurrImgStore[0]->GetComponent<Image>()->sprite, Payout().GemImg);
    game.Frames(2 * 60);
    EXPECT_EQ(Payout().flightsInProgress(), 0);
    EXPECT_FLOAT_EQ(gemCounter->transform().localScale().x, 1.0f);  // back at rest after the punch

    GameObject* button = Header().XPButton.get();
    Payout()._CurrencyItemAnimationOnPurchase(2, "coin", button);
    EXPECT_EQ(Payout().CurrImgStore[5]->transform().position(), Payout().FinalPos[2]->transform().position());
    game.Frames(2 * 60);
    EXPECT_EQ(Payout().flightsInProgress(), 0);
    EXPECT_NEAR(button->transform().localScale().x, 1.1f, 1e-4);
    EXPECT_EQ(currencySounds, (std::vector<int>{3, 2}));
}

TEST_F(PayoutTest, CollectFlightTakesTheNextPictureAndRefreshesTheHeaderOnArrival) {
    GameFixture game;
    game.Start();
    game.Frames(7);
    auto* handler = CurrencyAnimationHandler::instance;
    ASSERT_EQ(handler->Images.size(), 10u);
    MergeInfo* item = nullptr;
    for (int set = 0; set < 5 && !item; ++set)
        for (int cell = 0; cell < 9 && !item; ++cell)
            if (ItemSlotInfo* c = CellAt(0, set, cell); c && c->MergeItemStore) item = c->MergeItemStore.get();
    ASSERT_NE(item, nullptr);
    const ItemsCategory kept = item->merge.itemcategory;

    item->merge.itemcategory = ItemsCategory::SimpleMergeItem;
    handler->Animation(item);  // not a currency: nothing flies
    EXPECT_EQ(handler->count, 0);

    item->merge.itemcategory = ItemsCategory::Crown;
    Wallet().AddToCoins(12);
    handler->Animation(item);
    handler->Animation(item);  // a second tap while the first flies
    EXPECT_EQ(handler->count, 2);
    EXPECT_EQ(handler->flightsInProgress(), 2);
    EXPECT_EQ(handler->Images[0]->parent(), Header().CoinAnimationParent.get());
    EXPECT_EQ(HeaderText(Header().CoinText), "0");  // the number changes when a picture lands
    game.Frames(32);
    EXPECT_EQ(handler->flightsInProgress(), 0);
    EXPECT_EQ(HeaderText(Header().CoinText), "12");
    item->merge.itemcategory = kept;
}

}  // namespace
}  // namespace hv::test
