#pragma once
// Turns the window's mouse and touch events into the engine's one pointer. A touch also
// arrives as a synthetic mouse event (and on phones a mouse may arrive as a synthetic
// touch); only the real one of each pair is taken, or every tap would count twice. Only
// the first finger down is followed until it lifts, because the game has one pointer.
//
// Positions go from window pixels through the letterboxed viewport to the engine's screen
// (origin bottom left) and through the main camera into the world.
//
// Lifecycle: one per window, told the viewport whenever the window changes size.
#include <SDL.h>

#include "engine/core/Math.h"

namespace hv {

class Engine;

class PointerInput {
public:
    // `viewport` is in output pixels; the window is `windowW` x `windowH` in window units
    // and `outW` x `outH` in output pixels (they differ on high-density screens).
    void SetView(SDL_Rect viewport, int windowW, int windowH, int outW, int outH);
    // True when the event was a pointer event (taken or deliberately dropped).
    bool Handle(const SDL_Event& e, Engine& engine);
    // The window position of a world point, for feeding scripted input the way a player would.
    bool WorldToWindow(Vector2 world, Engine& engine, int* x, int* y) const;
    // Lets go of a held pointer where it last was: the app lost focus mid-drag and the
    // release will never arrive, and the game must not be left holding an item.
    void Cancel(Engine& engine);
    int queued() const { return queued_; }
    bool held() const { return mouseHeld_ || fingerHeld_; }

private:
    bool Queue(Engine& engine, int phase, float windowX, float windowY);
    SDL_Rect viewport_{0, 0, 1, 1};
    float scaleX_ = 1, scaleY_ = 1;
    int windowW_ = 1, windowH_ = 1;
    bool mouseHeld_ = false, fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
    float lastX_ = 0, lastY_ = 0;
    int queued_ = 0;
};

}  // namespace hv
