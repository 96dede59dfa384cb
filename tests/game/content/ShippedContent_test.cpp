// The shipped content holds the places the game code and the first play rely on.
#include <vector>

#include <gtest/gtest.h>

#include "game/content/ContentLoader.h"

namespace hv {
namespace {

// The content is loaded once for the whole suite and shared by its tests. SetUpTestSuite fills the
// two statics, SetUp stops each test when the load failed, and the bodies read through c(), which
// is const so that one test can't change what the next one sees. TearDownTestSuite frees the
// content after the last test.
class ShippedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content_ = new GameContent;
        std::vector<ContentError> errors;
        loaded_ = LoadContent(std::filesystem::path(HV_SHIPPED_CONTENT_DIR), *content_, errors);
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so the bodies can assume content
    // that loaded.
    void SetUp() override { ASSERT_TRUE(loaded_) << "the shipped content does not validate"; }
    const GameContent& c() const { return *content_; }

    static GameContent* content_;
    static bool loaded_;
};

// Static members that aren't const need a definition outside the class, or the test won't link.
GameContent* ShippedContent::content_ = nullptr;
bool ShippedContent::loaded_ = false;

TEST_F(ShippedContent, HasTheFixedThrowers) {
    const auto& cat = c().catalogue;
    // The arguments are family, line and level. In the four-part form used in the message, the
    // type sits third, and -1 there means a level of the thrower itself, not an item it throws.
    const SpriteData* buried = cat.ThrowerLevel(0, 0, 3);
    ASSERT_NE(buried, nullptr);
    EXPECT_FALSE(buried->StartThrowItem) << "(0, 0, -1, 3) is a part: the tutorial's second merge makes the thrower";
    ASSERT_NE(cat.ThrowerLevel(0, 0, 4), nullptr);
    EXPECT_TRUE(cat.ThrowerLevel(0, 0, 4)->StartThrowItem);
    ASSERT_NE(cat.ThrowerLevel(0, 5, 4), nullptr);
    EXPECT_TRUE(cat.ThrowerLevel(0, 5, 4)->StartThrowItem);
    EXPECT_GE(cat.itemSprites.at(0).itemSpritesCategory.size(), 6u);

    const ItemSpritesCategory* currency = cat.Line(2, 1);
    ASSERT_NE(currency, nullptr);
    ASSERT_EQ(currency->MergeSprites.size(), 4u);
    const ItemsCategory order[] = {ItemsCategory::XP, ItemsCategory::Crystal, ItemsCategory::Crown,
                                   ItemsCategory::Energy};
    // The position of a type in the line decides its currency, so reordering the types in the
    // content fails here even if all four are still present.
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(cat.Product(2, 1, t, 0)->itemcategory, order[t]) << "type " << t;
    }
    ASSERT_NE(cat.Product(catalogue_ids::kBonusItem), nullptr);
    // The order of the conditions matters: the line must exist and have a level before index 0 is
    // read.
    EXPECT_TRUE(cat.Line(2, 0) && !cat.Line(2, 0)->spriteData.empty() && cat.Line(2, 0)->spriteData[0].StartThrowItem)
        << "family 2 line 0 is the free thrower";
}

TEST_F(ShippedContent, ThrownChainsHaveFiveToTenLevels) {
    for (const auto& family : c().catalogue.itemSprites) {
        for (const auto& line : family.itemSpritesCategory) {
            // The limits apply to each type's merge chain, in every family, including the currency
            // line.
            for (const auto& type : line.MergeSprites) {
                EXPECT_GE(type.MergeItem.size(), 5u) << line.ItemName;
                EXPECT_LE(type.MergeItem.size(), 10u) << line.ItemName;
            }
        }
    }
}

TEST_F(ShippedContent, StartBoardFitsTheTutorial) {
    int freeParts = 0;
    int buriedParts = 0;
    for (const auto& set : c().board.gridSlot.at(0).SetOfItemManagers) {
        for (std::size_t i = 0; i < set.StartItems.size(); ++i) {
            const auto& item = set.StartItems[i];
            // StartItems and itemPositionData are read with the same index, so they must stay
            // parallel. Cells that aren't available or hold no item don't count.
            if (!set.itemPositionData[i].ItemAvaliable || !item.productIDsData) continue;
            // Either flag is enough to hide an item.
            const bool hidden = item.IAmLocked || item.IAmCoverd;
            if (*item.productIDsData == catalogue_ids::kTutorialPart && !hidden) ++freeParts;
            if (*item.productIDsData == catalogue_ids::kTutorialBuriedPart && hidden) ++buriedParts;
        }
    }
    // The counts are exact: a third free part fails just as a missing one does.
    EXPECT_EQ(freeParts, 2);
    EXPECT_EQ(buriedParts, 1);
}

TEST_F(ShippedContent, FirstOrderFitsTheFirstThrowerAndPaysTheRewardThrower) {
    const auto& task0 = c().areas.at(0).taskdata.at(0).levelDataScriptable.leveldata.at(1).ChoiceData;
    const SpriteData* first = c().catalogue.ThrowerLevel(0, 0, 4);
    ASSERT_NE(first, nullptr);
    for (const auto& choice : task0.choicesData) {
        int taps = 0;
        for (const auto& need : choice.productRequired) {
            const ProductRef& r = need.productIDsData;
            // Made by the first working thrower: its line, a type it throws, reachable by merging.
            EXPECT_EQ(r.MainThrowerIndex, 0);
            EXPECT_EQ(r.ThrowerIndex, 0);
            // The cast also rejects a type of -1, which becomes a huge unsigned value and fails
            // the comparison.
            EXPECT_LT(static_cast<std::size_t>(r.ItemTypeIndex), c().catalogue.Line(0, 0)->MergeSprites.size());
            // Each merge joins two items, so the cost doubles per level above the lowest thrown
            // one. Two items one level up cost 2 << 1 = 4 taps; one item three levels up costs 1
            // << 3 = 8, the whole allowance. The required level must not be below
            // ThrowItemMinLevel, since a negative shift is undefined.
            taps += need.ProductAmount << (r.ItemMergeLevel - first->ThrowItemMinLevel);
        }
        EXPECT_LE(taps, 8) << "the first order should take only a few taps";
        // Reset per choice, so whichever one the player picks has to pay the thrower.
        bool paysRewardThrower = false;
        for (const auto& reward : choice.rewardData) {
            paysRewardThrower = paysRewardThrower || (reward.ProductRequiredCheck && reward.productIDsData &&
                                                      *reward.productIDsData == catalogue_ids::kRewardThrower);
        }
        EXPECT_TRUE(paysRewardThrower);
    }
}

TEST_F(ShippedContent, AnEarlyTaskPaysAWorkingCurrencyThrower) {
    bool found = false;
    const auto& tasks = c().areas.at(0).taskdata;
    // Only the first three tasks count as early; the size check comes first in case the area has
    // fewer.
    for (std::size_t t = 0; t < tasks.size() && t < 3; ++t) {
        for (const auto& choice : tasks[t].levelDataScriptable.leveldata.at(1).ChoiceData.choicesData) {
            for (const auto& reward : choice.rewardData) {
                if (!reward.ProductRequiredCheck || !reward.productIDsData) continue;
                const ProductRef& r = *reward.productIDsData;
                const SpriteData* level =
                    c().catalogue.ThrowerLevel(r.MainThrowerIndex, r.ThrowerIndex, r.ItemMergeLevel);
                // A level that is still only a part doesn't count: the level must exist and have
                // StartThrowItem set.
                found = found || (r.MainThrowerIndex == 2 && r.ThrowerIndex == 1 && r.ItemTypeIndex == -1 && level &&
                                  level->StartThrowItem);
            }
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(ShippedContent, HasTheStoryAndSideTasksTheGameNeeds) {
    ASSERT_GE(c().areas.size(), 3u);
    for (const auto& area : c().areas) {
        EXPECT_GE(area.taskdata.size(), 6u) << area.AreaName;
        EXPECT_LE(area.taskdata.size(), 8u) << area.AreaName;
    }
    for (const auto& building : c().map.buildings) {
        EXPECT_GE(building.BuildingSprite.size(), 2u) << building.Name;
        EXPECT_LE(building.BuildingSprite.size(), 4u) << building.Name;
    }
    // Fatal, because the lines below index sideTasks without a check, and the first task names
    // index 1 as its successor.
    ASSERT_GE(c().sideTasks.size(), 2u);
    EXPECT_LE(c().sideTasks[0].sideTaskDataScriptable.TaskStartTimer, 0.0f);
    EXPECT_EQ(c().sideTasks[0].NextSideTaskDataManagerScript, std::vector<int>{1});
    EXPECT_EQ(c().levelRewards.eXPRewardData.size(), 50u);
    EXPECT_EQ(c().board.SetOfItemManagerStore.itemPositionData.size(), 3u);
}

}  // namespace
}  // namespace hv
