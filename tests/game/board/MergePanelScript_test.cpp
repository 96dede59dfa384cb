// The item-use buttons of the merge panel: queued rewards reach the open board through
// them, one tap at a time, and never get lost on a full board or a stop.
#include "game/board/MergePanelScript.h"

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/SimpleItemUseButtonScript.h"
#include "game/board/UseItemButtonScript.h"

namespace hv::test {
namespace {

// The two products differ in the list they queue in: type index 0 goes to list 1 of a board's
// queue, and type index -1 goes to list 0.
constexpr ProductRef kSimple{0, 0, 0, 0};
constexpr ProductRef kThrower{0, 0, -1, 1};

// Starts the game for each test and keeps plain pointers to the board manager, the panel and its
// two buttons. Tests queue rewards, open a board, tap, and then compare the queue, the board and
// the badge.
class ItemUseTest : public ::testing::Test {
protected:
    void SetUp() override { Begin(); }
    // Kept apart from SetUp so a test can call it again after closing the game: the pointers
    // belong to the running game and must be fetched anew after a restart.
    void Begin() {
        game.Start();
        mm = MergeManager::Instance;
        panel = MergePanelScript::Instance;
        ASSERT_TRUE(mm && panel && mm->Product(kSimple) && mm->Product(kThrower));
        simple = panel->simpleItemUseButtonScript.get();
        thrower = panel->useItemButtonScript.get();
        ASSERT_TRUE(simple && thrower);
    }
    void Queue(ProductRef r, int n, int grid = 0) {
        for (int i = 0; i < n; ++i)
            mm->ItemStore(r.MainThrowerIndex, r.ThrowerIndex, r.ItemTypeIndex, r.ItemMergeLevel, grid);
    }
    // The queue is indexed by board first, then by list: 0 for throwers, 1 for simple items.
    std::size_t Queued(int grid, int list) const {
        return mm->gridItemStore[static_cast<std::size_t>(grid)]
            .allItemStore[static_cast<std::size_t>(list)]
            .itemstore.size();
    }
    int Items(int grid) const { return static_cast<int>(mm->ItemsOf(grid).size()); }
    // A tap on the button where a player's finger lands.
    void Press(Component* button) {
        Vector2 at = button->transform().position().xy();
        // Checks what lies under the point before tapping, so a button covered by something else
        // fails here instead of the tap quietly going elsewhere.
        ASSERT_EQ(Input::HitTest(game.engine().scene(), at), button->gameObject()) << "the button takes the tap";
        game.engine().input().Queue({PointerPhase::Down, at});
        game.Frames(1);
        game.engine().input().Queue({PointerPhase::Up, at});
        game.Frames(40);  // the item's flight
    }
    // An unset reference counts as not shown, and so does an object whose parent is inactive.
    bool Shown(const Ref<GameObject>& g) const { return g && g->activeInHierarchy(); }
    void FillBoard(int grid) {
        // The limit of 500 ends the loop if the board never fills, and the assertion after it then
        // reports the failure instead of the test hanging.
        for (int guard = 0; guard < 500 && !mm->FindEmptySlot(grid).empty(); ++guard)
            mm->SecondItemThrower(kSimple.MainThrowerIndex, kSimple.ThrowerIndex, kSimple.ItemTypeIndex,
                                  kSimple.ItemMergeLevel, nullptr, grid);
        game.Frames(40);
        ASSERT_TRUE(mm->FindEmptySlot(grid).empty());
    }

    GameFixture game;
    MergeManager* mm = nullptr;
    MergePanelScript* panel = nullptr;
    SimpleItemUseButtonScript* simple = nullptr;
    UseItemButtonScript* thrower = nullptr;
};

TEST_F(ItemUseTest, ASimpleQueueCountsDownOnItsBadgeUntilTheButtonGoes) {
    game.OpenMergeArea(0);
    EXPECT_FALSE(simple->gameObject()->activeInHierarchy()) << "nothing queued";
    // Queued with the board already open: the button must appear at once, as no frame runs before
    // the check.
    Queue(kSimple, 3);
    ASSERT_TRUE(simple->gameObject()->activeInHierarchy());
    EXPECT_EQ(simple->Icon->sprite, mm->Product(kSimple)->ProductSprite);
    const int before = Items(0);
    // Of three queued, the first two taps leave 2 and then 1 on the badge; the third empties the
    // list and hides the button.
    for (const char* left : {"2", "1"}) {
        Press(simple);
        EXPECT_TRUE(Shown(simple->AmountShowObject)) << left;
        EXPECT_EQ(simple->AmountShowText->text, left);
    }
    Press(simple);
    EXPECT_FALSE(simple->gameObject()->activeSelf());
    EXPECT_EQ(Queued(0, 1), 0u);
    EXPECT_EQ(Items(0), before + 3);
}

TEST_F(ItemUseTest, TheBadgeShowsTheQueueWhenTheBoardOpens) {
    Queue(kSimple, 3);  // queued while the map is up
    Queue(kThrower, 1);
    game.OpenMergeArea(0);
    EXPECT_TRUE(simple->gameObject()->activeInHierarchy());
    EXPECT_EQ(simple->AmountShowText->text, "3");
    EXPECT_TRUE(thrower->gameObject()->activeInHierarchy());
    EXPECT_EQ(thrower->Icon->sprite, mm->Product(kThrower)->ProductSprite);
}

TEST_F(ItemUseTest, OpeningTheSideBoardWithEmptyQueuesHidesBothButtons) {
    Queue(kSimple, 2);
    Queue(kThrower, 1);
    game.OpenMergeArea(0);
    // Both buttons must be on here, or finding them hidden on the side board would prove nothing.
    ASSERT_TRUE(simple->gameObject()->activeSelf() && thrower->gameObject()->activeSelf());
    game.CloseMergeArea();
    game.OpenMergeArea(1);
    EXPECT_FALSE(simple->gameObject()->activeSelf());
    EXPECT_FALSE(thrower->gameObject()->activeSelf());
    Queue(kSimple, 1, 0);
    EXPECT_FALSE(simple->gameObject()->activeSelf()) << "an item for the closed main board changes no button";
}

TEST_F(ItemUseTest, AFullBoardTakesNothingAndTheQueueStays) {
    Queue(kSimple, 2);
    Queue(kThrower, 1);
    game.OpenMergeArea(0);
    FillBoard(0);
    const int before = Items(0);
    // Calls the buttons' action directly, with no tap in between, so the refusal comes from the
    // action itself.
    simple->ItemUse();
    thrower->ItemUse();
    game.Frames(40);
    EXPECT_EQ(Items(0), before);
    EXPECT_EQ(Queued(0, 1), 2u);
    EXPECT_EQ(Queued(0, 0), 1u);
    EXPECT_EQ(simple->AmountShowText->text, "2");
    EXPECT_TRUE(thrower->gameObject()->activeSelf());
}

TEST_F(ItemUseTest, APlacedRewardIsOnDiskWithTheShorterQueueAtOnce) {
    Queue(kThrower, 2);
    game.OpenMergeArea(0);
    const int before = Items(0);
    Press(thrower);
    ASSERT_EQ(Items(0), before + 1);
    // What a stop right now would leave: the saved board has the thrower, the saved queue
    // one fewer.
    auto disk = game.StoreOnDisk();
    // Read from the stored text rather than from the manager, whose memory would show the shorter
    // queue even if nothing had been saved.
    std::vector<GridItemStore> queue;
    ASSERT_TRUE(FromJsonText(disk->GetString("GetRewardItemStore"), queue));
    EXPECT_EQ(queue[0].allItemStore[0].itemstore.size(), 1u);
    int saved = 0;
    for (const auto& set : mm->gridSlot[0].SetOfItemManagers) {
        SetItems items;
        ASSERT_TRUE(FromJsonText(disk->GetString(GameKeys::SetItemsKey(mm->Id, set->id)), items));
        // The two arrays run in parallel: an entry in merge counts only when the Slot entry at the
        // same index is not empty.
        for (std::size_t i = 0; i < items.merge.size(); ++i)
            if (!items.Slot[i].Empty && items.merge[i].Identity() == kThrower) ++saved;
    }
    int shown = 0;
    for (MergeInfo* v : mm->ItemsOf(0))
        if (v->merge.Identity() == kThrower) ++shown;
    // Compares with what the board shows rather than with 1, so throwers that were there before
    // the tap do not upset the check.
    EXPECT_EQ(saved, shown);
}

TEST_F(ItemUseTest, TheHandOnTheSimpleButtonGoesForGoodAfterItsFirstUse) {
    Queue(kSimple, 3);
    game.OpenMergeArea(0);
    EXPECT_TRUE(Shown(simple->TutorialHand));
    Press(simple);
    EXPECT_FALSE(Shown(simple->TutorialHand));
    // The default of 0 makes a missing key fail, so the flag must really have been written by the
    // first use.
    EXPECT_EQ(game.StoreOnDisk()->GetInt("SimpleItemUseButtonTutorialHand", 0), 1);
    game.Close();
    Begin();
    game.OpenMergeArea(0);
    ASSERT_TRUE(simple->gameObject()->activeInHierarchy());
    // Three were queued and one was used before the restart, which leaves 2.
    EXPECT_EQ(simple->AmountShowText->text, "2") << "the queue came back from the save";
    EXPECT_FALSE(Shown(simple->TutorialHand));
}

}  // namespace
}  // namespace hv::test
