/*
 * Fills a parent with copies of a cell template once, at Start, and keeps a Ref to each copy's
 * cell script.
 */
#include "game/board/InventoryManagerScript.h"

#include "engine/scene/Scene.h"
#include "game/board/InventoryCellScript.h"

namespace hv {

void InventoryManagerScript::Start() {
    GameObject* tmpl = inventoryCellScript.get();
    GameObject* parent = InventoryCellSpawnParent.get();
    if (!tmpl || !parent) return;
    for (int i = 0; i < StartInventoryCellSpawn; ++i) {
        GameObject* copy = scene()->Instantiate(*tmpl, parent);
        // All copies take the parent's own position; nothing here spreads them out.
        copy->transform().SetPosition(parent->transform().position());
        copy->transform().SetRotation(parent->transform().rotation());
        TempInventoryCellStore.emplace_back(copy->GetComponent<InventoryCellScript>());
    }
}

}  // namespace hv
