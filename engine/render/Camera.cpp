#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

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
    // orthographicSize is half the height: size 5 on a 1080 by 1920 screen has aspect 0.5625, so
    // the view is 10 units high and 5.625 across.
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

namespace {
// Every camera between its OnEnable and its OnDisable, in any scene of any engine.
std::vector<Camera*>& Shown() {
    static std::vector<Camera*> shown;
    return shown;
}
}  // namespace

void Camera::OnEnable() { Shown().push_back(this); }

void Camera::OnDisable() {
    auto& shown = Shown();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    Scene* scene = &e->scene();
    Camera* found = nullptr;
    int candidates = 0;
    for (Camera* c : Shown())
        if (c->isMain && c->scene() == scene && c->isActiveAndEnabled()) {
            found = c;
            ++candidates;
        }
    // With several candidates, found is merely the last one shown, so it is dropped and the tree
    // decides.
    if (candidates <= 1) return found;
    // Several: the first in tree order, as a designer reads the scene.
    std::vector<Camera*> cams;
    for (auto& r : scene->roots()) r->GetComponentsInChildren(cams);
    for (auto* c : cams)
        if (c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void CameraWidthKeeper::Apply() {
    const std::size_t components = gameObject()->components().size();
    if (!camera_ || cameraComponents_ != components) {
        camera_ = Ref<Camera>(gameObject()->GetComponent<Camera>());
        cameraComponents_ = components;
    }
    if (auto* cam = camera_.get()) {
        float a = cam->aspect();
        if (a > 0) cam->orthographicSize = std::max(worldWidth / a, minWorldHeight) / 2;
    }
}

}  // namespace hv
