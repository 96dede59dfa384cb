// The scene is built from the layout files as they are on disk when the content loads: a
// node moved in content/ui/ sits at its new place in the built scene, and still works.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergePanelScript.h"
#include "game/content/Theme.h"
#include "game/shell/GameUiKinds.h"

namespace hv::test {
namespace {

TEST(SceneLayout, NodesMovedInTheLayoutFilesMoveInTheBuiltScene) {
    ContentCopy copy;
    // The XP button in the header, and the XP pop-up it opens.
    copy.Patch("ui/header.json",
               nlohmann::json::parse(
                   R"([{"op": "replace", "path": "/nodes/0/children/19/position", "value": [-300, -700]}])"));
    copy.Patch(
        "ui/popups.json",
        nlohmann::json::parse(R"([{"op": "replace", "path": "/nodes/0/children/0/position", "value": [0, -250]}])"));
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
    // Canvas units under the header, scaled onto the 10-unit-wide view.
    GameObject* header = scene.Find("Canvas/Header");
    ASSERT_NE(header, nullptr);
    EXPECT_NEAR(button->transform().position().y, header->transform().position().y - 700 * 10.0f / 1080, 1e-4);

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

// A layout names the theme's styles and colours; the built objects carry the theme's
// values, and a field written beside a style wins over the style's own.
TEST(SceneLayout, ThemeStylesAndColoursLandOnTheBuiltObjects) {
    GameFixture game;
    Scene& scene = game.Start().scene();
    const Theme& theme = game.content().theme;
    auto* pill = scene.Find("Canvas/Header/CoinPill")->GetComponent<Image>();
    const ThemeStyle& pillStyle = theme.styles.at("pill");
    EXPECT_EQ(pill->shape, ImageShape::Pill);
    EXPECT_EQ(pill->fillColor, pillStyle.fill);
    EXPECT_EQ(pill->gradientColor, pillStyle.fillBottom);
    EXPECT_FLOAT_EQ(pill->outlineWidth, pillStyle.outlineWidth);
    EXPECT_EQ(pill->shadowColor, pillStyle.shadow.color);
    EXPECT_FLOAT_EQ(pill->shadowOffset.y, -pillStyle.shadow.offsetY);
    auto* coins = scene.Find("Canvas/Header/CoinsText")->GetComponent<Text>();
    EXPECT_EQ(coins->color, theme.palette.at("ink"));
    EXPECT_FLOAT_EQ(coins->fontSize, theme.type.at("counter").size);

    // The item's plate takes the plate style, with the picture share the layout sets.
    auto* view = scene.FindObjectOfType<MergeInfo>();
    ASSERT_NE(view, nullptr);
    auto* plate = view->gameObject()->GetComponent<Image>();
    EXPECT_EQ(plate->shape, ImageShape::RoundedRectangle);
    EXPECT_FLOAT_EQ(plate->cornerRadius, theme.styles.at("plate").radius);
    EXPECT_FLOAT_EQ(plate->pictureScale, theme.spacing.at("pictureOnPlate"));
    EXPECT_NE(plate->pictureScale, theme.styles.at("plate").pictureScale);
}

}  // namespace
}  // namespace hv::test
