// The scene is built from the layout files as they are on disk when the content loads: a
// node moved in content/ui/ sits at its new place in the built scene, and still works.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/ui/Button.h"
#include "game/board/MergePanelScript.h"
#include "game/shell/GameUiKinds.h"

namespace hv::test {
namespace {

TEST(SceneLayout, NodesMovedInTheLayoutFilesMoveInTheBuiltScene) {
    ContentCopy copy;
    // The XP button in the header, and the XP pop-up it opens.
    copy.Patch("ui/header.json", nlohmann::json::parse(R"([{"op": "replace", "path": "/nodes/0/children/13/position", "value": [-300, -700]}])"));
    copy.Patch("ui/popups.json", nlohmann::json::parse(R"([{"op": "replace", "path": "/nodes/0/children/0/position", "value": [0, -250]}])"));
    GameContent moved;
    std::vector<ContentError> errors;
    ContentLoadOptions options = GameContentOptions();
    options.assetsDir = ShippedAssetsDir();
    ASSERT_TRUE(LoadContent(copy.dir(), options, moved, errors)) << errors.front().ToString();

    GameFixture game([&](GameContent& c) { c = moved; });
    Scene& scene = game.Start().scene();
    GameObject* button = scene.Find("Canvas/Header/XPButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transform().localPosition().x, -300);
    EXPECT_EQ(button->transform().localPosition().y, -700);
    // Canvas units under the header (y 880), scaled onto the 10-unit-wide view.
    EXPECT_NEAR(button->transform().position().y, (880 - 700) * 10.0f / 1080, 1e-4);

    GameObject* popup = scene.Find("Canvas/PopUps/XPPopUp");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());
    button->GetComponent<Button>()->Click();
    game.Frames(2);
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(popup->transform().localPosition().y, -250);
}

// The merge panel's slide numbers are designer fields of the faces layout, and the map's
// play button and the board's back button still drive the slide after a change there.
TEST(SceneLayout, TheMergePanelSlidesToThePlacesItsLayoutGives) {
    ContentCopy copy;
    copy.Patch("ui/faces.json", nlohmann::json::parse(R"([
        {"op": "replace", "path": "/nodes/1/components/0/OutX", "value": 1700},
        {"op": "replace", "path": "/nodes/1/components/0/GridPanelY", "value": 120}])"));
    GameContent changed;
    std::vector<ContentError> errors;
    ContentLoadOptions options = GameContentOptions();
    options.assetsDir = ShippedAssetsDir();
    ASSERT_TRUE(LoadContent(copy.dir(), options, changed, errors)) << errors.front().ToString();

    GameFixture game([&](GameContent& c) { c = changed; });
    Scene& scene = game.Start().scene();
    GameObject* play = scene.Find("Canvas/Map/MapUI/MergeAreaButton");
    GameObject* back = scene.Find("Canvas/MergePanel/MergeBG/MergePanelCloseButton");
    GameObject* grid = scene.Find("Canvas/MergePanel/MergeGridPanel");
    ASSERT_TRUE(play && back && grid);
    EXPECT_FLOAT_EQ(MergePanelScript::Instance->OutX, 1700);

    play->GetComponent<Button>()->Click();
    game.Frames(120);
    EXPECT_NEAR(grid->transform().localPosition().x, 0, 1e-3);
    EXPECT_NEAR(grid->transform().localPosition().y, 120, 1e-3);

    back->GetComponent<Button>()->Click();
    game.Frames(120);
    EXPECT_NEAR(grid->transform().localPosition().x, 1700, 1e-3) << "rests where the layout says once closed";
    EXPECT_TRUE(play->activeInHierarchy()) << "back on the map";
}

}  // namespace
}  // namespace hv::test
