#pragma once
// The engine's input queue and the polled pointer state. Events queued between frames
// are delivered at the start of the next frame, in order, to the topmost object hit.
#include <deque>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/scene/Ref.h"

namespace hv {

class Scene;

class Input {
public:
    void Queue(PointerEvent e) { queue_.push_back(e); }
    // Delivers the queued events; called by the engine at the start of a frame.
    void Dispatch(Scene& scene);

    // Polled state, as game code reads it during Update.
    bool GetMouseButtonDown() const { return down_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return up_; }
    Vector2 pointerWorld() const { return position_; }
    int touchCount() const { return held_ ? 1 : 0; }

    // The topmost object under a world point that catches pointer presses, or null.
    static GameObject* HitTest(Scene& scene, Vector2 world);
    GameObject* pressTarget() const { return pressObject_.get(); }
    void Reset();

private:
    std::deque<PointerEvent> queue_;
    bool down_ = false, held_ = false, up_ = false;
    Vector2 position_{}, pressPosition_{};
    Ref<GameObject> pressObject_;  // the object whose handler took the press
    Ref<GameObject> pressHit_;     // the object hit by the press
};

}  // namespace hv
