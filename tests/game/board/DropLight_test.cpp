#include "game/board/DropLight.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardQueries.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/shell/GameManager.h"

namespace hv::test {
namespace {

using Kind = MergeInfo::DropKind;

// The fixture's main board: two (0, 0, -1, 2) parts at (0, 2, 3) and (0, 2, 5), a locked
// (0, 0, -1, 3) at (0, 3, 4), a covered item of another product at (0, 0, 0); (0, 1, 4) is
// empty. Items are carried without being let go, so each case sees the light mid-drag.
struct DropLightPlay : ::testing::Test {
    GameFixture game;
    void SetUp() override {
        game.Start([](PrefStore& p) { p.SetInt("ClearAllPref", 1); });
        game.OpenMergeArea();
        ASSERT_NE(DropLight::Instance, nullptr);
    }
    void Pointer(PointerPhase p, Vector2 at) {
        game.engine().input().Queue({p, at});
        game.Frames(1);
    }
    // Presses on the item in `from` and carries it to `to` in small steps, then holds.
    void Carry(ItemSlotInfo* from, Vector2 to) {
        Vector2 a = CellWorldPosition(*from);
        Pointer(PointerPhase::Down, a);
        for (int i = 1; i <= 6; ++i) Pointer(PointerPhase::Move, a + (to - a) * (static_cast<float>(i) / 6));
        game.Frames(2);
    }
    void Release(Vector2 at) { Pointer(PointerPhase::Up, at); }
    // Carried above the board and let go there: the item goes home.
    static constexpr Vector2 kOffBoard{0, 8};
    void LetGoOffTheBoard() {
        Pointer(PointerPhase::Move, kOffBoard);
        game.Frames(2);
        Release(kOffBoard);
    }
    static MergeInfo* At(ItemSlotInfo* cell) { return cell->slotInfo.Empty ? nullptr : cell->MergeItemStore.get(); }
    MergeInfo* Place(int main, int line, int type, int level) {
        auto before = MergeManager::Instance->FindEmptySlot(0);
        MergeManager::Instance->SecondItemThrower(main, line, type, level, nullptr, 0);
        game.Frames(40);
        for (ItemSlotInfo* c : before)
            if (!c->slotInfo.Empty) return c->MergeItemStore.get();
        return nullptr;
    }
    static int DrawIndex(const std::vector<GameObject*>& order, const GameObject* g) {
        auto it = std::find(order.begin(), order.end(), g);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    }
    // The shown light sits in the lit cell, over the cell's tile and under the cell's item.
    void ExpectDrawnIn(ItemSlotInfo* cell, Kind kind) {
        DropLight& light = *DropLight::Instance;
        GameObject* node = (kind == Kind::Merge ? light.mergeLight : light.moveLight).get();
        GameObject* other = (kind == Kind::Merge ? light.moveLight : light.mergeLight).get();
        ASSERT_TRUE(node && other);
        EXPECT_TRUE(node->activeInHierarchy());
        EXPECT_FALSE(other->activeSelf());
        EXPECT_EQ(node->parent(), cell->gameObject());
        const auto order = game.engine().scene().DrawOrder();
        EXPECT_GT(DrawIndex(order, node), DrawIndex(order, cell->gameObject()));
        if (MergeInfo* item = cell->MergeItemStore.get()) {
            EXPECT_LT(DrawIndex(order, node), DrawIndex(order, item->gameObject()));
        }
    }
};

TEST_F(DropLightPlay, LightsTheCellTheReleaseWouldLandInAndNothingWhereTheItemWouldGoHome) {
    ItemSlotInfo* parts = CellAt(0, 2, 3);
    MergeInfo* top = Place(0, 0, 0, 4);  // the top of its chain of five
    MergeInfo* topTwin = Place(0, 0, 0, 4);
    MergeInfo* third = Place(0, 0, -1, 3);  // equal to the locked one
    ASSERT_TRUE(top && topTwin && third);
    ItemSlotInfo* empty = MergeManager::Instance->FindEmptySlot(0).front();
    // Every carry passes here first, so the own-cell case has left its cell.
    const Vector2 mid = CellWorldPosition(*empty) + Vector2{0.4f, 0.4f};
    struct Case {
        const char* what;
        ItemSlotInfo* from;
        ItemSlotInfo* over;  // null: `at`
        Vector2 at;
        Kind kind;
    };
    const Case cases[] = {
        {"an equal item", parts, CellAt(0, 2, 5), {}, Kind::Merge},
        {"an empty cell", parts, empty, {}, Kind::Move},
        {"a storage cell", parts, CellAt(-1, 0, 0), {}, Kind::Move},
        {"an item of another product", parts, CellAt(0, 0, 0), {}, Kind::None},
        {"an equal item at the top of its chain", top->Slot.get(), topTwin->Slot.get(), {}, Kind::None},
        // The merge frees a locked item, so the drop is a merge like any other.
        {"an equal locked item", third->Slot.get(), CellAt(0, 3, 4), {}, Kind::Merge},
        {"its own cell", parts, parts, {}, Kind::None},
        {"no cell, above the board", parts, nullptr, kOffBoard, Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 to = c.over ? CellWorldPosition(*c.over) : c.at;
        Carry(c.from, mid);
        for (int i = 1; i <= 6; ++i) Pointer(PointerPhase::Move, mid + (to - mid) * (static_cast<float>(i) / 6));
        game.Frames(2);
        DropLight& light = *DropLight::Instance;
        EXPECT_EQ(light.litKind(), c.kind);
        EXPECT_EQ(light.litCell(), c.kind == Kind::None ? nullptr : c.over);
        if (c.kind != Kind::None) ExpectDrawnIn(c.over, c.kind);
        if (c.kind == Kind::None) {
            EXPECT_FALSE(light.mergeLight->activeSelf());
            EXPECT_FALSE(light.moveLight->activeSelf());
        }
        EXPECT_EQ(light.sourceCell(), c.from);
        EXPECT_TRUE(light.sourceOutline->activeInHierarchy());
        // Off the board and let go: the item goes home and nothing changes.
        LetGoOffTheBoard();
        EXPECT_EQ(light.litCell(), nullptr);
        game.Frames(40);
    }
    EXPECT_EQ(third->merge.MergeLevelIndex, 3);
    EXPECT_TRUE(CellAt(0, 3, 4)->MergeItemStore->merge.IAmLock);
}

TEST_F(DropLightPlay, TheLightGoesWithTheDropAndTheOutlineWhenTheItemIsBackOrGone) {
    DropLight& light = *DropLight::Instance;
    ItemSlotInfo* from = CellAt(0, 2, 3);
    ItemSlotInfo* twin = CellAt(0, 2, 5);
    ItemSlotInfo* empty = CellAt(0, 1, 4);

    // Let go off the board: dark at once, the outline stays while the item flies home.
    Carry(from, kOffBoard);
    Release(kOffBoard);
    EXPECT_EQ(light.litCell(), nullptr);
    EXPECT_EQ(light.sourceCell(), from);
    game.Frames(40);
    EXPECT_EQ(light.sourceCell(), nullptr);
    EXPECT_FALSE(light.sourceOutline->activeSelf());

    // The board stops taking input mid-drag (a dialogue opens): dark while it is shut, lit
    // again if it opens while the item is still carried.
    Carry(from, CellWorldPosition(*empty));
    ASSERT_EQ(light.litKind(), Kind::Move);
    GameManager::instance->gamestate = GameManager::GameState::DialogueState;
    game.Frames(1);
    EXPECT_EQ(light.litCell(), nullptr);
    GameManager::instance->SetMergingState();
    game.Frames(2);
    EXPECT_EQ(light.litCell(), empty);

    // Moved into the empty cell: the light and the outline go in the frame of the release.
    MergeInfo* part = At(from);
    Release(CellWorldPosition(*empty));
    EXPECT_EQ(At(empty), part);
    EXPECT_EQ(light.litCell(), nullptr);
    EXPECT_EQ(light.sourceCell(), nullptr);
    game.Frames(40);

    // Merged: the same.
    Carry(empty, CellWorldPosition(*twin));
    ASSERT_EQ(light.litKind(), Kind::Merge);
    Release(CellWorldPosition(*twin));
    EXPECT_EQ(twin->MergeItemStore->merge.MergeLevelIndex, 3);
    EXPECT_EQ(light.litCell(), nullptr);
    EXPECT_EQ(light.sourceCell(), nullptr);
    EXPECT_FALSE(light.mergeLight->activeSelf() || light.sourceOutline->activeSelf());
}

// How big the item view is, as a share of its board size.
float Dip(const MergeInfo* v) { return v->transform().localScale().x / MergeInfo::kBoardScale; }

// A press anywhere in the item's cell picks it up, not only over the small box that decides
// where a carried item lands: near the cell's edge a finger is as likely as in its middle.
TEST_F(DropLightPlay, APressNearTheEdgeOfACellCarriesItsItem) {
    ItemSlotInfo* cell = CellAt(0, 2, 3);
    ItemSlotInfo* twin = CellAt(0, 2, 5);
    const Vector2 at = CellWorldPosition(*cell), to = CellWorldPosition(*twin);
    const float step = (to.x - at.x) / 2;
    const Vector2 edge = at + Vector2{step * 0.42f, -step * 0.42f};
    Pointer(PointerPhase::Down, edge);
    for (int i = 1; i <= 6; ++i) Pointer(PointerPhase::Move, edge + (to - edge) * (static_cast<float>(i) / 6));
    game.Frames(2);
    Release(to);
    game.Frames(40);
    EXPECT_EQ(At(cell), nullptr);
    ASSERT_NE(At(twin), nullptr);
    EXPECT_EQ(At(twin)->merge.MergeLevelIndex, 3);
}

TEST_F(DropLightPlay, APressDipsTheItemUntilItIsLetGoOrCarriedOffAndNothingKeepsTheDip) {
    ItemSlotInfo* cell = CellAt(0, 2, 3);
    MergeInfo* part = cell->MergeItemStore.get();
    const Vector2 at = CellWorldPosition(*cell);

    // Held: down to the dip and no further.
    Pointer(PointerPhase::Down, at);
    game.Frames(10);
    EXPECT_NEAR(Dip(part), MergeInfo::kPressDip, 1e-4f);
    Release(at);
    game.Frames(10);
    EXPECT_FLOAT_EQ(Dip(part), 1);
    game.Frames(30);

    // Carried off: back to full size while carried.
    Carry(cell, CellWorldPosition(*CellAt(0, 1, 4)));
    game.Frames(8);
    EXPECT_FLOAT_EQ(Dip(part), 1);
    LetGoOffTheBoard();
    game.Frames(40);

    // Pressed while its merge pop grows: the dip takes the scale over and the release puts
    // it back at board size, not at wherever the pop had got to.
    Carry(CellAt(0, 2, 5), CellWorldPosition(*cell));
    Release(CellWorldPosition(*cell));
    ASSERT_EQ(part->merge.MergeLevelIndex, 3);
    game.Frames(5);
    ASSERT_LT(Dip(part), 0.9f);
    Pointer(PointerPhase::Down, at);
    Release(at);
    game.Frames(30);  // the dip's way back, and the release's trip home
    EXPECT_FLOAT_EQ(Dip(part), 1);
    EXPECT_FALSE(Tweens::IsTweening(part->gameObject()));

    // Pooled while pressed: no view ever comes back from the pool at the dip's size.
    Pointer(PointerPhase::Down, at);
    game.Frames(10);
    ASSERT_LT(Dip(part), 1);
    MergeManager::Instance->DisableThisItem(part, cell);
    EXPECT_FLOAT_EQ(Dip(part), 1);
    EXPECT_FALSE(Tweens::IsTweening(part->gameObject()));
    Release(at);
}

}  // namespace
}  // namespace hv::test
