// The four collectible kinds share their rules; one table covers coins, gems, XP and energy.
#include "game/throwers/CoinItemManager.h"

#include <gtest/gtest.h>

#include "ThrowerTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/SetOfItemManager.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/shell/UIManagerScript.h"

namespace hv::test {
namespace {

// One row of the shared table. The last three members are functions, so each check reads the live
// balance, amounts or header text at the moment it is called instead of a value stored when the
// table was built.
struct Kind {
    const char* name;
    int type;  // item type in family 2, line 1
    std::function<int()> balance;
    std::function<const std::vector<int>&(const GameContent&)> table;
    std::function<Text*()> counter;
};

// The lambdas for the amounts spell out their reference return type. Without it they would return
// a copy, and the reference handed on by std::function would point at a destroyed temporary.
std::vector<Kind> Kinds() {
    return {
        {"XP", 0, [] { return GameCurrencyHandler::instance->XP; },
         [](const GameContent& c) -> const std::vector<int>& {
             return c.amounts.XPItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
         },
         [] { return CurrencyHeaderScript::instance->EXPPointText.get(); }},
        {"gems", 1, [] { return GameCurrencyHandler::instance->Gems; },
         [](const GameContent& c) -> const std::vector<int>& {
             return c.amounts.GemItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
         },
         [] { return CurrencyHeaderScript::instance->GemText.get(); }},
        {"coins", 2, [] { return GameCurrencyHandler::instance->Coins; },
         [](const GameContent& c) -> const std::vector<int>& {
             return c.amounts.CoinItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
         },
         [] { return CurrencyHeaderScript::instance->CoinText.get(); }},
        {"energy", 3, [] { return GameCurrencyHandler::instance->EnergyOf(0); },
         [](const GameContent& c) -> const std::vector<int>& {
             // Energy keeps its amounts one level higher than the other three kinds, with no
             // scriptable in between.
             return c.amounts.EnergyItemManager.AmountIncreaseFactor;
         },
         [] { return CurrencyHeaderScript::instance->EnergyText.get(); }},
    };
}

using Collectibles = ThrowerPlay;

TEST_F(Collectibles, TheSecondTapPaysTheLevelsAmountAndTheHeaderFollowsWhenThePictureArrives) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        for (int level : {0, 2}) {
            MergeInfo* item = Place(2, 1, k.type, level);
            ASSERT_NE(item, nullptr);
            // Kept apart from the item, so the cell can still be checked once the item is in the
            // pool.
            ItemSlotInfo* cell = item->Slot.get();
            const int before = k.balance();
            const std::string shownBefore = k.counter()->text;
            Tap(item);  // selects
            EXPECT_EQ(k.balance(), before);
            EXPECT_FALSE(cell->slotInfo.Empty);
            // Press and release are queued by hand with one frame each, so the checks below run
            // while the picture is still in flight.
            game.engine().input().Queue({PointerPhase::Down, item->transform().position().xy()});
            game.Frames(1);
            game.engine().input().Queue({PointerPhase::Up, item->transform().position().xy()});
            game.Frames(1);
            // The table is indexed by merge level: level 0 pays the first entry, level 2 the
            // third.
            const int amount = k.table(game.content())[static_cast<std::size_t>(level)];
            EXPECT_EQ(k.balance(), before + amount);
            EXPECT_TRUE(cell->slotInfo.Empty);
            EXPECT_TRUE(MergeManager::Instance->inPool(item));
            EXPECT_EQ(CurrencyAnimationHandler::instance->flightsInProgress(), 1);
            // The balance has already grown here, but the header still shows the old text.
            EXPECT_EQ(k.counter()->text, shownBefore);
            // 35 frames are about 0.58 s, enough for the picture to arrive and the counter to
            // catch up.
            game.Frames(35);
            EXPECT_EQ(CurrencyAnimationHandler::instance->flightsInProgress(), 0);
            EXPECT_EQ(k.counter()->text, std::to_string(k.balance()));
        }
    }
}

TEST_F(Collectibles, EqualItemsMergeUpTheirChainAndTheTopRefuses) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        MergeInfo* a = Place(2, 1, k.type, 1);
        MergeInfo* b = Place(2, 1, k.type, 1);
        ASSERT_TRUE(a && b);
        // The dragged item goes to the pool, and the one it is dropped on stays and rises from
        // level 1 to 2.
        Drag(a, b);
        EXPECT_TRUE(MergeManager::Instance->inPool(a));
        EXPECT_EQ(b->merge.MergeLevelIndex, 2);
        EXPECT_NEAR(b->transform().localScale().x, 0.5f, 1e-3f);
        MergeInfo* c = Place(2, 1, k.type, 4);
        MergeInfo* d = Place(2, 1, k.type, 4);
        ASSERT_TRUE(c && d);
        Drag(c, d);  // level 4 is the top of each chain of five
        EXPECT_FALSE(MergeManager::Instance->inPool(c));
        EXPECT_EQ(d->merge.MergeLevelIndex, 4);
        // Clears the survivors so that the next kind finds room; otherwise three items a round,
        // twelve in all, would pile up. The merge has already pooled the fourth, `a`.
        for (MergeInfo* v : {b, c, d}) MergeManager::Instance->DisableThisItem(v, v->Slot.get());
    }
}

TEST_F(Collectibles, EnergyGoesToTheOpenBoardAndMayPassAHundred) {
    // The side-task board opens over the main one.
    MergeManager* mm = MergeManager::Instance;
    UIManagerScript::Instance->MergeAreaOpen(1);
    game.Frames(90);
    ASSERT_EQ(UIManagerScript::Instance->GridID, 1);
    // Starting at exactly 100 means a cap at that value would swallow the payment and fail the
    // check below.
    SetEnergy(100, 1);
    const int mainEnergy = Energy(0);
    // The last argument places the item on board 1, the open one; the 3 before it is the level,
    // which also picks the amount below.
    MergeInfo* item = Place(2, 1, 3, 3, 1);
    ASSERT_NE(item, nullptr);
    Tap(item);
    Tap(item);
    const int amount = game.content().amounts.EnergyItemManager.AmountIncreaseFactor[3];
    EXPECT_EQ(Energy(1), 100 + amount);
    EXPECT_EQ(Energy(0), mainEnergy);
    EXPECT_TRUE(mm->inPool(item));
}

TEST_F(Collectibles, AThrownCollectibleIsTakenOnlyAfterItLands) {
    MergeInfo* well = Place(2, 0, -1, 0);  // throws XP items
    ASSERT_NE(well, nullptr);
    Tap(well);
    const Vector2 from = well->transform().position().xy();
    // The well is already selected, so this press throws. Stepping only two frames leaves the
    // thrown item in the air.
    game.engine().input().Queue({PointerPhase::Down, from});
    game.Frames(1);
    game.engine().input().Queue({PointerPhase::Up, from});
    game.Frames(1);
    MergeInfo* thrown = nullptr;
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->merge.AMIXP()) thrown = v;
    ASSERT_NE(thrown, nullptr);
    ASSERT_TRUE(thrown->notready);
    const int xp = GameCurrencyHandler::instance->XP;
    // Tapped twice while it flies: nothing happens.
    for (int i = 0; i < 2; ++i) {
        // Aims at the cell the item is bound for, since the item itself is still moving.
        game.engine().input().Queue({PointerPhase::Down, thrown->Slot->transform().position().xy()});
        game.Frames(1);
        game.engine().input().Queue({PointerPhase::Up, thrown->Slot->transform().position().xy()});
        game.Frames(1);
    }
    EXPECT_EQ(GameCurrencyHandler::instance->XP, xp);
    EXPECT_FALSE(MergeManager::Instance->inPool(thrown));
    // Lets the throw land and settle; from then on the usual two taps apply, one to select and one
    // to collect.
    game.Frames(35);
    Tap(thrown);
    Tap(thrown);
    // Only a rise is checked, as the test does not look up which level was thrown.
    EXPECT_GT(GameCurrencyHandler::instance->XP, xp);
    EXPECT_TRUE(MergeManager::Instance->inPool(thrown));
}

}  // namespace
}  // namespace hv::test
