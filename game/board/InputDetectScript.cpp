/*
 * Turns a pointer release into a click on a MapTaskButton: Update casts a ray at the release point
 * and calls the button on the collider it hits. The press only records its position and does not
 * affect which button is chosen.
 */
#include "game/board/InputDetectScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/board/MapTaskButton.h"

namespace hv {

void InputDetectScript::FixedUpdate() { Log::Write("Update!........."); }

void InputDetectScript::Update() {
    Engine* e = Engine::Current();
    Input& in = e->input();
    if (in.GetMouseButtonDown()) {
        Log::Write("Get Mouse Button Down!.......");
        startClickPosition = in.pointerWorld();
    }
    if (!in.GetMouseButtonUp()) return;
    Log::Write("Get Mouse Button UP!.......");
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector2 p = in.pointerWorld();
    // Starting at the camera's depth and going along +z, the ray meets only what lies in front of
    // the camera.
    Vector3 origin{p.x, p.y, cam->transform().position().z};
    // Cleared first so an earlier hit does not linger.
    hit = {};
    if (!scene()->physics().Raycast(origin, {0, 0, 1}, &hit, 1e30f, ObjectLayer) || !hit.collider) return;
    Log::Write("Ray Cast Hit The Button!..........");
    if (auto* button = hit.collider->gameObject()->GetComponent<MapTaskButton>()) button->ClickOnButton();
}

}  // namespace hv
