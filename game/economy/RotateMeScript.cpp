/*
 * Adds z * RotateSpeed to the local rotation; a negative z reverses the turn.
 */
#include "game/economy/RotateMeScript.h"

#include "engine/scene/GameObject.h"

namespace hv {

void RotateMeScript::Update() {
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() + z * RotateSpeed);
}

}  // namespace hv
