/*
 * Deactivates the component's own object as soon as Start runs.
 */
#include "game/shell/HideOnStart.h"

#include "engine/scene/GameObject.h"

namespace hv {

void HideOnStart::Start() { gameObject()->SetActive(false); }

}  // namespace hv
