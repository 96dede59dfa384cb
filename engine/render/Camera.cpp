#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace hv {

float Camera::aspect() const {
    Engine* e = Engine::Current();
    if (!e || e->screenHeight() <= 0) return 1080.0f / 1920.0f;
    return static_cast<float>(e->screenWidth()) / static_cast<float>(e->screenHeight());
}

Rect Camera::ViewRect() const {
    Vector3 p = transform().position();
    float hh = orthographicSize, hw = orthographicSize * aspect();
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    Engine* e = Engine::Current();
    float w = e ? static_cast<float>(e->screenWidth()) : 1080, h = e ? static_cast<float>(e->screenHeight()) : 1920;
    Rect r = ViewRect();
    return {r.xMin + screen.x / w * (r.xMax - r.xMin), r.yMin + screen.y / h * (r.yMax - r.yMin), 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Engine* e = Engine::Current();
    float w = e ? static_cast<float>(e->screenWidth()) : 1080, h = e ? static_cast<float>(e->screenHeight()) : 1920;
    Rect r = ViewRect();
    return {(world.x - r.xMin) / (r.xMax - r.xMin) * w, (world.y - r.yMin) / (r.yMax - r.yMin) * h};
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    std::vector<Camera*> cams;
    for (auto& r : e->scene().roots()) r->GetComponentsInChildren(cams);
    for (auto* c : cams)
        if (c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void CameraWidthKeeper::Apply() {
    if (auto* cam = gameObject()->GetComponent<Camera>()) {
        float a = cam->aspect();
        if (a > 0) cam->orthographicSize = worldWidth / a / 2;
    }
}

}  // namespace hv
