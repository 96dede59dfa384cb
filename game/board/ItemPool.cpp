/*
 * Recycles item views: Return cleans a view, hides it under the pool's parent and pushes it on
 * free_, while Take pops the latest one or clones the template. Take never activates the view, so
 * the caller has to show it.
 */
#include "game/board/ItemPool.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"

namespace hv {

MergeInfo* ItemPool::Take(GameObject* parent, bool fresh, GameObject* itemTemplate, Scene& scene) {
    // Copies made from a hidden template start hidden and wake only when first shown.
    if (itemTemplate) itemTemplate->SetActive(false);
    MergeInfo* view = nullptr;
    // Entries whose Ref reads null are dropped along the way; `fresh` bypasses the pool and leaves
    // it unchanged.
    while (!fresh && !free_.empty() && !view) {
        view = free_.back().get();  // last in, first out
        free_.pop_back();
    }
    if (!view) view = NewCopy(itemTemplate, scene);
    if (!view) return nullptr;
    GameObject* g = view->gameObject();
    g->SetParent(parent, false);
    // Local values are reset after reparenting, so they are relative to the new parent.
    g->transform().SetLocalPosition({0, 0, 0});
    g->transform().SetLocalRotation(0);
    g->transform().SetLocalScale({0.5f, 0.5f, 1});
    return view;
}

MergeInfo* ItemPool::NewCopy(GameObject* itemTemplate, Scene& scene) {
    if (!itemTemplate) return nullptr;
    GameObject* copy = scene.Instantiate(*itemTemplate);
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(0);
    return copy->GetComponent<MergeInfo>();
}

void ItemPool::Return(MergeInfo* MI, ItemSlotInfo* IS, GameObject* poolParent) {
    if (!MI) return;
    MI->merge.Empty = true;
    // A pooled view must come back clean: no move-back, pop or pulse still running on it.
    Tweens::Kill(MI->gameObject());
    MI->StopPicturePulse();
    MI->MoveToOriginCheck = false;
    MI->notready = false;
    MI->drag = false;
    if (auto* box = MI->col2D.get()) box->SetEnabled(true);
    MI->gameObject()->SetParent(poolParent, false);
    // A view must come back only once per Take: a second entry would let two later Takes hand out
    // the same object.
    free_.emplace_back(MI);
    if (IS) {
        IS->EmptyMe(true);
        IS->MergeItemStore.reset();
    }
    MI->gameObject()->SetActive(false);
}

bool ItemPool::Holds(const MergeInfo* view) const {
    for (const auto& r : free_)
        if (r.get() == view) return true;
    return false;
}

}  // namespace hv
