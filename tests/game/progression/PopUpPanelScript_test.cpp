/*
 * Drives the pop-up holder inside a running game. Asking for a panel that has not been assigned
 * does nothing, an assigned panel is shown and has its data refreshed, and the task-complete panel
 * stays active until its inner frame has finished shrinking. Recording objects bound to a Port
 * stand on the receiving side, so the tests can count the holder's calls or compare their order.
 * The holder's instance is read only after a frame has run.
 */
#include "game/progression/PopUpPanelScript.h"

#include <gtest/gtest.h>

#include "../economy/EconomyTestSupport.h"
#include "engine/scene/Scene.h"
#include "game/progression/LessEnergyPanelData.h"
#include "game/progression/MainViewControl.h"

namespace hv::test {
namespace {

using PopUpTest = EconomyTest;

TEST_F(PopUpTest, PanelsThatAreNotInTheSceneAreNotOpened) {
    GameFixture game;
    game.Start();
    game.Frames(1);
    PopUpPanelScript* popups = PopUpPanelScript::Instance;
    ASSERT_NE(popups, nullptr);
    struct Data : LessEnergyPanelData {
        int refreshed = 0;
        void UpdateLessPanelData() override { ++refreshed; }
    } data;
    auto bound = Port<LessEnergyPanelData>::Bind(data);
    const int& refreshed = data.refreshed;
    popups->LessEnergyPanelOpen();
    popups->InfoPanelOpen(0, 0, 0, 0);
    popups->TaskCompletePanelOpen();
    popups->SidePanelOpen();
    std::vector<RewardData> none;
    popups->SideTaskCompletePanelOpen(1, 0, 3, none, 0);
    EXPECT_EQ(refreshed, 0);

    // Once the panel exists it is shown and refreshes its data.
    GameObject* panel = game.engine().scene().CreateObject("LessEnergyPanel");
    popups->LessEnergyPanel = panel;
    // Hidden first, so that finding it active afterwards proves the open call did it.
    panel->SetActive(false);
    popups->LessEnergyPanelOpen();
    EXPECT_TRUE(panel->activeSelf());
    // Exactly one: the earlier open without a panel left the count at 0.
    EXPECT_EQ(refreshed, 1);
    popups->LessEnergyPanelClose();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PopUpTest, TaskCompletePanelShrinksItsFrameBeforeItCloses) {
    GameFixture game;
    Engine& e = game.Start();
    game.Frames(1);
    PopUpPanelScript* popups = PopUpPanelScript::Instance;
    GameObject* panel = e.scene().CreateObject("TaskCompletePanel");
    GameObject* inner = e.scene().CreateObject("Inner", panel);
    popups->TaskCompletePanel = panel;
    popups->InnerPanel = inner;
    struct View : MainViewControl {
        std::vector<std::string> calls;
        void CameraMovementStop() override { calls.push_back("stop"); }
        void CameraMovementStart() override { calls.push_back("start"); }
        void ShowMainCanvas() override { calls.push_back("canvas"); }
    } view;
    auto bound = Port<MainViewControl>::Bind(view);
    const std::vector<std::string>& camera = view.calls;
    panel->SetActive(false);
    popups->TaskCompletePanelOpen();
    EXPECT_TRUE(panel->activeSelf());
    popups->TaskCompletePanelClose();
    // 15 frames land in the middle of the shrink, so the panel is still active and the scale is
    // already below 1. The 20 after that, 35 in all, see it closed and the scale back at 1, ready
    // for the next opening.
    game.Frames(15);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LT(inner->transform().localScale().x, 1.0f);
    game.Frames(20);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(inner->transform().localScale().x, 1.0f);
    EXPECT_EQ(camera, (std::vector<std::string>{"stop", "start", "canvas"}));
}

}  // namespace
}  // namespace hv::test
