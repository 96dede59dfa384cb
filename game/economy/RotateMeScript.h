#pragma once
// Spins its object: `RotateSpeed` degrees every frame (per frame, not per second, so the
// spin follows the frame rate as the designer tuned it). The three angles weigh the
// axes; a 2D scene turns about z only.
#include "engine/scene/Component.h"

namespace hv {

class RotateMeScript : public ComponentOf<RotateMeScript> {
public:
    float RotateSpeed = 1;
    float x = 0;
    float y = 0;
    float z = 1;

    void Update() override;
};

}  // namespace hv
