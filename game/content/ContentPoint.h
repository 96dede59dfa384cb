#pragma once
// Positions and scales as the designer writes them. Board cells are in canvas units
// (the 1080 x 1920 canvas, origin at its centre, y up); map positions in world units.

namespace hv {

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Point3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

}  // namespace hv
