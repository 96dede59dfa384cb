// The two faces: the merge area opens over the map with a fade, closes back to it, and
// the map camera is locked meanwhile. Driven on the fixture scene through the UI manager's
// own calls, the way the map button, the back button and the story panels call it.
#include "game/shell/UIManagerScript.h"

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/board/MergePanelScript.h"
#include "game/board/TutorialSteps.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/shell/GameManager.h"
#include "game/story/ChoiceButtonScript.h"

namespace hv::test {
namespace {

// Stands in for the map's touch camera and its input: only its switch matters here.
class Switch : public ComponentOf<Switch> {};

// Runs the shipped scene and keeps borrowed pointers into it. The scene and its engine own the
// objects behind haptics, ui and panel, so those pointers are good only while game lives.
class FaceTest : public ::testing::Test {
protected:
    // The static instances are set once the scene has started, so Start() has to come first.
    void SetUp() override {
        game.Start();
        auto h = std::make_unique<RecordingHaptics>();
        // The pointer is taken before the move, because the engine owns the recorder afterwards
        // and h is empty.
        haptics = h.get();
        game.engine().SetHaptics(std::move(h));
        ui = UIManagerScript::Instance;
        panel = MergePanelScript::Instance;
        ASSERT_TRUE(ui && panel);
        GameObject* map = game.engine().scene().Find("Canvas/Map");
        // Both switches are plain components on the map object, so the tests can read from
        // enabled() whether the camera and its input are locked.
        ui->mobileTouchCamera = map->AddComponent<Switch>();
        ui->touchInputControl = map->AddComponent<Switch>();
    }
    // A null handle counts as not shown, and so does an active object under a hidden parent.
    bool Shown(const Ref<GameObject>& g) const { return g && g->activeInHierarchy(); }
    bool MapUp() const { return Shown(ui->AllCanvas); }
    // Zero means the board is in view, and OutX means it rests outside.
    float GridX() const { return panel->MergeGridPanel->transform().localPosition().x; }
    float SideX() const { return panel->SideTaskMergeGridPanel->transform().localPosition().x; }

    GameFixture game;
    RecordingHaptics* haptics = nullptr;
    UIManagerScript* ui = nullptr;
    MergePanelScript* panel = nullptr;
};

TEST_F(FaceTest, TheGameStartsOnTheMapAndTheBoardSlidesInOverIt) {
    EXPECT_TRUE(MapUp());
    EXPECT_TRUE(Shown(ui->MainCanvas));
    EXPECT_FALSE(Shown(panel->MergeBG));
    EXPECT_FLOAT_EQ(GridX(), panel->OutX);

    ui->MergeAreaOpen(0);
    EXPECT_EQ(ui->GridID, 0);
    EXPECT_TRUE(ui->MergePanelOpenCheck);
    EXPECT_TRUE(Shown(ui->FadeInFadeOutPanel));
    EXPECT_EQ(haptics->calls, std::vector<std::string>{"medium"});
    game.Frames(2);
    EXPECT_FALSE(ui->CameraUnlocked()) << "locked from the start of the open";
    game.Frames(28);  // half a second: the faces switch under the fade
    EXPECT_FALSE(MapUp());
    EXPECT_TRUE(Shown(panel->MergeBG));
    // 75 frames, or 1.25 s, have now passed since the opening.
    game.Frames(45);
    EXPECT_NEAR(GridX(), 0, 1e-3) << "in after the slide's delay and its 0.3 s";
    EXPECT_NEAR(panel->MergeGridPanel->transform().localPosition().y, 84, 1e-3);
    // This makes 135 frames, or 2.25 s, which is past the two seconds after which the fade hides
    // itself.
    game.Frames(60);
    EXPECT_NEAR(panel->MergeStoragePanel->transform().localPosition().x, 0, 1e-3);
    EXPECT_FALSE(Shown(ui->FadeInFadeOutPanel)) << "the fade hides itself two seconds after it was shown";

    ui->MergeAreaClose();
    EXPECT_FALSE(ui->MergePanelOpenCheck);
    EXPECT_TRUE(Shown(ui->FadeInFadeOutPanel));
    // 31 frames is just over half a second, the middle of the fade, where the faces switch back.
    // The board is already at OutX, while the camera stays locked until about one second, which
    // the next 32 frames reach.
    game.Frames(31);
    EXPECT_TRUE(MapUp());
    EXPECT_FLOAT_EQ(GridX(), panel->OutX);
    EXPECT_FALSE(Shown(panel->MergeBG));
    EXPECT_FALSE(ui->CameraUnlocked()) << "the map stays still until the fade is over";
    game.Frames(32);
    EXPECT_TRUE(ui->CameraUnlocked());
    EXPECT_TRUE(Shown(ui->MainCanvas));
}

TEST_F(FaceTest, ARefusedOpeningOnlyHidesTheInfoPanel) {
    GameObject* info = game.engine().scene().CreateObject("InfoPanel");
    ui->popUpPanelScript->InfoPanel = info;
    ui->MergePanelButtonWork = false;
    // GridID starts at 1 so that a refused MergeAreaOpen(0) that still wrote its argument would
    // show up as 0.
    ui->GridID = 1;
    ui->MergeAreaOpen(0);
    EXPECT_FALSE(info->activeSelf());
    EXPECT_EQ(ui->GridID, 1);
    EXPECT_FALSE(ui->MergePanelOpenCheck);
    EXPECT_TRUE(haptics->calls.empty());
    EXPECT_FALSE(Shown(ui->FadeInFadeOutPanel));
    // A second and a half is enough for a delayed face switch or slide to show, had the refused
    // call started one.
    game.Frames(90);
    EXPECT_TRUE(MapUp());
    EXPECT_FLOAT_EQ(GridX(), panel->OutX);
    EXPECT_TRUE(ui->CameraUnlocked());
}

// Counts the calls that start a tutorial and ignores the rest, which only need a body because the
// interface demands them.
class RecordingTutorial : public TutorialSteps {
public:
    void SayOnTalkBubble(const std::string& text) override { said.push_back(text); }
    void SecondThrowerPartTip() override {}
    void QueuedThrowerUsed() override {}
    void QueuedItemUsed() override {}
    void StartTaskBarTutorial() override { ++taskBar; }
    void AllowInfoPanelTutorial() override { ++infoPanel; }
    std::vector<std::string> said;
    int taskBar = 0, infoPanel = 0;
};

TEST_F(FaceTest, TheTaskBarTutorialStartsOnlyOnTheFirstOpeningAfterTheTaskCard) {
    RecordingTutorial tutorial;
    // The binding is kept in a local for the whole test. Being declared after tutorial, it is
    // destroyed first, while the object it refers to still exists.
    auto bound = Port<TutorialSteps>::Bind(tutorial);
    game.OpenMergeArea(0);
    EXPECT_EQ(tutorial.taskBar, 0) << "nothing pending yet";
    game.CloseMergeArea();
    ui->tutorialPendingForTask1 = true;
    // The side board is opened by the direct call so that the count and the flag can be checked
    // before a frame runs; the 90 frames below let the opening finish before the close.
    ui->MergeAreaOpen(1);
    EXPECT_EQ(tutorial.taskBar, 0) << "the side-task board leaves it pending";
    EXPECT_TRUE(ui->tutorialPendingForTask1);
    game.Frames(90);
    game.CloseMergeArea();
    game.OpenMergeArea(0);
    EXPECT_EQ(tutorial.taskBar, 1);
    EXPECT_EQ(tutorial.infoPanel, 1);
    EXPECT_FALSE(ui->tutorialPendingForTask1);
    // The flag was cleared by the opening that started the tutorial, so opening the same board
    // again must leave the count at 1.
    game.CloseMergeArea();
    game.OpenMergeArea(0);
    EXPECT_EQ(tutorial.taskBar, 1);
}

// Two numbers part ways here. The UI manager's GridID stays 1 after the close call and falls back
// to 0 during the fade, while the panel's currentGridID still holds 1, the board that was closed.
TEST_F(FaceTest, ClosingAfterTheSideBoardClosesItAndLeavesTheMainBoardNamed) {
    game.OpenMergeArea(1);
    EXPECT_EQ(ui->GridID, 1);
    EXPECT_NEAR(SideX(), 0, 1e-3);
    EXPECT_TRUE(Shown(panel->SideTaskMergeBG));
    EXPECT_FLOAT_EQ(GridX(), panel->OutX) << "the main board stays out";
    ui->MergeAreaClose();
    EXPECT_EQ(ui->GridID, 1) << "until the middle of the fade";
    game.Frames(70);
    EXPECT_EQ(ui->GridID, 0);
    EXPECT_EQ(panel->currentGridID, 1);
    EXPECT_FLOAT_EQ(SideX(), panel->OutX);
    EXPECT_FALSE(Shown(panel->SideTaskMergeBG));
    EXPECT_FALSE(Shown(panel->SideTaskMergeGridPanel));
    EXPECT_FALSE(Shown(panel->MergeBG));
}

// After 35 frames, about 0.58 s, the faces have already switched but the slide has not begun. The
// 120 frames after the close leave time for a slide that was not cancelled to bring the board in,
// so finding it at OutX shows that it was dropped.
TEST_F(FaceTest, ACloseDuringTheOpeningLeavesTheBoardOut) {
    ui->MergeAreaOpen(0);
    game.Frames(35);  // the board's slide is waiting for its delay
    ui->MergeAreaClose();
    game.Frames(120);
    EXPECT_TRUE(MapUp());
    EXPECT_FLOAT_EQ(GridX(), panel->OutX);
}

TEST_F(FaceTest, ALockAfterAnUnlockInTheSameFrameWins) {
    struct Case {
        const char* order;
        bool lockLast;
    };
    for (Case c : {Case{"unlock then lock", true}, Case{"lock then unlock", false}}) {
        // Both cases start from a locked camera, so the check right after the two calls can tell a
        // waiting unlock from one that acted at once.
        ui->CameraMovementStop();
        game.Frames(1);
        ASSERT_FALSE(ui->CameraUnlocked());
        if (c.lockLast) {
            ui->CameraMovementStart();
            ui->CameraMovementStop();
        } else {
            ui->CameraMovementStop();
            ui->CameraMovementStart();
        }
        EXPECT_FALSE(ui->CameraUnlocked()) << c.order << ": an unlock waits for the next frame";
        game.Frames(1);
        EXPECT_EQ(ui->CameraUnlocked(), !c.lockLast) << c.order;
        EXPECT_EQ(ui->mobileTouchCamera->enabled(), !c.lockLast) << c.order;
        EXPECT_EQ(ui->touchInputControl->enabled(), !c.lockLast) << c.order;
        // Five more frames show that no postponed unlock is left over to flip the result later.
        game.Frames(5);
        EXPECT_EQ(ui->CameraUnlocked(), !c.lockLast) << c.order;
    }
}

TEST_F(FaceTest, AllPanelDisableHidesTheStoryPanelsAndSnapsTheBoardOut) {
    game.OpenMergeArea(0);
    // The story panels are switched on by hand, so that finding them hidden is the work of
    // AllPanelDisable().
    ui->DialogPanel->SetActive(true);
    ui->ChoicePanel->SetActive(true);
    ui->AllPanelDisable();
    EXPECT_FALSE(Shown(ui->DialogPanel));
    EXPECT_FALSE(Shown(ui->ChoicePanel));
    EXPECT_FALSE(Shown(ui->MainCanvas));
    EXPECT_FLOAT_EQ(GridX(), panel->OutX) << "at once, without a slide";
    // The board is out in the same call, but the camera needs one frame because an unlock takes
    // effect on the next one.
    game.Frames(1);
    EXPECT_TRUE(ui->CameraUnlocked());
}

// No story has run yet, so the templates come from the scene's start alone. They wait inactive
// under the parents given in the UI manager.
TEST_F(FaceTest, TheStoryTemplatesAreMadeOnceAtStart) {
    ASSERT_TRUE(ui->tempDialogObject);
    EXPECT_EQ(ui->tempDialogObject->parent(), ui->DialogObjectSpawnParent.get());
    EXPECT_FALSE(ui->tempDialogObject->activeSelf());
    // The size is asserted before the loop indexes the list. Each button's ButtonID must equal its
    // place there, 0 to 2.
    ASSERT_EQ(ui->choicedialogbutton.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const ChoiceButtonStore& store = ui->choicedialogbutton[static_cast<std::size_t>(i)];
        ASSERT_TRUE(store.ChoiceDialogButton);
        EXPECT_EQ(store.ChoiceDialogButton->ButtonID, i);
        EXPECT_TRUE(store.ChoiceDialogCheck);
        EXPECT_TRUE(store.ChoiceDialogButton->ChoiceButton);
        EXPECT_EQ(store.ChoiceDialogButton->gameObject()->parent(), ui->ChoiceButtonParent.get());
        EXPECT_FALSE(store.ChoiceDialogButton->gameObject()->activeSelf());
    }
}

TEST(GameState, TheStateGatesTheBoardAndNamesItsValue) {
    GameFixture game;
    game.Start();
    GameManager* gm = GameManager::instance;
    ASSERT_TRUE(gm && gm->IsMergingState());
    gm->SetDialogueState();
    EXPECT_TRUE(gm->IsDialogueState());
    EXPECT_FALSE(GameManager::Merging());
    gm->SetEnvironmentState();
    // The number itself is checked, so reordering the states in the enum would fail here.
    EXPECT_EQ(static_cast<int>(gm->gamestate), 2);
    EXPECT_FALSE(GameManager::Merging());
    gm->SetMergingState();
    EXPECT_TRUE(GameManager::Merging());
}

}  // namespace
}  // namespace hv::test
