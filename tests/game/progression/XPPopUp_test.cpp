/*
 * Checks the experience pop-up opened from the header: the progress text, the fill bar and one row
 * for each reward of the coming level-up. The content is changed before the game starts, and
 * SetProgress then decides which entry of the reward table is shown. The three rows are made once
 * and refilled on each opening, so rows without a reward are hidden and rewards beyond the third
 * are not shown.
 */
#include "game/progression/XPPopUp.h"

#include <gtest/gtest.h>

#include "../economy/EconomyTestSupport.h"
#include "engine/ui/Image.h"

namespace hv::test {
namespace {

using XPPopUpTest = EconomyTest;

// Reads the text of a named child of a row; both the child and its Text must exist, as neither
// lookup is checked.
std::string RowText(GameObject* row, const char* part) { return row->Find(part)->GetComponent<Text>()->text; }

TEST_F(XPPopUpTest, ShowsProgressWithoutSpacesAndTheNextLevelUpsRewards) {
    GameFixture game([](GameContent& c) {
        RewardData item;
        item.ProductRequiredCheck = true;
        item.RewardAmount = 2;
        item.productIDsData = ProductRef{0, 0, -1, 1};
        // Entry 1 belongs to level 2, so this item stays out of the first opening and appears in
        // the second.
        c.levelRewards.eXPRewardData.at(1).rewardData.push_back(item);
    });
    game.Start();
    SetProgress(1, 100, 30);
    XPPopUp* popup = Header()._XPPopupScript.get();
    Header().XpPopUpOpen();
    EXPECT_EQ(popup->XPProgressTest->text, "30/100");
    EXPECT_FLOAT_EQ(popup->XPFillBar->fillAmount, 0.3f);
    ASSERT_EQ(popup->TempTaskRewardShowScript.size(), 3u);
    // Level 1 pays 30 coins: one row, the currency picture, its kind's name and "+30".
    GameObject* first = popup->TempTaskRewardShowScript[0].get();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->Find("Icon")->GetComponent<Image>()->sprite,
              CurrencyManagerScript::Instance->CurrencyPicture(RewardName::Crowns));
    EXPECT_EQ(RowText(first, "DescriptionText"), "Crowns");
    EXPECT_EQ(RowText(first, "AmountText"), "+30");
    EXPECT_FALSE(first->Find("InfoButton")->activeSelf());
    EXPECT_FALSE(popup->TempTaskRewardShowScript[1]->activeSelf());

    // Shown again at level 2: rows are reused and refilled, an item row by catalogue name.
    Header().XpPopUpClose();
    SetProgress(2, 150, 200);
    Header().XpPopUpOpen();
    EXPECT_EQ(popup->TempTaskRewardShowScript.size(), 3u);
    EXPECT_EQ(popup->XPProgressTest->text, "200/150");
    // 200 / 150 is about 1.33; the bar stops at full, while the text above keeps the real numbers.
    EXPECT_FLOAT_EQ(popup->XPFillBar->fillAmount, 1.0f);
    // The item was appended to level 2's list and fills the third row, which shows that hidden
    // rows are turned on again when needed.
    GameObject* itemRow = popup->TempTaskRewardShowScript[2].get();
    EXPECT_TRUE(itemRow->activeSelf());
    EXPECT_EQ(RowText(itemRow, "DescriptionText"), "Old Saw");
    EXPECT_EQ(itemRow->Find("Icon")->GetComponent<Image>()->sprite, "old_saw");
    EXPECT_EQ(RowText(itemRow, "AmountText"), "+2");
}

TEST_F(XPPopUpTest, ARewardListLongerThanTheRowsShowsOnlyTheRows) {
    GameFixture game([](GameContent& c) {
        // Pads level 1's list with copies of its first reward up to four, one more than there are
        // rows.
        auto& list = c.levelRewards.eXPRewardData.at(0).rewardData;
        while (list.size() < 4) list.push_back(list.front());
    });
    game.Start();
    Header().XpPopUpOpen();
    XPPopUp* popup = Header()._XPPopupScript.get();
    ASSERT_EQ(popup->TempTaskRewardShowScript.size(), 3u);
    for (auto& row : popup->TempTaskRewardShowScript) EXPECT_TRUE(row->activeSelf());
}

}  // namespace
}  // namespace hv::test
