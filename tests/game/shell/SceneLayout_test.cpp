// The scene is built from the layout files as they are on disk when the content loads: a
// node moved in content/ui/ sits at its new place in the built scene, and still works.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/ui/Button.h"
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

}  // namespace
}  // namespace hv::test
