#include "game/throwers/ItemThrowerManager.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "ThrowerTestSupport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/SetOfItemManager.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/throwers/ThrowerTutorial.h"

namespace hv::test {
namespace {

constexpr ProductRef kWorking{0, 0, -1, 4};  // life 30, recharge 180 s, its line stays on the board
constexpr ProductRef kFree{2, 0, -1, 0};     // family 2 line 0: no energy, leaves when used up

bool Shown(const Ref<GameObject>& part) { return part && part->activeSelf(); }

struct TappedThrower : ThrowerPlay {
    MergeInfo* thrower = nullptr;
    void SetUp() override {
        ThrowerPlay::SetUp();
        thrower = Place(0, 0, -1, 4);
        ASSERT_NE(thrower, nullptr);
        ASSERT_TRUE(thrower->merge.StartThrowItem);
        // A newly placed thrower has no recharge start saved yet, which reads as long ago:
        // its first throw comes back on the next frame. From then on it counts normally.
        Tap(thrower);
        Tap(thrower);
        ASSERT_EQ(thrower->merge.ThrowerCurrentLife, 30);
        ASSERT_FALSE(thrower->merge.TimerSaveCheck);
        // Something else is selected, so the next tap on the thrower only selects it.
        other = Place(0, 0, 0, 0);
        ASSERT_NE(other, nullptr);
        Tap(other);
    }
    MergeInfo* other = nullptr;
    // Empty cells other than where throws could land (every empty cell of grid 0).
    int Empty() const { return static_cast<int>(MergeManager::Instance->FindEmptySlot(0).size()); }
};

TEST_F(TappedThrower, SecondTapThrowsIntoTheNearestCellAndTheLastPointLeadsToTheOutOfEnergyFlow) {
    SetEnergy(1);
    int panelOpened = 0;
    MergeManager::Instance->openLessEnergyPanel = [&] { ++panelOpened; };
    game.engine().prefs().SetInt("LessEnergy", 1);
    const int items = ItemCount();

    Tap(thrower);  // selects
    EXPECT_EQ(ItemCount(), items);
    EXPECT_EQ(Energy(), 1);

    // The nearest empty cell, first in board order among equals.
    const Vector3 at = thrower->transform().position();
    ItemSlotInfo* nearest = nullptr;
    float best = 1e9f;
    for (ItemSlotInfo* c : MergeManager::Instance->FindEmptySlot(0)) {
        Vector3 p = c->transform().position();
        float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d < best) best = d, nearest = c;
    }
    Pointer(PointerPhase::Down, at.xy());
    Pointer(PointerPhase::Up, at.xy());
    ASSERT_NE(nearest->MergeItemStore.get(), nullptr);
    MergeInfo* thrown = nearest->MergeItemStore.get();
    // In flight: its cell is taken, it takes no input yet.
    EXPECT_FALSE(nearest->slotInfo.Empty);
    EXPECT_TRUE(thrown->notready);
    EXPECT_EQ(thrown->gameObject()->name, "Thrown Item");
    {
        SetOfItemManager* set = nearest->setofitemmanager.get();
        const auto dump = DumpSlotSet(*set);
        for (const auto& cell : dump["cells"])
            if (set->slots[cell["index"].get<std::size_t>()].get() == nearest) {
                EXPECT_EQ(cell["flying"], true);
            }
    }
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 29);
    game.Frames(35);  // the move ends after 0.25 s, the settle to half size after 0.5 s
    EXPECT_FALSE(thrown->notready);
    EXPECT_FALSE(thrown->MoveToOriginCheck);
    EXPECT_NEAR(thrown->transform().localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(thrown->transform().localPosition().x, 0, 1e-4f);
    EXPECT_EQ(thrown->merge.MainItemIndex, 0);
    EXPECT_EQ(thrown->merge.ThrowerIndex, 0);
    EXPECT_EQ(thrown->merge.itemcategory, ItemsCategory::SimpleMergeItem);

    // No energy left: nothing is thrown, the panel opens and the header button pulses.
    const int after = ItemCount();
    Tap(thrower);
    EXPECT_EQ(ItemCount(), after);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 29);
    EXPECT_EQ(panelOpened, 1);
    auto* header = CurrencyHeaderScript::instance;
    EXPECT_TRUE(header->LessEneryBtn->activeSelf());
    EXPECT_TRUE(header->lessEnergyPulse.IsActive());
    Tap(thrower);  // the panel does not reopen within 2 s
    EXPECT_EQ(panelOpened, 1);

    // With energy again, a throw stops the pulse and puts the button away.
    SetEnergy(5);
    Tap(thrower);
    EXPECT_EQ(Energy(), 4);
    EXPECT_FALSE(header->lessEnergyPulse.IsActive());
    EXPECT_FALSE(header->LessEneryBtn->activeSelf());
}

TEST_F(TappedThrower, APointerThatMovesTwoTenthsOfAUnitOrMoreThrowsNothing) {
    Tap(thrower);
    const struct {
        float offset;
        bool throws;
    } cases[] = {{0.15f, true}, {0.2f, false}, {0.3f, false}};
    for (const auto& c : cases) {
        const int energy = Energy();
        Tap(thrower, {c.offset, 0});
        EXPECT_EQ(Energy() < energy, c.throws) << "moved " << c.offset;
    }
}

TEST_F(TappedThrower, TwoThrowsInOneFrameTakeTwoCells) {
    auto* throwers = ItemThrowerManager::instance;
    const Merge& m = thrower->merge;
    const int empty = Empty();
    MergeInfo* a =
        throwers->ThrowItemAnimation(throwers->GetNearestSlot(thrower, MergeManager::Instance->FindEmptySlot(0)),
                                     thrower, m.MainItemIndex, m.ThrowerIndex, -1, m.MergeLevelIndex, "Thrown Item", 0);
    throwers->ThrowItem(thrower, m.MainItemIndex, m.ThrowerIndex, -1, m.MergeLevelIndex, 0);
    EXPECT_EQ(Empty(), empty - 2);
    game.Frames(30);
    ASSERT_NE(a, nullptr);
    ItemSlotInfo* cellA = a->Slot.get();
    int holders = 0;
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->Slot.get() == cellA) ++holders;
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 28);
}

TEST_F(TappedThrower, AFullBoardOrTheTutorialRefusesAndNothingIsSpent) {
    Tap(thrower);
    // The tutorial forbids throwing: two throws per app start still happen, and one was
    // made when the thrower was placed.
    ASSERT_EQ(ItemThrowerManager::instance->counter, 1);
    struct Forbids : ThrowerTutorial {
        bool ItemThrowAllowed() const override { return false; }
    } tutorial;
    auto tutorialBound = Port<ThrowerTutorial>::Bind(tutorial);
    const int energy = Energy();
    Tap(thrower);
    EXPECT_EQ(Energy(), energy - 1);
    EXPECT_FALSE(Shown(thrower->gridFullPanel));
    Tap(thrower);
    EXPECT_EQ(Energy(), energy - 1);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 29);
    EXPECT_TRUE(Shown(thrower->gridFullPanel));
    Tap(other);  // the notice stays until another item is pressed
    EXPECT_FALSE(Shown(thrower->gridFullPanel));
    tutorialBound.Reset();

    // Every cell taken: refused the same way.
    Tap(thrower);
    for (ItemSlotInfo* c : MergeManager::Instance->FindEmptySlot(0)) c->slotInfo.Empty = false;
    Tap(thrower);
    EXPECT_TRUE(Shown(thrower->gridFullPanel));
    EXPECT_EQ(Energy(), energy - 1);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 29);
}

TEST_F(TappedThrower, TheFreeThrowerSpendsNoEnergyAndItsLastThrowTakesItAwayTwoSecondsLater) {
    MergeInfo* free = Place(2, 0, -1, 0);
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(free->merge.ThrowerDestroyCheck);
    ItemSlotInfo* cell = free->Slot.get();
    const int energy = Energy();
    Tap(free);
    Tap(free);
    EXPECT_EQ(Energy(), energy);
    EXPECT_EQ(free->merge.ThrowerCurrentLife, 9);
    EXPECT_EQ(CountOf({2, 0, 0, 0}) + CountOf({2, 0, 0, 1}), 1);

    free->merge.ThrowerCurrentLife = 1;
    Pointer(PointerPhase::Down, free->transform().position().xy());
    Pointer(PointerPhase::Up, free->transform().position().xy());
    EXPECT_EQ(free->merge.ThrowerCurrentLife, 0);
    EXPECT_FALSE(free->gameObject()->activeSelf());  // gone from sight at once
    EXPECT_FALSE(cell->slotInfo.Empty);
    game.Frames(110);  // 1.8 s
    EXPECT_FALSE(cell->slotInfo.Empty);
    game.Frames(15);
    EXPECT_TRUE(cell->slotInfo.Empty);
    EXPECT_TRUE(MergeManager::Instance->inPool(free));
}

TEST_F(TappedThrower, AThrowerThatStaysStartsItsClockTheFrameAfterItsLastThrow) {
    Tap(thrower);
    thrower->merge.ThrowerCurrentLife = 1;
    Pointer(PointerPhase::Down, thrower->transform().position().xy());
    Pointer(PointerPhase::Up, thrower->transform().position().xy());
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 0);
    EXPECT_TRUE(thrower->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(thrower->TimerClockObject));
    EXPECT_TRUE(Shown(thrower->throwerPurchasePanel));
    EXPECT_FALSE(Shown(thrower->ItemThrowerIndicatorImage));
    game.Frames(1);
    EXPECT_TRUE(thrower->merge.TimerSaveCheck);
    EXPECT_TRUE(game.engine().prefs().HasKey(thrower->ThrowerTimeKey()));
    EXPECT_GT(thrower->merge.TimeLeft, 0);
    EXPECT_EQ(thrower->TimerText->text, "02 : 60");  // 179.98 s left, each part rounded
    // The driver's dump shows the clock with the record's life and timer.
    bool dumped = false;
    const auto grids = DumpGrids();
    for (const auto& set : grids[0]["slotSets"])
        for (const auto& cell : set["cells"])
            if (!cell["item"].is_null() && cell["item"]["MergeLevelIndex"] == 4 &&
                cell["item"]["ItemTypeIndex"] == -1) {
                EXPECT_EQ(cell["clock"], "02 : 60");
                EXPECT_EQ(cell["item"]["ThrowerCurrentLife"], 0);
                EXPECT_EQ(cell["flying"], false);
                dumped = true;
            }
    EXPECT_TRUE(dumped);

    // Exhausted: taps throw nothing. Near the end the whole life comes back at once.
    const int energy = Energy();
    Tap(thrower);
    EXPECT_EQ(Energy(), energy);
    thrower->merge.TimeLeft = 179.5f;
    game.Frames(40);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 30);
    EXPECT_FALSE(thrower->merge.TimerSaveCheck);
    EXPECT_FLOAT_EQ(thrower->merge.TimeLeft, 0);
    EXPECT_FALSE(Shown(thrower->TimerClockObject));
    EXPECT_TRUE(Shown(thrower->ItemThrowerIndicatorImage));
}

TEST(RechargeText, MinutesAndSecondsOfTheRemainingProgress) {
    const struct {
        float remaining;
        const char* text;
    } cases[] = {{65, "01 : 05"},   {180, "03 : 00"}, {0, "00 : 00"},
                 {9.4f, "00 : 09"}, {600, "10 : 00"}, {3599, "59 : 59"}};
    for (const auto& c : cases) EXPECT_EQ(ItemThrowerManager::RechargeText(c.remaining), c.text) << c.remaining;
}

TEST_F(TappedThrower, RechargeRunsOnWhileTheAppIsClosedButNotAcrossAPlainResume) {
    Tap(thrower);
    thrower->merge.ThrowerCurrentLife = 1;
    Tap(thrower);
    ASSERT_EQ(thrower->merge.ThrowerCurrentLife, 0);
    // Background, 200 s, resume: views are not shown anew, so no time is added.
    auto& clock = static_cast<FakeClock&>(game.engine().clock());
    const float before = thrower->merge.TimeLeft;
    game.engine().Pause(true);
    clock.Advance(200);
    game.engine().Pause(false);
    game.Frames(2);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 0);
    EXPECT_LT(thrower->merge.TimeLeft, before + 1);

    // Closed for longer than the fill time: complete when the board is shown again.
    ItemSlotInfo* cell = thrower->Slot.get();
    const Vector2 where = CellWorldPosition(*cell);
    game.CloseFor(200);
    game.Start();
    game.Frames(3);
    MergeInfo* again = nullptr;
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->merge.Identity() == kWorking && CellWorldPosition(*v->Slot) == where) again = v;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->merge.ThrowerCurrentLife, 30);
}

// The view of the thrower of `identity` standing where `where` was before a reopen.
MergeInfo* ViewAt(Vector2 where, ProductRef identity) {
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->merge.Identity() == identity && CellWorldPosition(*v->Slot) == where) return v;
    return nullptr;
}

TEST_F(TappedThrower, ARechargingThrowerComesBackWithItsClockAndRefillOffer) {
    Tap(thrower);
    thrower->merge.ThrowerCurrentLife = 1;
    Tap(thrower);
    ASSERT_EQ(thrower->merge.ThrowerCurrentLife, 0);
    const Vector2 where = CellWorldPosition(*thrower->Slot);
    game.CloseFor(30);
    game.Start();
    game.Frames(3);
    MergeInfo* again = ViewAt(where, kWorking);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->merge.ThrowerCurrentLife, 0);
    EXPECT_TRUE(Shown(again->TimerClockObject));
    EXPECT_TRUE(Shown(again->throwerPurchasePanel));
    EXPECT_FALSE(Shown(again->ItemThrowerIndicatorImage));
    // The clock counts on from the time it was closed: about 30 s of 180 gone.
    EXPECT_NEAR(again->merge.TimeLeft, 30, 1);
    EXPECT_EQ(again->TimerText->text, "02 : 30");
    game.Frames(30);
    EXPECT_NEAR(again->TimerClockImage->fillAmount, again->merge.TimeLeft / 180, 1e-3);

    // A fully charged thrower comes back ready: no clock, its indicator shown.
    again->merge.TimeLeft = 180;
    game.Frames(2);
    ASSERT_EQ(again->merge.ThrowerCurrentLife, 30);
    game.Close();
    game.Start();
    game.Frames(3);
    MergeInfo* ready = ViewAt(where, kWorking);
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(Shown(ready->TimerClockObject));
    EXPECT_FALSE(Shown(ready->throwerPurchasePanel));
    EXPECT_TRUE(Shown(ready->ItemThrowerIndicatorImage));
}

TEST_F(TappedThrower, AThrowerQuitWithinItsRemovalIsGoneOnReopenAndItsThrowStays) {
    MergeInfo* free = Place(2, 0, -1, 0);
    ASSERT_NE(free, nullptr);
    Tap(free);
    free->merge.ThrowerCurrentLife = 1;
    const Vector2 where = CellWorldPosition(*free->Slot);
    const int items = ItemCount();
    Pointer(PointerPhase::Down, where);
    Pointer(PointerPhase::Up, where);
    ASSERT_FALSE(free->gameObject()->activeSelf());
    game.Frames(30);  // landed, but the thrower's 2 s are not over
    ASSERT_FALSE(free->Slot->slotInfo.Empty);
    game.Close();
    game.Start();
    game.Frames(3);
    EXPECT_EQ(ViewAt(where, {2, 0, -1, 0}), nullptr);
    EXPECT_EQ(CountOf({2, 0, -1, 0}), 0);
    EXPECT_EQ(ItemCount(), items);  // the thrown item in, the thrower out
    const auto empty = MergeManager::Instance->FindEmptySlot(0);
    EXPECT_TRUE(
        std::any_of(empty.begin(), empty.end(), [&](ItemSlotInfo* c) { return CellWorldPosition(*c) == where; }));
    // And it stays gone after the next start too.
    game.Close();
    game.Start();
    game.Frames(3);
    EXPECT_EQ(CountOf({2, 0, -1, 0}), 0);
    EXPECT_EQ(ItemCount(), items);
}

TEST_F(TappedThrower, AHalfUsedThrowerStartsTheNextRunWithItsStartLife) {
    Tap(thrower);
    Tap(thrower);
    Tap(thrower);
    ASSERT_EQ(thrower->merge.ThrowerCurrentLife, 28);
    game.Close();
    game.Start();
    game.Frames(3);
    ASSERT_EQ(CountOf(kWorking), 1);
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->merge.Identity() == kWorking) {
            EXPECT_EQ(v->merge.ThrowerCurrentLife, 30);
        }
}

TEST_F(TappedThrower, ThrowersOfOneLineAndLevelShareTheirRechargeKey) {
    MergeInfo* second = Place(0, 0, -1, 4);
    MergeInfo* higher = Place(0, 0, -1, 5);
    ASSERT_TRUE(second && higher);
    EXPECT_EQ(thrower->ThrowerTimeKey(), "ThrowerTimeSave00-14");
    EXPECT_EQ(second->ThrowerTimeKey(), thrower->ThrowerTimeKey());
    EXPECT_NE(higher->ThrowerTimeKey(), thrower->ThrowerTimeKey());
}

TEST_F(TappedThrower, MergingTwoWorkingThrowersGivesTheNextLevelFullyChargedAndTheTopRefuses) {
    MergeInfo* twin = Place(0, 0, -1, 4);
    ASSERT_NE(twin, nullptr);
    thrower->merge.ThrowerCurrentLife = 0;
    thrower->merge.TimeLeft = 40;
    Drag(twin, thrower);
    EXPECT_TRUE(MergeManager::Instance->inPool(twin));
    EXPECT_EQ(thrower->merge.Identity(), (ProductRef{0, 0, -1, 5}));
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, 40);
    EXPECT_EQ(thrower->merge.ThrowerTotalLife, 40);
    EXPECT_FALSE(Shown(thrower->TimerClockObject));
    EXPECT_FALSE(Shown(thrower->throwerPurchasePanel));
    EXPECT_NEAR(thrower->transform().localScale().x, 0.5f, 1e-3f);
    EXPECT_EQ(game.engine().prefs().GetInt("ItemMaxLevelStore00"), 5);
    // Level 5 is the line's last.
    MergeInfo* top = Place(0, 0, -1, 5);
    Drag(top, thrower);
    EXPECT_EQ(thrower->merge.MergeLevelIndex, 5);
    EXPECT_FALSE(MergeManager::Instance->inPool(top));
}

TEST_F(TappedThrower, WorkingThrowersPulseTheirPictureAndPartsDoNot) {
    Image* picture = thrower->spriterenderer.get();
    EXPECT_TRUE(Tweens::IsTweening(picture));
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        game.Frames(1);
        largest = std::max(largest, picture->size.x);
    }
    EXPECT_GT(largest, 200.0f);
    EXPECT_LE(largest, 220.0f + 1e-3f);
    EXPECT_NEAR(thrower->transform().localScale().x, 0.5f, 1e-4f);  // the item itself keeps its size
    MergeInfo* part = Place(0, 0, -1, 1);
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(Tweens::IsTweening(part->spriterenderer.get()));
    thrower->SetIdlePulse(false);
    EXPECT_FALSE(Tweens::IsTweening(picture));
    EXPECT_FLOAT_EQ(picture->size.x, 200);
}

}  // namespace
}  // namespace hv::test
