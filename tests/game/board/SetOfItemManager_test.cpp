#include "game/board/SetOfItemManager.h"

#include <set>

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "game/board/BoardQueries.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"

namespace hv::test {
namespace {

MergeInfo* ViewAt(int grid, int set, int cell) {
    ItemSlotInfo* c = CellAt(grid, set, cell);
    return c && !c->slotInfo.Empty ? c->MergeItemStore.get() : nullptr;
}

int FilledCells(int grid) {
    int n = 0;
    for (auto& set : MergeManager::Instance->gridSlot[static_cast<std::size_t>(grid)].SetOfItemManagers)
        for (auto& cell : set->slots) n += !cell->slotInfo.Empty;
    return n;
}

TEST(SlotSetStartUp, FirstLaunchPlacesStartItemsAndSavesEverySet) {
    GameFixture game;
    Engine& e = game.Start();
    MergeInfo* part = ViewAt(0, 2, 3);  // slot set 3, cell 3: a thrower part (0, 0, -1, 2)
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->merge.Identity(), (ProductRef{0, 0, -1, 2}));
    EXPECT_TRUE(part->merge.AmIItemThrower());
    EXPECT_FALSE(part->merge.StartThrowItem);
    EXPECT_TRUE(part->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ViewAt(0, 3, 4)->merge.IAmLock);
    EXPECT_TRUE(ViewAt(0, 0, 0)->merge.IAMCoverd);
    EXPECT_EQ(ViewAt(0, 0, 0)->CoverdSprite->activeSelf(), true);
    EXPECT_EQ(ViewAt(0, 1, 0), nullptr);
    // The empty cell's trigger box is on, the filled one's off.
    EXPECT_TRUE(CellAt(0, 1, 0)->collider_->enabled());
    EXPECT_FALSE(CellAt(0, 2, 3)->collider_->enabled());
    for (const char* key : {"SetItems11", "SetItems12", "SetItems13", "SetItems14", "SetItems15", "SetItems111",
                            "SetItems112", "SetItems113", "SetItems1100", "ItemMaxLevelStore00"})
        EXPECT_TRUE(e.prefs().HasKey(key)) << key;
    // An empty cell is saved as a fresh record beside an empty cell state.
    SetItems saved;
    ASSERT_TRUE(FromJsonText(e.prefs().GetString("SetItems12"), saved));
    ASSERT_EQ(saved.merge.size(), 9u);
    EXPECT_EQ(saved.merge[0].MainItemIndex, -1);
    EXPECT_TRUE(saved.Slot[0].Empty);
    // An empty cell holds no view, and no view was made for one: the pool starts empty.
    EXPECT_EQ(CellAt(0, 1, 0)->MergeItemStore.get(), nullptr);
    EXPECT_EQ(MergeManager::Instance->poolSize(), 0u);
}

TEST(SlotSetStartUp, EmptySlotFalseLeavesEveryCellEmpty) {
    GameFixture game([](GameContent& c) { c.board.gridSlot[0].SetOfItemManagers[0].EmptySlot = false; });
    Engine& e = game.Start();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ViewAt(0, 0, i), nullptr) << i;
    SetItems saved;
    ASSERT_TRUE(FromJsonText(e.prefs().GetString("SetItems11"), saved));
    for (std::size_t i = 0; i < saved.merge.size(); ++i) {
        EXPECT_EQ(saved.merge[i].MainItemIndex, -1) << i;
        EXPECT_TRUE(saved.Slot[i].Empty) << i;
    }
}

TEST(SlotSetStartUp, RestartRefillsAPartlyUsedThrowerButKeepsARechargingOne) {
    // The side board's thrower, on a line that recharges instead of leaving when used up
    // (a used-up thrower of a leaving line is gone at the next start).
    GameFixture game([](GameContent& c) { c.catalogue.itemSprites[2].itemSpritesCategory[0].ThrowerDestory = false; });
    game.Start();
    MergeInfo* well = ViewAt(1, 1, 2);  // (2, 0, -1, 0): a working thrower on the side board
    ASSERT_NE(well, nullptr);
    ASSERT_TRUE(well->merge.StartThrowItem);
    const int full = game.content().catalogue.ThrowerLevel(2, 0, 0)->ThrowerCurrentLife;
    EXPECT_EQ(well->merge.ThrowerCurrentLife, full);
    well->merge.ThrowerCurrentLife = 12;
    game.Close();
    game.Start();
    EXPECT_EQ(ViewAt(1, 1, 2)->merge.ThrowerCurrentLife, full);

    ViewAt(1, 1, 2)->merge.ThrowerCurrentLife = 0;
    ViewAt(1, 1, 2)->merge.TimeLeft = 7.5f;
    game.Close();
    game.Start();
    ASSERT_NE(ViewAt(1, 1, 2), nullptr);
    EXPECT_EQ(ViewAt(1, 1, 2)->merge.ThrowerCurrentLife, 0);
    EXPECT_FLOAT_EQ(ViewAt(1, 1, 2)->merge.TimeLeft, 7.5f);
}

TEST(SlotSetStartUp, QuitAndReopenReproducesTheBoard) {
    GameFixture game;
    // The first start has no thrower time keys yet (they read as the year 1); from the
    // second start on, every start must give back what the last one saved.
    game.Start();
    game.Close();
    game.Start();
    MergeManager::Instance->SecondItemThrower(0, 0, 0, 1, nullptr, 0);
    game.Frames(40);  // the landing animation
    auto before = DumpGrids().dump();
    game.Close();
    game.Start();
    EXPECT_EQ(DumpGrids().dump(), before);
    // A saved board's empty cells take no view either.
    EXPECT_EQ(MergeManager::Instance->poolSize(), 0u);
}

TEST(SlotSetStartUp, PausingAndResumingSavesEverySetTwice) {
    GameFixture game;
    Engine& e = game.Start();
    std::vector<std::size_t> before;
    for (auto& g : MergeManager::Instance->gridSlot)
        for (auto& s : g.SetOfItemManagers) before.push_back(s->saveCount());
    e.Pause(true);
    e.Pause(false);
    std::size_t i = 0;
    for (auto& g : MergeManager::Instance->gridSlot)
        for (auto& s : g.SetOfItemManagers) EXPECT_EQ(s->saveCount(), before[i++] + 2);
}

// A save of an unchanged set leaves the store as it is, unless the store no longer holds
// what the set wrote: a key deleted or overwritten behind its back is written again.
TEST(SlotSetStartUp, SavingAnUnchangedSetRestoresAKeyChangedBehindItsBack) {
    GameFixture game;
    Engine& e = game.Start();
    const std::string kept = e.prefs().GetString("SetItems12");
    const std::uint64_t changes = e.prefs().changeCount();
    MergeManager::Instance->DataSave();
    EXPECT_EQ(e.prefs().changeCount(), changes);
    e.prefs().DeleteKey("SetItems12");
    e.prefs().SetString("SetItems13", "{}");
    MergeManager::Instance->DataSave();
    EXPECT_EQ(e.prefs().GetString("SetItems12"), kept);
    SetItems saved;
    ASSERT_TRUE(FromJsonText(e.prefs().GetString("SetItems13"), saved));
    EXPECT_EQ(saved.merge.size(), MergeManager::Instance->gridSlot[0].SetOfItemManagers[2]->slots.size());
}

TEST(SlotSetStartUp, SavesThatNoLongerFitAreEmptiedOrIgnoredWithALogLine) {
    GameFixture game;
    game.Start();
    game.Close();
    Log::Clear();
    game.Start([](PrefStore& p) {
        SetItems set;
        FromJsonText(p.GetString("SetItems13"), set);
        set.merge[3].MainItemIndex = 9;  // a family the catalogue no longer has
        p.SetString("SetItems13", ToJsonText(set));
        p.SetString("SetItems12", "{\"merge\":[");  // cut off mid-write by an old build
    });
    EXPECT_EQ(ViewAt(0, 2, 3), nullptr);
    EXPECT_NE(ViewAt(0, 2, 5), nullptr);  // its neighbour is untouched
    EXPECT_TRUE(Log::Contains("SetItems13: cell 3 holds (9, 0, -1, 2), which is not in the catalogue"));
    EXPECT_TRUE(Log::Contains("Saved slot set SetItems12 does not parse"));
    SetItems repaired;
    EXPECT_TRUE(FromJsonText(game.engine().prefs().GetString("SetItems12"), repaired));
}

TEST(FirstLaunch, OneTimeWipeThenStartValues) {
    GameFixture game;
    Engine& e = game.Start([](PrefStore& p) {
        p.SetInt("Coins", 999);  // left by an earlier installation
        p.SetString("Stray", "x");
    });
    EXPECT_EQ(e.prefs().GetInt("ClearAllPref"), 1);
    EXPECT_FALSE(e.prefs().HasKey("Stray"));
    EXPECT_EQ(e.prefs().GetInt("Coins", -1), game.content().economy.GameKeys.StartCoins);
    EXPECT_EQ(e.prefs().GetInt("GameVersion1"), 1);
    EXPECT_EQ(e.prefs().GetInt("Level"), 1);
    EXPECT_EQ(e.prefs().GetInt("TotalLevelProgression"), 100);
    EXPECT_EQ(e.prefs().GetString("Energy"), "AWQAAABkAAAA");
    EXPECT_EQ(e.prefs().GetInt("CanUserBuyFreeRecharge", -1), 0);
    // Later starts keep what the player earned.
    e.prefs().SetInt("Coins", 42);
    game.Close();
    EXPECT_EQ(game.Start().prefs().GetInt("Coins"), 42);
}

struct ThrowTest : ::testing::Test {
    std::unique_ptr<GameFixture> game;
    MergeInfo* Throw(int main, int line, int level) {
        auto* mm = MergeManager::Instance;
        MergeInfo* view = mm->GetItem(mm->ItemStoreParent.get(), false);
        return mm->SetDefaultState(view, main, line, -1, level, 0);
    }
};

TEST_F(ThrowTest, BeforeTheMergeHandStepEveryThrowIsTypeZeroLevelZero) {
    game = std::make_unique<GameFixture>();
    game->Start();
    for (int i = 0; i < 20; ++i) {
        MergeInfo* v = Throw(2, 1, 2);  // the currency thrower has four types
        EXPECT_EQ(v->merge.ItemTypeIndex, 0);
        EXPECT_EQ(v->merge.MergeLevelIndex, 0);
        EXPECT_FALSE(v->merge.Empty);
    }
}

TEST_F(ThrowTest, LevelRuleRedrawsWhenTheRangeRunsPastAShortChain) {
    game = std::make_unique<GameFixture>([](GameContent& c) {
        auto& line = c.catalogue.itemSprites[0].itemSpritesCategory[0];
        line.spriteData[4].ThrowItemMinLevel = 2;
        line.spriteData[4].ThrowItemMaxLevel = 5;
        line.MergeSprites[0].MergeItem.resize(3);
    });
    game->Start([](PrefStore& p) {
        p.SetInt("ClearAllPref", 1);  // an installation that already ran its wipe
        p.SetInt("MergeHanadAnimationSaveData", 1);
    });
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[Throw(0, 0, 4)->merge.MergeLevelIndex];
    EXPECT_EQ(seen.size(), 3u);   // 0, 1 and 2, never 3 or 4
    EXPECT_GT(seen[2], seen[0]);  // 2 comes from both draws: about 5/9 against 2/9
    EXPECT_GT(seen[0], 30);
    EXPECT_EQ(seen.rbegin()->first, 2);
}

TEST(SecondItemThrower, PlacesUntilTheGridIsFullThenNothing) {
    GameFixture game;
    game.Start();
    auto* mm = MergeManager::Instance;
    const int cells = 45;
    int empty = static_cast<int>(mm->FindEmptySlot(0).size());
    EXPECT_TRUE(mm->checkEmptySlotAvailable(0));
    for (int i = 0; i < empty + 3; ++i) mm->SecondItemThrower(0, 0, 0, 0, nullptr, 0);
    game.Frames(30);
    EXPECT_EQ(FilledCells(0), cells);
    EXPECT_FALSE(mm->checkEmptySlotAvailable(0));
    EXPECT_TRUE(mm->FindEmptySlot(0).empty());
    EXPECT_TRUE(mm->FindEmptySlot(7).empty());  // no such grid
}

}  // namespace
}  // namespace hv::test
