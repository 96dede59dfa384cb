#pragma once
// Clicks the world-space task buttons: on the pointer's release a ray from the main camera
// through the pointer is cast against `ObjectLayer`, and a task button on the object hit is
// clicked. Lives on a scene object of the map for the whole game scene.
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Component.h"

namespace hv {

class InputDetectScript : public ComponentOf<InputDetectScript> {
public:
    int ObjectLayer = kAllLayers;
    RaycastHit hit;
    Vector2 startClickPosition{};

    void FixedUpdate() override;
    // The pointer is read once per frame: a press or release lasts one frame, and a frame
    // may hold no physics step at all.
    void Update() override;
};

}  // namespace hv
