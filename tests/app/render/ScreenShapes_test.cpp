// The game scene on the four phone shapes the game ships for: the background covers the
// whole view (no bars), and the header, the board's frame and the storage panel are wholly
// in view without overlapping, the header below the notch margin on tall phones.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/driver/ScriptRunner.h"
#include "app/driver/Session.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace hv {
namespace {

Rect WorldRect(GameObject* g) {
    const Image* img = g->GetComponent<Image>();
    Vector3 p = g->transform().position(), s = g->transform().lossyScale();
    float hw = img->size.x * std::fabs(s.x) / 2, hh = img->size.y * std::fabs(s.y) / 2;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

TEST(ScreenShapes, EveryShapeFillsTheScreenAndCutsNothingOff) {
    struct Shape {
        int w, h;
        bool notch;
    };
    const Shape shapes[] = {{1080, 1920, false}, {1080, 2340, true}, {1080, 2400, true}, {1440, 1920, false}};
    const auto dir = std::filesystem::path(HV_BINARY_DIR) /
                     (std::string("screen_shapes_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const Shape& sh : shapes) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SessionOptions o;
        o.saveDir = dir;
        Session session(o);
        std::ostringstream out;
        ScriptRunner runner(session, out, dir);
        ASSERT_EQ(runner.Run("screen " + std::to_string(sh.w) + " " + std::to_string(sh.h) +
                             "\nstart\ntap-object MergeAreaButton\nwait 2\n"),
                  0)
            << runner.error().message;
        Scene& scene = session.engine().scene();
        const Rect view = Camera::main()->ViewRect();
        const std::string shape = std::to_string(sh.w) + "x" + std::to_string(sh.h);
        EXPECT_NEAR(view.xMax - view.xMin, sh.w * (view.yMax - view.yMin) / sh.h, 1e-3) << shape;
        EXPECT_GE(view.xMax - view.xMin, 10 - 1e-3) << shape << ": the canvas's width is kept";

        Rect bg = WorldRect(scene.Find("Canvas/Background"));
        EXPECT_LE(bg.xMin, view.xMin + 1e-3) << shape;
        EXPECT_GE(bg.xMax, view.xMax - 1e-3) << shape;
        EXPECT_LE(bg.yMin, view.yMin + 1e-3) << shape;
        EXPECT_GE(bg.yMax, view.yMax - 1e-3) << shape;

        for (const char* path : {"Canvas/MergePanel/MergeGridPanel/Grid0/BoardFrame",
                                 "Canvas/MergePanel/MergeStoragePanel/Storage/StoragePanel"}) {
            GameObject* g = scene.Find(path);
            ASSERT_TRUE(g) << path;
            Rect r = WorldRect(g);
            EXPECT_TRUE(r.xMin >= view.xMin && r.xMax <= view.xMax && r.yMin >= view.yMin && r.yMax <= view.yMax)
                << shape << ": " << path << " is cut off";
        }
        // Nothing overlaps: header pills above the board, the storage panel below it.
        const Rect board = WorldRect(scene.Find("Canvas/MergePanel/MergeGridPanel/Grid0/BoardFrame"));
        EXPECT_LT(WorldRect(scene.Find("Canvas/MergePanel/MergeStoragePanel/Storage/StoragePanel")).yMax, board.yMin)
            << shape;
        EXPECT_GT(WorldRect(scene.Find("Canvas/Header/CoinPill")).yMin, board.yMax) << shape;
        // The header's top edge keeps the safe margin: larger on a phone with a notch.
        const float canvasUnit = 10.0f / 1080;
        GameObject* header = scene.Find("Canvas/Header");
        ASSERT_TRUE(header);
        const float fromTop = (view.yMax - header->transform().position().y) / canvasUnit;
        EXPECT_GT(fromTop, sh.notch ? 150 : 60) << shape;
        EXPECT_LT(fromTop, sh.notch ? 200 : 100) << shape;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hv
