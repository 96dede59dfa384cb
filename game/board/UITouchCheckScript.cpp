/*
 * Hit-tests the scene at the pointer's world position; without an engine or a scene the answer is
 * false.
 */
#include "game/board/UITouchCheckScript.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace hv {

bool UITouchCheckScript::IsPointerOverUIObject() {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return false;
    return Input::HitTest(e->scene(), e->input().pointerWorld()) != nullptr;
}

}  // namespace hv
