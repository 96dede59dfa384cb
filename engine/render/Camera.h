#pragma once
// An orthographic camera: it shows `orthographicSize` world units above and below its
// position, and as much across as the screen's shape allows. Screen points have their
// origin at the bottom left, in pixels.
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class Camera : public ComponentOf<Camera> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Camera;
    float orthographicSize = 5;
    Color backgroundColor{0.2f, 0.25f, 0.3f, 1};
    bool isMain = true;

    // The engine's screen size at the moment of the call.
    float aspect() const;
    float worldWidth() const { return orthographicSize * 2 * aspect(); }
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // The world rectangle in view.
    Rect ViewRect() const;

    // The first shown main camera of the current engine's scene. Cheap: shown cameras are
    // listed as they are shown and hidden, and the tree is searched only when the current
    // scene has more than one of them marked main.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

// Keeps the camera `worldWidth` units across on every screen shape (10 by default), so the
// board always fits a phone's width. On a screen wider than the layout (a tablet's 3:4)
// keeping the width would cut the top and bottom off, so it shows at least
// `minWorldHeight` units from top to bottom instead (0: no such floor) and the screen's
// sides show more of the background.
class CameraWidthKeeper : public ComponentOf<CameraWidthKeeper> {
public:
    float worldWidth = 10;
    float minWorldHeight = 0;
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();

private:
    // The object's camera as last looked up, with the object's component count then.
    Ref<Camera> camera_;
    std::size_t cameraComponents_ = 0;
};

}  // namespace hv
