#pragma once
// Holds a UI object to an edge of the camera's view whatever the screen's shape: the top
// (a header), the bottom (a storage row), or the whole view (a background that fills it).
// Offsets are in the parent's local units, measured inwards from the edge to the object's
// origin. Phones taller than `notchAspect` (height over width) have a notch at the top and
// a home bar at the bottom, so there `notchMargin` is added to keep clear of them.
//
// Lifecycle: places its object when it wakes and again after every frame's updates, so a
// resized window or a turned phone takes effect in the same frame.
#include <cstddef>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

enum class ScreenEdge { Top, Bottom, Fill };

class ScreenAnchor : public ComponentOf<ScreenAnchor> {
public:
    ScreenEdge edge = ScreenEdge::Top;
    float offset = 0;
    float notchMargin = 0;
    float notchAspect = 17.0f / 9.0f;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();

private:
    // The main camera's width keeper as last looked up: looked up again only when the main
    // camera is another or its object's components changed.
    Ref<Camera> keeperCamera_;
    Ref<CameraWidthKeeper> keeper_;
    std::size_t keeperCameraComponents_ = 0;
};

}  // namespace hv
