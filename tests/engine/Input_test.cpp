/*
 * Feeds pointer events to a stepped engine and checks which object receives them, then checks the
 * camera's conversion between pixels and world units. An event is queued and handled in the next
 * frame: the press picks a target by hit test, and the drag and release go to that same target.
 * Touchable components write down what they receive, so a test can compare the whole sequence.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace hv::test {
namespace {

class Touchable : public ComponentOf<Touchable>, public PointerHandler {
public:
    std::vector<std::string> got;
    void OnPointerDown(const PointerEventData&) override { got.push_back("down"); }
    // The name noted is that of the object now under the pointer, which during a drag can differ
    // from the object that was pressed and owns this handler.
    void OnDrag(const PointerEventData& d) override {
        got.push_back("drag " + (d.currentTarget ? d.currentTarget->name : std::string("-")));
    }
    void OnPointerUp(const PointerEventData&) override { got.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { got.push_back("click"); }
};

struct InputTest : ::testing::Test {
    TestEngine t;
    // Queued events are handled when the engine steps, so each one gets a frame of its own and its
    // effects can be checked on return.
    void Send(PointerPhase p, Vector2 at) {
        t.engine.input().Queue({p, at});
        t.Frames(1);
    }
    void Tap(Vector2 at) {
        Send(PointerPhase::Down, at);
        Send(PointerPhase::Up, at);
    }
    // The image gives the object an area that a pointer can hit; without one, a hit test on a
    // panel would have nothing to find.
    GameObject* Panel(const char* name, Vector2 size, GameObject* parent = nullptr) {
        GameObject* g = t.scene().CreateObject(name, parent);
        g->AddComponent<Image>()->size = size;
        return g;
    }
};

TEST_F(InputTest, PressGoesToTopmostAndDragReleaseStayWithIt) {
    GameObject* item = t.scene().CreateObject("item");
    item->AddComponent<BoxCollider2D>();
    auto* ti = item->AddComponent<Touchable>();
    GameObject* other = t.scene().CreateObject("other");
    other->transform().SetLocalPosition({3, 0, 0});
    other->AddComponent<BoxCollider2D>();
    Send(PointerPhase::Down, {0, 0});
    Send(PointerPhase::Move, {3, 0});
    Send(PointerPhase::Up, {3, 0});
    EXPECT_EQ(ti->got, (std::vector<std::string>{"down", "drag other", "up"}));  // no click: released elsewhere
    ti->got.clear();
    Tap({0.2f, 0.2f});
    EXPECT_EQ(ti->got, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(t.engine.input().GetMouseButton());
}

TEST_F(InputTest, LaterSiblingCoversEarlierAndOverrideLiftsAboveAll) {
    GameObject* below = Panel("below", {2, 2});
    auto* tb = below->AddComponent<Touchable>();
    GameObject* above = Panel("above", {2, 2});
    auto* ta = above->AddComponent<Touchable>();
    Tap({0, 0});
    EXPECT_TRUE(tb->got.empty());
    // A full tap leaves three entries: down, up and click.
    EXPECT_EQ(ta->got.size(), 3u);
    below->overrideSorting = true;
    below->sortingOrder = 10;
    Tap({0, 0});
    EXPECT_EQ(tb->got.size(), 3u);
    EXPECT_EQ(Input::HitTest(t.scene(), {5, 5}), nullptr);
}

TEST_F(InputTest, PressBubblesToNearestHandlerAndGroupsCanBlock) {
    GameObject* card = Panel("card", {4, 4});
    auto* tc = card->AddComponent<Touchable>();
    GameObject* icon = Panel("icon", {1, 1}, card);  // no handler of its own
    Tap({0, 0});
    EXPECT_EQ(tc->got.size(), 3u);
    // The hit test itself still answers with the icon. Only the delivery of the press climbs to
    // the parent that has a handler.
    EXPECT_EQ(Input::HitTest(t.scene(), {0, 0}), icon);
    auto* group = card->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // The group sits on the card but takes the icon inside it out of the hit test as well.
    EXPECT_EQ(Input::HitTest(t.scene(), {0, 0}), nullptr);
    icon->GetComponent<Image>()->raycastTarget = false;
    group->blocksRaycasts = true;
    // With the icon's image no longer a target, the hit falls through to the card behind it.
    EXPECT_EQ(Input::HitTest(t.scene(), {0, 0}), card);
}

TEST_F(InputTest, ButtonCallsListenersOnlyWhenInteractable) {
    GameObject* g = Panel("Play", {2, 1});
    auto* b = g->AddComponent<Button>();
    int calls = 0;
    b->onClick.AddListener([&] { ++calls; });
    // Adding 10 here and 1 above makes 11 the only total that means both listeners ran once.
    b->onClick.AddListener([&] { calls += 10; });
    Tap({0, 0});
    EXPECT_EQ(calls, 11);
    b->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(calls, 11);
    b->interactable = true;
    b->onClick.RemoveAllListeners();
    Tap({0, 0});
    EXPECT_EQ(calls, 11);
    // The tap without listeners still counts as a click, while the one on the disabled button does
    // not: taps one and three make 2.
    EXPECT_EQ(b->clickCount, 2);
}

TEST_F(InputTest, HandlerDestroyedDuringPressGetsNoRelease) {
    GameObject* item = Panel("item", {1, 1});
    item->AddComponent<Touchable>();
    Send(PointerPhase::Down, {0, 0});
    t.scene().Destroy(item);
    // A frame passes before the release, so that it arrives when the pressed object is already
    // gone.
    t.Frames(1);
    Send(PointerPhase::Up, {0, 0});  // must not touch the freed handler
    EXPECT_EQ(t.engine.input().pressTarget(), nullptr);
}

TEST(CameraTest, ScreenToWorldAndBackWithWidthKeeper) {
    TestEngine t;
    t.engine.SetScreenSize(540, 960);
    GameObject* g = t.scene().CreateObject("cam");
    g->transform().SetLocalPosition({1, 2, -10});
    auto* cam = g->AddComponent<Camera>();
    g->AddComponent<CameraWidthKeeper>();
    EXPECT_NEAR(cam->worldWidth(), 10.0f, 1e-4f);
    EXPECT_EQ(Camera::main(), cam);
    // Ten units across 540 pixels are 54 pixels to a unit. Pixel 270 is the middle, so it maps to
    // the camera's own x of 1, and pixel 0 lies five units to the left, at -4.
    Vector3 centre = cam->ScreenToWorldPoint({270, 480});
    EXPECT_NEAR(centre.x, 1, 1e-4f);
    EXPECT_NEAR(centre.y, 2, 1e-4f);
    Vector3 corner = cam->ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(corner.x, -4, 1e-4f);
    Vector2 back = cam->WorldToScreenPoint({-4, corner.y, 0});
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
    t.engine.SetScreenSize(960, 960);  // a square window keeps the 10 units across
    // The frame after the resize lets the width keeper adjust the camera before the width is read.
    t.Frames(1);
    EXPECT_NEAR(cam->worldWidth(), 10.0f, 1e-4f);
}

}  // namespace
}  // namespace hv::test
