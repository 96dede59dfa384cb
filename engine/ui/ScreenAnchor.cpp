#include "engine/ui/ScreenAnchor.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace hv {

void ScreenAnchor::Apply() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // The keeper may not have run yet this frame; the edges must come from this frame's shape.
    const std::size_t components = cam->gameObject()->components().size();
    if (keeperCamera_.get() != cam || keeperCameraComponents_ != components) {
        keeperCamera_ = Ref<Camera>(cam);
        keeper_ = Ref<CameraWidthKeeper>(cam->gameObject()->GetComponent<CameraWidthKeeper>());
        keeperCameraComponents_ = components;
    }
    if (auto* keeper = keeper_.get(); keeper && keeper->enabled()) keeper->Apply();
    const Rect view = cam->ViewRect();
    Transform& tr = transform();
    Transform* parent = tr.parent();
    const Vector3 origin = parent ? parent->position() : Vector3{};
    const Vector3 scale = parent ? parent->lossyScale() : Vector3{1, 1, 1};
    if (std::fabs(scale.x) < 1e-9f || std::fabs(scale.y) < 1e-9f) return;
    const float aspect = cam->aspect();
    const float margin = offset + (aspect > 0 && 1 / aspect > notchAspect ? notchMargin : 0);
    Vector3 p = tr.localPosition();
    switch (edge) {
        case ScreenEdge::Top:
            p.y = (view.yMax - origin.y) / scale.y - margin;
            break;
        case ScreenEdge::Bottom:
            p.y = (view.yMin - origin.y) / scale.y + margin;
            break;
        case ScreenEdge::Fill: {
            p.x = ((view.xMin + view.xMax) / 2 - origin.x) / scale.x;
            p.y = ((view.yMin + view.yMax) / 2 - origin.y) / scale.y;
            if (auto* img = gameObject()->GetComponent<Image>())
                img->size = {(view.xMax - view.xMin) / std::fabs(scale.x),
                             (view.yMax - view.yMin) / std::fabs(scale.y)};
            break;
        }
    }
    tr.SetLocalPosition(p);
}

}  // namespace hv
