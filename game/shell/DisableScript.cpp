/*
 * Each enable starts a coroutine that waits out `delay`, then deactivates its own object.
 */
#include "game/shell/DisableScript.h"

#include "engine/scene/GameObject.h"

namespace hv {

void DisableScript::OnEnable() { StartCoroutine(HideLater()); }

Routine DisableScript::HideLater() {
    co_await WaitSeconds(delay);
    gameObject()->SetActive(false);
}

}  // namespace hv
