/*
 * Runs a two-state pointer drag: Update waits for a press over the object's own collider, then
 * moves the object until release.
 */
#include "game/board/Dragable.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Scene.h"

namespace hv {

void Dragable::Update() {
    Input& in = Engine::Current()->input();
    if (!drag) {
        if (!in.GetMouseButtonDown()) return;
        bool onMe = false;
        for (BoxCollider2D* hit : scene()->physics().OverlapPointAll(in.pointerWorld()))
            if (hit == col2D.get()) onMe = true;
        if (onMe)
            drag = true;
        else
            Log::Write("MISS");
        return;
    }
    // Testing the held state too ends a drag whose release frame was missed.
    if (in.GetMouseButtonUp() || !in.GetMouseButton()) {
        Log::Write("Up");
        drag = false;
        return;
    }
    Vector2 p = in.pointerWorld();
    // No grab offset is kept, so the object's origin jumps to the pointer.
    transform().SetPosition({p.x, p.y, 0});
}

}  // namespace hv
