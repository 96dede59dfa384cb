// The camera keeps the game's 10 units across on every phone shape, so the board and the
// map's button fit the width whether the screen is tall, very tall or nearly square.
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
    for (Shape s : {Shape{"9:16", 1080, 1920}, Shape{"9:19.5", 1080, 2340}, Shape{"9:20", 720, 1600},
                    Shape{"3:4", 1536, 2048}}) {
        game.engine().SetScreenSize(s.w, s.h);
        game.Frames(1);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        EXPECT_NEAR(cam->worldWidth(), 10.0f, 1e-4f) << s.name;
        EXPECT_NEAR(cam->orthographicSize, 5.0f * s.h / s.w, 1e-4f) << s.name;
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
