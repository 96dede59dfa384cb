/*
 * Derives an orthographic camera's size from the window's aspect ratio, once in Awake and again on
 * each Update.
 */
#include "game/board/CameraObjectDetection.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace hv {

void CameraObjectDetection::Awake() {
    Camera* main = gameObject()->GetComponent<Camera>();
    cam = main ? main : Camera::main();
    Update();
}

void CameraObjectDetection::Update() {
    Camera* c = cam.get();
    Engine* e = Engine::Current();
    if (!c || !e || e->screenWidth() <= 0) return;
    // The size is half the visible height: width 10 in a 1080 x 1920 window gives 10 / 1080 * 0.5
    // * 1920, about 8.89.
    c->orthographicSize =
        sceneWidth / static_cast<float>(e->screenWidth()) * 0.5f * static_cast<float>(e->screenHeight());
}

}  // namespace hv
