#pragma once
// Lays out a plain inventory grid: on start it makes a number of copies of the cell
// template under its parent and keeps them.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class GameObject;
class InventoryCellScript;

class InventoryManagerScript : public ComponentOf<InventoryManagerScript> {
public:
    Ref<GameObject> inventoryCellScript;  // the cell template
    Ref<GameObject> InventoryCellSpawnParent;
    int StartInventoryCellSpawn = 0;
    std::vector<Ref<InventoryCellScript>> TempInventoryCellStore;

    void Start() override;
};

}  // namespace hv
