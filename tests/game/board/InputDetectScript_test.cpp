// World-space task buttons are clicked by a ray through the pointer on its release, and
// only when the ray meets one on the layers the script looks at.
#include "game/board/InputDetectScript.h"

#include <gtest/gtest.h>

#include "../../engine/EngineTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/board/MapTaskButton.h"

namespace hv::test {
namespace {

// Counts its clicks, so a test can tell one click from none or from two.
class CountingTaskButton : public ComponentOf<CountingTaskButton>, public MapTaskButton {
public:
    void ClickOnButton() override { ++clicks; }
    int clicks = 0;
};

TEST(InputDetectScript, AReleaseOverATaskButtonOnTheLayerClicksIt) {
    TestEngine t;
    GameObject* cam = t.scene().CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto* detect = t.scene().CreateObject("Input")->AddComponent<InputDetectScript>();
    // The layers form a bit mask: 1 << 3 is 8 and matches layer 3 alone, while layer 4 would need
    // 16.
    detect->ObjectLayer = 1 << 3;
    GameObject* on = t.scene().CreateObject("TaskButton");
    on->layer = 3;
    on->transform().SetLocalPosition({2, 1, 0});
    // A 1 x 1 box around (2, 1) spans x 1.5 to 2.5 and y 0.5 to 1.5, so the release at (2.3, 1.2)
    // below still hits it.
    on->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* button = on->AddComponent<CountingTaskButton>();
    GameObject* off = t.scene().CreateObject("OtherLayer");
    off->layer = 4;
    off->transform().SetLocalPosition({-2, 1, 0});
    off->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* other = off->AddComponent<CountingTaskButton>();
    t.Frames(1);

    // Press and release go in separate frames, at points that may differ, to show which of the two
    // decides.
    auto tap = [&](Vector2 down, Vector2 up) {
        t.engine.input().Queue({PointerPhase::Down, down});
        t.Frames(1);
        t.engine.input().Queue({PointerPhase::Up, up});
        t.Frames(1);
    };
    tap({2, 1}, {2, 1});
    EXPECT_EQ(button->clicks, 1);
    tap({0, 0}, {2.3f, 1.2f});  // only the release counts
    EXPECT_EQ(button->clicks, 2);
    // Pressed on the button but released outside its box, so the count stays at 2.
    tap({2, 1}, {0, 3});
    EXPECT_EQ(button->clicks, 2);
    // This button has the same kind of box, so its layer is what keeps it from being clicked.
    tap({-2, 1}, {-2, 1});
    EXPECT_EQ(other->clicks, 0) << "not on the layer looked at";
}

}  // namespace
}  // namespace hv::test
