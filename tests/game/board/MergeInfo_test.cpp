#include "game/board/MergeInfo.h"

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/BoardQueries.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SaveDataScript.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/ThrowerController.h"
#include "game/shell/GameManager.h"
#include "game/throwers/ItemThrowerManager.h"

namespace hv::test {
namespace {

// The fixture's main board: set 3 holds two (0, 0, -1, 2) parts at cells 3 and 5, set 4 a
// locked (0, 0, -1, 3) at cell 4, set 1 a covered (0, 0, 0, 2) at cell 0.
struct BoardPlay : ::testing::Test {
    GameFixture game;
    void SetUp() override {
        game.Start([](PrefStore& p) { p.SetInt("ClearAllPref", 1); });
        game.Frames(5);
    }
    MergeInfo* At(int grid, int set, int cell) {
        ItemSlotInfo* c = CellAt(grid, set, cell);
        return c && !c->slotInfo.Empty ? c->MergeItemStore.get() : nullptr;
    }
    void Pointer(PointerPhase p, Vector2 at) {
        game.engine().input().Queue({p, at});
        game.Frames(1);
    }
    void Drag(ItemSlotInfo* from, ItemSlotInfo* to) {
        Vector2 a = CellWorldPosition(*from), b = CellWorldPosition(*to);
        Pointer(PointerPhase::Down, a);
        for (int i = 1; i <= 6; ++i) Pointer(PointerPhase::Move, a + (b - a) * (static_cast<float>(i) / 6));
        Pointer(PointerPhase::Move, b);
        game.Frames(2);  // held over the target for a fixed step, as a finger rests before lifting
        Pointer(PointerPhase::Up, b);
        game.Frames(40);  // move-backs and merge pops finish
    }
    void Tap(ItemSlotInfo* cell) {
        Pointer(PointerPhase::Down, CellWorldPosition(*cell));
        Pointer(PointerPhase::Up, CellWorldPosition(*cell));
        game.Frames(25);  // a release sends the item home (0.35 s), which blocks a new press
    }
    MergeInfo* Place(int main, int line, int type, int level, int grid = 0) {
        auto before = MergeManager::Instance->FindEmptySlot(grid);
        MergeManager::Instance->SecondItemThrower(main, line, type, level, nullptr, grid);
        game.Frames(40);
        for (ItemSlotInfo* c : before)
            if (!c->slotInfo.Empty) return c->MergeItemStore.get();
        return nullptr;
    }
    ItemSlotInfo* CellOf(MergeInfo* v) { return v->Slot.get(); }
};

// A currency item carries the mark of what it gives, and a view taken again for an item of
// another kind (the pool reuses them) shows that kind's mark only.
TEST_F(BoardPlay, ACurrencyItemShowsTheMarkOfItsKindOnly) {
    MergeInfo* item = At(0, 2, 3);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->CoinMark.get() && item->GemMark.get() && item->EnergyMark.get());
    struct Case {
        ItemsCategory kind;
        bool coin, gem, energy;
    };
    const Case cases[] = {{ItemsCategory::Crown, true, false, false},
                          {ItemsCategory::Crystal, false, true, false},
                          {ItemsCategory::Energy, false, false, true},
                          {ItemsCategory::SimpleMergeItem, false, false, false},
                          {ItemsCategory::XP, false, false, false}};
    for (const Case& c : cases) {
        item->merge.itemcategory = c.kind;
        item->ApplyPicture();
        const int k = static_cast<int>(c.kind);
        EXPECT_EQ(item->CoinMark->activeSelf(), c.coin) << k;
        EXPECT_EQ(item->GemMark->activeSelf(), c.gem) << k;
        EXPECT_EQ(item->EnergyMark->activeSelf(), c.energy) << k;
    }
}

TEST_F(BoardPlay, DroppingOnAnEqualItemMergesIntoTheTarget) {
    ItemSlotInfo* from = CellAt(0, 2, 3);
    ItemSlotInfo* to = CellAt(0, 2, 5);
    Drag(from, to);
    EXPECT_EQ(At(0, 2, 3), nullptr);
    ASSERT_NE(At(0, 2, 5), nullptr);
    EXPECT_EQ(At(0, 2, 5)->merge.Identity(), (ProductRef{0, 0, -1, 3}));
    EXPECT_FALSE(At(0, 2, 5)->merge.StartThrowItem);
    EXPECT_EQ(game.engine().prefs().GetInt("ItemMaxLevelStore00"), 3);

    // Onto the locked equal part: it merges, unlocks and becomes the first working thrower.
    Drag(to, CellAt(0, 3, 4));
    MergeInfo* thrower = At(0, 3, 4);
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->merge.Identity(), (ProductRef{0, 0, -1, 4}));
    EXPECT_FALSE(thrower->merge.IAmLock);
    EXPECT_TRUE(thrower->merge.StartThrowItem);
    EXPECT_GT(thrower->merge.ThrowerCurrentLife, 0);
    EXPECT_EQ(At(0, 2, 5), nullptr);
}

TEST_F(BoardPlay, DropOnNothingOrAStrangerMovesBackAndAnEmptyCellTakesTheItem) {
    MergeInfo* part = At(0, 2, 3);
    Drag(CellAt(0, 2, 3), CellAt(0, 0, 0));  // a covered item of another product
    EXPECT_EQ(At(0, 2, 3), part);
    EXPECT_FLOAT_EQ(part->transform().localPosition().x, 0);
    Drag(CellAt(0, 2, 3), CellAt(0, 1, 4));  // an empty cell
    EXPECT_EQ(At(0, 2, 3), nullptr);
    EXPECT_EQ(At(0, 1, 4), part);
    EXPECT_TRUE(CellAt(0, 2, 3)->collider_->enabled());
    EXPECT_FALSE(CellAt(0, 1, 4)->collider_->enabled());
}

TEST_F(BoardPlay, LockedAndCoveredItemsStayPutButOutsideMergingStateNothingMoves) {
    MergeInfo* covered = At(0, 0, 0);
    Drag(CellAt(0, 0, 0), CellAt(0, 1, 0));
    EXPECT_EQ(At(0, 0, 0), covered);
    GameManager::instance->gamestate = GameManager::GameState::DialogueState;
    Drag(CellAt(0, 2, 3), CellAt(0, 1, 0));
    EXPECT_NE(At(0, 2, 3), nullptr);
    EXPECT_EQ(At(0, 1, 0), nullptr);
}

TEST_F(BoardPlay, FifthLevelSimpleMergeThrowsTheBonusItemAndTheTopRefuses) {
    MergeInfo* a = Place(0, 0, 0, 3);
    MergeInfo* b = Place(0, 0, 0, 3);
    ASSERT_TRUE(a && b);
    const auto emptyBefore = MergeManager::Instance->FindEmptySlot(0).size();
    Drag(CellOf(a), CellOf(b));
    EXPECT_EQ(b->merge.MergeLevelIndex, 4);
    // One cell freed by the merge, one taken by the bonus item.
    EXPECT_EQ(MergeManager::Instance->FindEmptySlot(0).size(), emptyBefore);
    EXPECT_EQ(MergeManager::Instance->HowManyItmeAvaliable(MergeManager::Instance->ProductName(2, 1, 0, 0), 0), 1);
    // Level 4 is the top of the fixture's chain of five: a drop onto it moves back.
    MergeInfo* c = Place(0, 0, 0, 4);
    ItemSlotInfo* cCell = CellOf(c);
    Drag(cCell, CellOf(b));
    EXPECT_EQ(At(0, 0, 0) != nullptr, true);
    EXPECT_EQ(cCell->MergeItemStore.get(), c);
    EXPECT_EQ(b->merge.MergeLevelIndex, 4);
}

TEST_F(BoardPlay, StorageStacksByProductUpToTheLimit) {
    ItemSlotInfo* s0 = CellAt(-1, 0, 0);
    ItemSlotInfo* s1 = CellAt(-1, 0, 1);
    std::vector<MergeInfo*> items;
    for (int i = 0; i < 6; ++i) items.push_back(Place(0, 0, 0, 1));
    const std::string name = items[0]->ProductName();
    Drag(CellOf(items[0]), s0);
    EXPECT_TRUE(items[0]->merge.IAmStore);
    EXPECT_EQ(items[0]->SlotID, 100);
    EXPECT_EQ(SaveDataScript::IntGetSaveData(name), 1);
    Drag(CellOf(items[1]), s1);  // same product into another storage cell: joins the stack
    EXPECT_EQ(SaveDataScript::IntGetSaveData(name), 2);
    EXPECT_TRUE(s1->slotInfo.Empty);
    for (int i = 2; i < 5; ++i) Drag(CellOf(items[static_cast<std::size_t>(i)]), s0);  // onto the stored item
    EXPECT_EQ(SaveDataScript::IntGetSaveData(name), 5);
    ItemSlotInfo* sixth = CellOf(items[5]);
    Drag(sixth, s0);
    EXPECT_EQ(SaveDataScript::IntGetSaveData(name), 5);
    EXPECT_EQ(sixth->MergeItemStore.get(), items[5]);  // refused: moved back
    // Counted for tasks on the main board, with the board item.
    EXPECT_EQ(MergeManager::Instance->HowManyItmeAvaliable(name, 0), 6);
    EXPECT_EQ(MergeManager::Instance->HowManyItmeAvaliable(name, 1), 0);

    // Taking one out leaves a fresh view for the rest of the stack.
    ItemSlotInfo* free = MergeManager::Instance->FindEmptySlot(0).front();
    Drag(s0, free);
    EXPECT_EQ(SaveDataScript::IntGetSaveData(name), 4);
    ASSERT_NE(s0->MergeItemStore.get(), nullptr);
    EXPECT_TRUE(s0->MergeItemStore->merge.IAmStore);
    EXPECT_FALSE(free->MergeItemStore->merge.IAmStore);

    // Removing 5 takes the two board items first, then 3 from the stack.
    MergeManager::Instance->RemoveItemOnGrip(name, 5, 0);
    EXPECT_EQ(SaveDataScript::IntGetSaveData(name), 1);
    EXPECT_EQ(MergeManager::Instance->HowManyItmeAvaliable(name, 0), 1);
    MergeManager::Instance->RemoveItemOnGrip(name, 4, 0);  // a shortfall is not reported
    EXPECT_EQ(SaveDataScript::IntGetSaveData(name), 0);
    EXPECT_TRUE(s0->slotInfo.Empty);
}

TEST_F(BoardPlay, LockedItemsAreNeitherCountedNorRemoved) {
    auto* mm = MergeManager::Instance;
    const std::string locked = mm->ProductName(0, 0, -1, 3);
    EXPECT_EQ(mm->HowManyItmeAvaliable(locked, 0), 0);
    mm->RemoveItemOnGrip(locked, 1, 0);
    EXPECT_NE(At(0, 3, 4), nullptr);
    EXPECT_EQ(mm->HowManyItmeAvaliable(mm->ProductName(0, 0, 0, 2), 0), 1);  // covered counts
}

// Stands in for the thrower controller once a thrower is on the board: it only counts the
// throws the board asks for.
struct ThrowCounter : ThrowerController {
    int throws = 0;
    bool MergeMe(MergeInfo*, int, bool) override { return false; }
    void ThrowFrom(MergeInfo*) override { ++throws; }
    void AdvanceRecharge(MergeInfo*) override {}
    void ViewSetUp(MergeInfo*) override {}
    void IdlePulse(MergeInfo*, bool) override {}
    void EnergyChecked(bool) override {}
};

TEST_F(BoardPlay, TheSecondTapOnAWorkingThrowerThrowsOnlyWithEnergy) {
    ThrowCounter counter;
    int& throws = counter.throws;
    MergeInfo* thrower = Place(0, 0, -1, 4);
    ASSERT_TRUE(thrower->merge.StartThrowItem);
    auto standIn = Port<ThrowerController>::Bind(counter);
    Tap(CellOf(thrower));
    EXPECT_EQ(throws, 0);  // the first tap selects
    EXPECT_TRUE(thrower->selected());
    Tap(CellOf(thrower));
    EXPECT_EQ(throws, 1);
    // Out of energy on the open board: the tap never throws.
    ASSERT_NE(GameKeys::instance, nullptr);
    GameKeys::instance->SetEnergy({0, 100});
    game.Close();
    game.Start();
    game.Frames(5);
    standIn = Port<ThrowerController>::Bind(counter);
    ItemSlotInfo* again = nullptr;
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->merge.Identity() == (ProductRef{0, 0, -1, 4})) again = v->Slot.get();
    ASSERT_NE(again, nullptr);
    ASSERT_FALSE(MergeManager::Instance->LessEnergyCheck());
    Tap(again);
    Tap(again);
    EXPECT_EQ(throws, 1);
}

TEST_F(BoardPlay, HintsPulseOnePairAndNeverTwoLockedItems) {
    auto* mm = MergeManager::Instance;
    MergeInfo* a = Place(0, 0, 0, 1);
    MergeInfo* b = Place(0, 0, 0, 1);
    mm->FindOutItemsThatReadyToMerge();
    EXPECT_TRUE(a->hintPulse());
    EXPECT_TRUE(b->hintPulse());
    EXPECT_TRUE(mm->AgainClickCheck);
    // Locking both leaves no free pair: no pulse.
    a->AdjustLock(true);
    b->AdjustLock(true);
    mm->FindOutItemsThatReadyToMerge();
    EXPECT_FALSE(a->hintPulse());
    EXPECT_FALSE(b->hintPulse());
    // One free beside locked equals (a, and the board's own locked one): the free item
    // pulses with exactly one locked partner.
    b->AdjustLock(false);
    mm->FindOutItemsThatReadyToMerge();
    EXPECT_TRUE(b->hintPulse());
    int lockedPulsing = 0;
    for (MergeInfo* v : mm->ItemsOf(0)) lockedPulsing += v->hintPulse() && v->merge.IAmLock;
    EXPECT_EQ(lockedPulsing, 1);
    // Throwers never get a hint.
    MergeInfo* t1 = Place(0, 0, -1, 4);
    MergeInfo* t2 = Place(0, 0, -1, 4);
    mm->FindOutItemsThatReadyToMerge();
    EXPECT_FALSE(t1->hintPulse() || t2->hintPulse());
}

// How big an item is drawn, in canvas units: the view's scale times its picture's size.
// At rest that is the template's 200 at half scale; a hint pulse grows it by a fifth.
float DrawnSize(const MergeInfo* v) { return v->transform().localScale().x * v->spriterenderer->size.x; }
constexpr float kRestSize = 100;

TEST_F(BoardPlay, AMergedItemTheHintPicksPopsToItsRestingSizeAndPulsesAboveIt) {
    // The merge result pairs with the board's covered (0, 0, 0, 2), so the release's search
    // picks it while its merge pop is still growing.
    MergeInfo* a = Place(0, 0, 0, 1);
    MergeInfo* b = Place(0, 0, 0, 1);
    ASSERT_TRUE(a && b);
    ItemSlotInfo* from = CellOf(a);
    Vector2 p = CellWorldPosition(*from), q = CellWorldPosition(*CellOf(b));
    Pointer(PointerPhase::Down, p);
    for (int i = 1; i <= 6; ++i) Pointer(PointerPhase::Move, p + (q - p) * (static_cast<float>(i) / 6));
    game.Frames(2);
    Pointer(PointerPhase::Up, q);
    ASSERT_EQ(b->merge.Identity(), (ProductRef{0, 0, 0, 2}));
    ASSERT_TRUE(b->hintPulse());
    float smallest = 1e9f, largest = 0;
    for (int i = 0; i < 4 * 60; ++i) {
        game.Frames(1);
        if (i < 35) continue;  // the pop takes half a second
        smallest = std::min(smallest, DrawnSize(b));
        largest = std::max(largest, DrawnSize(b));
    }
    EXPECT_NEAR(smallest, kRestSize, 0.5f);
    EXPECT_GT(largest, kRestSize * 1.15f);
    EXPECT_LE(largest, kRestSize * 1.2f + 0.01f);

    // Stored near the height of its pulse: it stops at once and rests at its cell's size.
    while (DrawnSize(b) < kRestSize * 1.1f) game.Frames(1);
    Drag(CellOf(b), CellAt(-1, 0, 0));
    ASSERT_TRUE(b->merge.IAmStore);
    EXPECT_FALSE(b->hintPulse());
    game.Frames(120);
    EXPECT_FLOAT_EQ(DrawnSize(b), kRestSize);
}

TEST_F(BoardPlay, ThrownAndMovedItemsRestAtTheirCellSizeWhenTheirPulseStops) {
    // A thrown item lands while its pop is still settling; it and an item dropped on an
    // empty cell (hinted while it moves home) must both come back to the cell's size.
    MergeInfo* thrower = Place(0, 0, -1, 4);
    ASSERT_TRUE(thrower && thrower->merge.StartThrowItem);
    ASSERT_NE(ItemThrowerManager::instance, nullptr);
    const Merge& t = thrower->merge;
    ItemThrowerManager::instance->ThrowItem(thrower, t.MainItemIndex, t.ThrowerIndex, t.ItemTypeIndex,
                                            t.MergeLevelIndex, 0);
    game.Frames(60);
    MergeInfo* thrown = nullptr;
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->gameObject()->name == "Thrown Item") thrown = v;
    ASSERT_NE(thrown, nullptr);
    const ProductRef id = thrown->merge.Identity();
    MergeInfo* twin = Place(id.MainThrowerIndex, id.ThrowerIndex, id.ItemTypeIndex, id.ItemMergeLevel);
    ASSERT_NE(twin, nullptr);
    // Moved to another empty cell: the release searches and pulses the pair.
    Drag(CellOf(twin), MergeManager::Instance->FindEmptySlot(0).back());
    ASSERT_TRUE(thrown->hintPulse() && twin->hintPulse());
    game.Frames(100);
    // Both locked: no free pair is left, so the search stops both pulses.
    thrown->AdjustLock(true);
    twin->AdjustLock(true);
    MergeManager::Instance->FindOutItemsThatReadyToMerge();
    game.Frames(60);
    for (MergeInfo* v : {thrown, twin}) {
        EXPECT_FALSE(v->hintPulse());
        EXPECT_FLOAT_EQ(DrawnSize(v), kRestSize) << v->gameObject()->name;
        EXPECT_FALSE(Tweens::IsTweening(v->gameObject()));
    }
}

TEST_F(BoardPlay, RewardQueueIsSavedAtOnceAndPlacesFirstInFirstOut) {
    auto* mm = MergeManager::Instance;
    mm->ItemStore(0, 0, -1, 4, 0);
    mm->ItemStore(0, 0, 0, 1, 0);
    mm->ItemStore(0, 0, 0, 2, 0);
    const std::string saved = game.engine().prefs().GetString("GetRewardItemStore");
    EXPECT_EQ(saved.substr(0, 40), "[{\"allItemStore\":[{\"itemstore\":[{\"GridID");
    EXPECT_NE(
        saved.find("{\"GridID\":0,\"MainItemIndex\":0,\"ThrowerIndex\":0,\"ItemTypeIndex\":-1,\"MergeLevelIndex\":4}"),
        std::string::npos);
    EXPECT_TRUE(mm->StoreItemCheck(0, 0, -1, 4, 0));
    EXPECT_FALSE(mm->StoreItemCheck(0, 0, -1, 4, 1));
    const auto empty = mm->FindEmptySlot(0).size();
    mm->NewItemThrow(1, nullptr, 0);
    game.Frames(40);
    EXPECT_EQ(mm->FindEmptySlot(0).size(), empty - 1);
    EXPECT_EQ(mm->gridItemStore[0].allItemStore[1].itemstore.size(), 1u);
    EXPECT_EQ(mm->gridItemStore[0].allItemStore[1].itemstore[0].MergeLevelIndex, 2);
    // The queue survives a restart.
    game.Close();
    game.Start();
    game.Frames(2);
    EXPECT_EQ(MergeManager::Instance->gridItemStore[0].allItemStore[0].itemstore.size(), 1u);
    EXPECT_EQ(MergeManager::Instance->gridItemStore[0].allItemStore[1].itemstore.size(), 1u);
}

TEST_F(BoardPlay, UnreadableQueueIsTreatedAsMissing) {
    game.Close();
    Log::Clear();
    game.Start([](PrefStore& p) { p.SetString("GetRewardItemStore", "[{\"allItemStore\":"); });
    game.Frames(2);
    EXPECT_TRUE(Log::Contains("GetRewardItemStore does not parse"));
    ASSERT_EQ(MergeManager::Instance->gridItemStore.size(), 2u);
    EXPECT_EQ(MergeManager::Instance->gridItemStore[1].allItemStore.size(), 2u);
}

TEST_F(BoardPlay, BoughtStorageCellsComeBackAfterARestart) {
    auto* storage = MergeManager::Instance->SetOfItemManagerStore.get();
    ASSERT_EQ(storage->slots.size(), 3u);
    ASSERT_FALSE(storage->buyInventoryBox.empty());
    // Two advertisements watched to the end (the fixture has one button; the reward is what
    // buys the cell).
    for (int i = 0; i < 2; ++i) storage->buyInventoryBox.front()->Reward();
    EXPECT_EQ(storage->slots.size(), 5u);
    EXPECT_EQ(game.engine().prefs().GetInt("RewardAdCount"), 2);
    EXPECT_TRUE(Log::Contains("I_C_U_1"));
    EXPECT_TRUE(Log::Contains("I_C_U_2"));
    EXPECT_FALSE(storage->buyInventoryBox.front()->gameObject()->activeSelf());
    game.Close();
    game.Start();
    auto* again = MergeManager::Instance->SetOfItemManagerStore.get();
    EXPECT_EQ(again->slots.size(), 5u);
    EXPECT_FALSE(again->buyInventoryBox.front()->gameObject()->activeSelf());  // retired by a purchase
}

}  // namespace
}  // namespace hv::test
