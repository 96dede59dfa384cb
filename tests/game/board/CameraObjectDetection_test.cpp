// The camera keeps the game's 10 units across on every phone shape, so the board and the
// map's button fit the width whether the screen is tall or very tall; on a screen wider
// than the 1080 x 1920 canvas (a tablet's 3:4) it shows the canvas's whole height instead,
// and so a little more than 10 units across.
#include <algorithm>

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace hv::test {
namespace {

TEST(CameraWidthKeeper, TenUnitsAcrossOnEveryScreenShape) {
    struct Shape {
        const char* name;
        int w, h;
    };
    GameFixture game;
    game.Start();
    for (Shape s :
         {Shape{"9:16", 1080, 1920}, Shape{"9:19.5", 1080, 2340}, Shape{"9:20", 720, 1600}, Shape{"3:4", 1536, 2048}}) {
        game.engine().SetScreenSize(s.w, s.h);
        game.Frames(1);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        const float canvasHeight = 10.0f * 1920 / 1080;
        const float width = std::max(10.0f, canvasHeight * s.w / s.h);
        EXPECT_NEAR(cam->worldWidth(), width, 1e-3f) << s.name;
        EXPECT_NEAR(cam->orthographicSize, 0.5f * width * s.h / s.w, 1e-3f) << s.name;
        Rect view = cam->ViewRect();
        GameObject* button = game.engine().scene().Find("Canvas/Map/MapUI/MergeAreaButton");
        ASSERT_TRUE(button);
        Vector3 at = button->transform().position();
        EXPECT_TRUE(at.x > view.xMin && at.x < view.xMax && at.y > view.yMin && at.y < view.yMax)
            << s.name << ": the map's button is in view";
    }
}

}  // namespace
}  // namespace hv::test
