// Window events to the engine's one pointer, without a window: SDL events are made by hand
// and handed over as the window's loop would.
#include "app/desktop/PointerInput.h"

#include <gtest/gtest.h>

#include "app/render/SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace hv {
namespace {

// Takes every press and release over the whole view, as the board's items do.
struct Catcher : ComponentOf<Catcher>, PointerHandler {
    std::vector<std::pair<char, Vector2>>* seen = nullptr;
    void OnPointerDown(const PointerEventData& d) override { seen->push_back({'d', d.position}); }
    void OnDrag(const PointerEventData& d) override { seen->push_back({'m', d.position}); }
    void OnPointerUp(const PointerEventData& d) override { seen->push_back({'u', d.position}); }
};

struct PointerInputTest : ::testing::Test {
    Engine engine{std::make_unique<FakeClock>(), std::make_unique<PrefStore>()};
    std::vector<std::pair<char, Vector2>> seen;
    PointerInput input;

    void SetUp() override {
        engine.RegisterScene("Test", [this](Scene& s) {
            GameObject* cam = s.CreateObject("Main Camera");
            cam->AddComponent<Camera>();
            cam->AddComponent<CameraWidthKeeper>();
            GameObject* pad = s.CreateObject("Pad");
            pad->AddComponent<BoxCollider2D>()->size = {100, 100};
            pad->AddComponent<Catcher>()->seen = &seen;
        });
        ASSERT_TRUE(engine.LoadScene("Test"));
        // A square 1000 x 1000 window: the portrait canvas is letterboxed to 562 x 1000 at
        // x 219, and that viewport is the engine's screen.
        SDL_Rect vp = LetterboxViewport(1000, 1000, 1080, 1920);
        engine.SetScreenSize(vp.w, vp.h);
        input.SetView(vp, 1000, 1000, 1000, 1000);
        engine.Step(1.0 / 60);
    }
    void Send(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_TRUE(input.Handle(e, engine));
    }
    void Finger(Uint32 type, float x, float y, SDL_FingerID id = 7, SDL_TouchID touch = 3) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(input.Handle(e, engine));
    }
    std::string Phases() {
        engine.Step(1.0 / 60);
        std::string p;
        for (auto& s : seen) p += s.first;
        return p;
    }
};

TEST_F(PointerInputTest, LetterboxedWindowPointsLandOnTheCameraView) {
    // The viewport's centre is the view's centre; its top-left corner is the view's.
    Send(SDL_MOUSEBUTTONDOWN, 219 + 281, 500);
    Send(SDL_MOUSEBUTTONUP, 219, 0);
    ASSERT_EQ(Phases(), "du");
    Rect view = Camera::main()->ViewRect();
    EXPECT_NEAR(seen[0].second.x, 0, 0.02);
    EXPECT_NEAR(seen[0].second.y, 0, 0.02);
    EXPECT_NEAR(seen[1].second.x, view.xMin, 0.02);
    EXPECT_NEAR(seen[1].second.y, view.yMax, 0.02);
    // And back: where the script feeder would put the mouse for a world point.
    int x = 0, y = 0;
    ASSERT_TRUE(input.WorldToWindow({view.xMax, view.yMin}, engine, &x, &y));
    EXPECT_NEAR(x, 219 + 562, 1);
    EXPECT_NEAR(y, 1000, 1);
}

TEST_F(PointerInputTest, OneTapIsOnePressWhateverDeliversIt) {
    // A touch screen sends the finger and SDL's mouse copy of it; only one counts.
    Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    Send(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 0.5f, 0.5f);
    Send(SDL_MOUSEBUTTONUP, 500, 500, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Phases(), "du");
    // Where the mouse is turned into touches, the copies are the touch ones.
    seen.clear();
    Send(SDL_MOUSEBUTTONDOWN, 500, 500);
    Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID);
    Send(SDL_MOUSEBUTTONUP, 500, 500);
    Finger(SDL_FINGERUP, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(Phases(), "du");
    EXPECT_EQ(input.queued(), 4);
}

TEST_F(PointerInputTest, OnlyTheFirstFingerAndAHeldButtonDrag) {
    Send(SDL_MOUSEMOTION, 480, 480);  // hovering is nothing
    Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1);
    Finger(SDL_FINGERDOWN, 0.4f, 0.4f, 2);  // a second finger is ignored...
    Finger(SDL_FINGERMOTION, 0.4f, 0.4f, 2);
    Finger(SDL_FINGERUP, 0.4f, 0.4f, 2);
    Finger(SDL_FINGERMOTION, 0.52f, 0.5f, 1);  // ...the first one still drags and lifts
    Finger(SDL_FINGERUP, 0.52f, 0.5f, 1);
    EXPECT_EQ(Phases(), "dmu");
}

TEST_F(PointerInputTest, LosingFocusMidDragLetsGoWhereThePointerWas) {
    Send(SDL_MOUSEBUTTONDOWN, 500, 500);
    Send(SDL_MOUSEMOTION, 520, 500);
    input.Cancel(engine);
    input.Cancel(engine);               // nothing held any more
    Send(SDL_MOUSEBUTTONUP, 600, 500);  // the release that arrives late is not a second one
    ASSERT_EQ(Phases(), "dmu");
    EXPECT_NEAR(seen[2].second.x, seen[1].second.x, 1e-4);
    EXPECT_FALSE(input.held());
}

}  // namespace
}  // namespace hv
