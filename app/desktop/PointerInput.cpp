/*
 * Follows one pointer, held by the left mouse button or by a finger, and puts its positions on the
 * engine's input queue in world coordinates. SetView stores the scales and viewport that Queue and
 * its inverse, WorldToWindow, both use. Handle filters the SDL events and updates the held flags
 * before it calls Queue; the flags change even when Queue drops the event for want of a camera or
 * a viewport.
 */
#include "app/desktop/PointerInput.h"

#include "engine/core/Engine.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Camera.h"

namespace hv {

void PointerInput::SetView(SDL_Rect viewport, int windowW, int windowH, int outW, int outH) {
    viewport_ = viewport;
    // A size of zero or less becomes 1, since both scales below divide by it.
    windowW_ = windowW > 0 ? windowW : 1;
    windowH_ = windowH > 0 ? windowH : 1;
    // Output pixels per window unit: an 800 wide window with 1600 output pixels gives 2.
    scaleX_ = static_cast<float>(outW) / windowW_;
    scaleY_ = static_cast<float>(outH) / windowH_;
}

bool PointerInput::Queue(Engine& engine, int phase, float wx, float wy) {
    Camera* cam = engine.hasScene() ? Camera::main() : nullptr;
    if (!cam || viewport_.w <= 0 || viewport_.h <= 0) return false;
    // Kept in window units for Cancel, which has no event to take a position from.
    lastX_ = wx;
    lastY_ = wy;
    float px = wx * scaleX_, py = wy * scaleY_;
    // With a viewport at x 100, 400 wide, and an engine screen 1080 wide, pixel 300 becomes (300 -
    // 100) / 400 * 1080 = 540. The y axis is flipped. Nothing is clamped, so a point on the
    // letterbox bars lands outside the screen.
    Vector2 screen{(px - viewport_.x) / viewport_.w * engine.screenWidth(),
                   (1 - (py - viewport_.y) / viewport_.h) * engine.screenHeight()};
    engine.input().Queue({static_cast<PointerPhase>(phase), cam->ScreenToWorldPoint(screen).xy()});
    ++queued_;
    return true;
}

// Runs the steps of Queue backwards. The result is cut to whole window units, and x and y stay
// untouched when it returns false.
bool PointerInput::WorldToWindow(Vector2 world, Engine& engine, int* x, int* y) const {
    Camera* cam = engine.hasScene() ? Camera::main() : nullptr;
    if (!cam || engine.screenWidth() <= 0 || engine.screenHeight() <= 0) return false;
    Vector2 s = cam->WorldToScreenPoint(world);
    float px = viewport_.x + s.x / engine.screenWidth() * viewport_.w;
    float py = viewport_.y + (1 - s.y / engine.screenHeight()) * viewport_.h;
    *x = static_cast<int>(px / scaleX_);
    *y = static_cast<int>(py / scaleY_);
    return true;
}

void PointerInput::Cancel(Engine& engine) {
    if (!mouseHeld_ && !fingerHeld_) return;
    // Cleared before queueing, so a second Cancel does nothing and the real release, should it
    // still come, is ignored by Handle.
    mouseHeld_ = fingerHeld_ = false;
    Queue(engine, static_cast<int>(PointerPhase::Up), lastX_, lastY_);
}

bool PointerInput::Handle(const SDL_Event& e, Engine& engine) {
    constexpr int kDown = static_cast<int>(PointerPhase::Down), kMove = static_cast<int>(PointerPhase::Move),
                  kUp = static_cast<int>(PointerPhase::Up);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // A press during a hold is swallowed, so one hold does not get a second Down.
                if (mouseHeld_ || fingerHeld_) return true;
                mouseHeld_ = true;
                Queue(engine, kDown, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            } else if (mouseHeld_) {
                mouseHeld_ = false;
                Queue(engine, kUp, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            return true;
        case SDL_MOUSEMOTION:
            // Hovering means nothing to a touch game; only a held button drags.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return true;
            Queue(engine, kMove, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // SDL gives finger positions as fractions of the window: 0.25 across an 800 wide
            // window is 200.
            float x = e.tfinger.x * windowW_, y = e.tfinger.y * windowH_;
            if (e.type == SDL_FINGERDOWN) {
                if (mouseHeld_ || fingerHeld_) return true;
                fingerHeld_ = true;
                // Later motion and lift events count only with this id. It goes stale after the
                // lift, which does no harm because it is read only while fingerHeld_ is set.
                finger_ = e.tfinger.fingerId;
                Queue(engine, kDown, x, y);
            } else if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) fingerHeld_ = false;
                Queue(engine, e.type == SDL_FINGERUP ? kUp : kMove, x, y);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace hv
