/*
 * Drives a thrower through queued pointer events: a press and release must fill the first empty
 * cell, leave energy unchanged and keep the item not ready until its flight ends, after which a
 * second press must fill a different cell.
 */
#include "game/throwers/ItemThrower.h"

#include <gtest/gtest.h>

#include "ThrowerTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Scene.h"

namespace hv::test {
namespace {

using TestThrower = ThrowerPlay;

TEST_F(TestThrower, APressOnItThrowsIntoTheFirstEmptyCellWithoutEnergyOrLife) {
    GameObject* g = game.engine().scene().CreateObject("TestThrower");
    g->transform().SetPosition({0, -6, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {1, 1};
    auto* thrower = g->AddComponent<ItemThrower>();
    thrower->MainItemIndex = 0;
    thrower->ThrowerIndex = 0;
    thrower->ThrowerMergeLevel = 4;
    game.Frames(1);

    // Taken before the press, because once the throw fills this cell a later search for empty ones
    // would no longer lead with it.
    ItemSlotInfo* first = MergeManager::Instance->FindEmptySlot(0).front();
    const int energy = Energy();
    Pointer(PointerPhase::Down, {0, -6});
    Pointer(PointerPhase::Up, {0, -6});
    ASSERT_FALSE(first->slotInfo.Empty);
    MergeInfo* item = first->MergeItemStore.get();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->notready);
    EXPECT_EQ(Energy(), energy);
    game.Frames(10);  // 0.17 s: past the halfway point, on the second leg
    EXPECT_TRUE(item->notready);
    EXPECT_LT(item->transform().localScale().x, 0.75f);
    // Twenty frames since the release, about 0.33 s, so the flight must be over and the scale
    // settled at 0.5.
    game.Frames(10);
    EXPECT_FALSE(item->notready);
    EXPECT_NEAR(item->transform().localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(item->transform().localPosition().x, 0, 1e-4f);
    EXPECT_EQ(item->merge.MainItemIndex, 0);
    // Any type passes except -1.
    EXPECT_NE(item->merge.ItemTypeIndex, -1);
    // The next press takes the next empty cell.
    ItemSlotInfo* second = MergeManager::Instance->FindEmptySlot(0).front();
    Pointer(PointerPhase::Down, {0, -6});
    Pointer(PointerPhase::Up, {0, -6});
    EXPECT_FALSE(second->slotInfo.Empty);
    EXPECT_NE(second, first);
}

}  // namespace
}  // namespace hv::test
