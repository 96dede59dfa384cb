#include "game/services/KeptService.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace hv {

void RemoveSecondCopy(Component& copy, bool ownsChildren) {
    Scene* scene = copy.scene();
    GameObject* object = copy.gameObject();
    if (!scene || !object) return;
    // Components already on their way out do not count: when every service of a shared
    // object is a second copy, the last of them takes the emptied object along.
    bool alone = true;
    for (const auto& c : object->components())
        if (c.get() != &copy && !c->IsDestroying()) alone = false;
    if (alone && (ownsChildren || object->childCount() == 0)) {
        scene->Destroy(object);
    } else {
        scene->Destroy(&copy);
    }
}

}  // namespace hv
