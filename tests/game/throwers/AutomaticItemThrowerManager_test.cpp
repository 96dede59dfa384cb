#include "game/throwers/AutomaticItemThrowerManager.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ThrowerTestSupport.h"
#include "engine/ui/Image.h"
#include "game/board/SetOfItemManager.h"

namespace hv::test {
namespace {

// The fixture catalogue has no automatic thrower; this adds one as family 0, line 1: two
// levels that fill their timer in 2 s, with lives 3 and 5, throwing the first line's items.
void AddAutomaticLine(GameContent& c, bool destroy) {
    auto& lines = c.catalogue.itemSprites[0].itemSpritesCategory;
    ItemSpritesCategory line = lines[0];
    const int index = static_cast<int>(lines.size());
    line.ItemName = "Bee Hive";
    line.ThrowerDestory = destroy;
    line.AutoThrowerCheck = true;
    line.spriteData.resize(2);
    for (int lvl = 0; lvl < 2; ++lvl) {
        SpriteData& s = line.spriteData[static_cast<std::size_t>(lvl)];
        s.StartThrowItem = false;
        s.ThrowerEnergyFillTime = 2;
        s.ThrowerEnergyRegainSpeed = 1;
        s.ThrowerCurrentLife = s.MaxThrowItem = lvl == 0 ? 3 : 5;
        s.productIDsData.itemcategory = ItemsCategory::AutomaticItemThrower;
        s.productIDsData.ProductName = "Bee Hive " + std::to_string(lvl);
        s.productIDsData.ThrowerIndex = index;
        s.productIDsData.ItemMergeLevel = lvl;
    }
    for (auto& type : line.MergeSprites)
        for (std::size_t lvl = 0; lvl < type.MergeItem.size(); ++lvl) {
            type.MergeItem[lvl].productIDsData.ThrowerIndex = index;
            type.MergeItem[lvl].productIDsData.ProductName = "Honey " + std::to_string(lvl);
        }
    lines.push_back(std::move(line));
}

constexpr int kLine = 1;  // the fixture's family 0 has one line of its own

struct AutomaticThrower : ThrowerPlay {
    AutomaticThrower() : ThrowerPlay([](GameContent& c) { AddAutomaticLine(c, false); }) {}
    int Thrown() const {
        int n = 0;
        for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
            if (v->merge.MainItemIndex == 0 && v->merge.ThrowerIndex == kLine && v->merge.ItemTypeIndex != -1) ++n;
        return n;
    }
    // Fills every empty cell within reach of `v` with a plain item.
    void FillAround(MergeInfo* v) {
        const Vector3 at = v->transform().position();
        for (ItemSlotInfo* c : MergeManager::Instance->FindEmptySlot(0)) {
            const Vector3 p = c->transform().position();
            if (std::hypot(p.x - at.x, p.y - at.y) > AutomaticItemThrowerManager::kReach) continue;
            SetOfItemManager* set = c->setofitemmanager.get();
            for (std::size_t i = 0; i < set->slots.size(); ++i)
                if (set->slots[i].get() == c) set->NewItemThrowerSpawn(static_cast<int>(i), 1, 0, 0, 0, nullptr, 0);
        }
        game.Frames(30);
    }
};

TEST_F(AutomaticThrower, ThrowsIntoANeighbourEachTimeItsTimerFillsAfterASecondsDelay) {
    MergeInfo* hive = Place(0, kLine, -1, 0);
    ASSERT_NE(hive, nullptr);
    ASSERT_TRUE(hive->merge.AmIAmutomaticItemThrower());
    ASSERT_EQ(hive->merge.ThrowerCurrentLife, 3);
    const int energy = Energy();
    // Placed with no saved start, its timer reads as long full: the first throw comes after
    // the delay alone.
    int frames = 0;
    while (Thrown() == 0 && frames < 120) game.Frames(1), ++frames;
    ASSERT_EQ(Thrown(), 1);
    EXPECT_EQ(hive->merge.ThrowerCurrentLife, 2);
    // The timer ran on through that delay: the next throw is one fill time (2 s) later.
    game.Frames(110);
    EXPECT_EQ(Thrown(), 1);
    game.Frames(20);
    EXPECT_EQ(Thrown(), 2);
    EXPECT_EQ(hive->merge.ThrowerCurrentLife, 1);
    EXPECT_EQ(Energy(), energy);
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0)) {
        if (v->merge.MainItemIndex != 0 || v->merge.ThrowerIndex != kLine || v->merge.ItemTypeIndex == -1) continue;
        EXPECT_EQ(v->gameObject()->name, "Auto Thrown Item");
        const Vector3 a = v->Slot->transform().position(), b = hive->transform().position();
        EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), AutomaticItemThrowerManager::kReach);
    }
}

TEST_F(AutomaticThrower, AfterARestartItShowsItsLifeClockAndThrowsOn) {
    MergeInfo* hive = Place(0, kLine, -1, 0);
    ASSERT_NE(hive, nullptr);
    ASSERT_TRUE(hive->TimerClockObject->activeSelf());
    const Vector2 where = CellWorldPosition(*hive->Slot);
    game.Close();
    game.Start();
    game.Frames(2);
    MergeInfo* again = nullptr;
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
        if (v->merge.AmIAmutomaticItemThrower() && CellWorldPosition(*v->Slot) == where) again = v;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->TimerClockObject->activeSelf());
    EXPECT_TRUE(again->throwerPurchasePanel->activeSelf());
    const int life = again->merge.ThrowerCurrentLife;
    game.Frames(200);
    EXPECT_EQ(again->merge.ThrowerCurrentLife, life - 1);
    EXPECT_NEAR(again->TimerClockImage->fillAmount, static_cast<float>(life - 1) / again->merge.ThrowerTotalLife, 1e-4);
}

TEST_F(AutomaticThrower, WithNoEmptyCellInReachItNeverThrowsNorLosesLife) {
    MergeInfo* hive = Place(0, kLine, -1, 0);
    ASSERT_NE(hive, nullptr);
    FillAround(hive);
    ASSERT_FALSE(MergeManager::Instance->FindEmptySlot(0).empty());  // there is room further away
    game.Frames(600);
    EXPECT_EQ(Thrown(), 0);
    EXPECT_EQ(hive->merge.ThrowerCurrentLife, 3);
}

TEST_F(AutomaticThrower, DroppingLifeThreeOnLifeFiveGivesTheNextLevelWithLifeSix) {
    MergeInfo* dragged = Place(0, kLine, -1, 0);
    MergeInfo* target = Place(0, kLine, -1, 0);
    ASSERT_TRUE(dragged && target);
    game.Frames(90);  // the throws they start with are out of the way
    // Held back from throwing while the drag runs, so only the merge changes their lives.
    dragged->merge.TimeLeft = target->merge.TimeLeft = -100;
    target->merge.ThrowerCurrentLife = 5;
    target->merge.ThrowerTotalLife = 5;
    const float speed = target->merge.ThrowerEnergyRegainSpeed;
    Drag(dragged, target);
    EXPECT_TRUE(MergeManager::Instance->inPool(dragged));
    EXPECT_EQ(target->merge.MergeLevelIndex, 1);
    EXPECT_EQ(target->merge.ThrowerCurrentLife, 6);
    EXPECT_EQ(target->merge.ThrowerTotalLife, 6);
    EXPECT_FLOAT_EQ(target->merge.ThrowerEnergyRegainSpeed, speed + 0.1f);
    EXPECT_FLOAT_EQ(target->merge.ThrowerEnergyFillTime, 2.1f);
    // Level 1 is the line's last.
    MergeInfo* top = Place(0, kLine, -1, 1);
    Drag(top, target);
    EXPECT_FALSE(MergeManager::Instance->inPool(top));
}

// A line that is used up for good: the base throw schedules its own removal too.
struct UsedUpAutomaticThrower : ThrowerPlay {
    UsedUpAutomaticThrower() : ThrowerPlay([](GameContent& c) { AddAutomaticLine(c, true); }) {}
};

TEST_F(UsedUpAutomaticThrower, WithLifeOneItThrowsOnceAndLeavesOnce) {
    MergeInfo* hive = Place(0, kLine, -1, 0);
    ASSERT_NE(hive, nullptr);
    ItemSlotInfo* cell = hive->Slot.get();
    hive->merge.ThrowerCurrentLife = 1;
    game.Frames(200);
    EXPECT_TRUE(MergeManager::Instance->inPool(hive));
    EXPECT_TRUE(cell->slotInfo.Empty);
    const std::size_t pooled = MergeManager::Instance->poolSize();
    // The base's removal two seconds on must not pool it a second time.
    game.Frames(180);
    EXPECT_EQ(MergeManager::Instance->poolSize(), pooled);
    MergeInfo* a = Place(0, 0, 0, 0);
    MergeInfo* b = Place(0, 0, 0, 1);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace hv::test
