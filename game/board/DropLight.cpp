#include "game/board/DropLight.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/board/BoardInputGate.h"
#include "game/board/ItemSlotInfo.h"

namespace hv {

DropLight* DropLight::Instance = nullptr;

void DropLight::Awake() {
    Instance = this;
    for (const Ref<GameObject>* node : {&moveLight, &mergeLight, &sourceOutline})
        if (GameObject* g = node->get()) g->SetActive(false);
    // It stays on until its first late update finds nothing carried and rests: a light
    // that has started once answers a Follow in the same frame.
}

void DropLight::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DropLight::Follow(MergeInfo* item) {
    if (!item) return;
    item_ = item;
    source_ = item->Slot;
    SetEnabled(true);
}

void DropLight::LateUpdate() {
    MergeInfo* item = item_.get();
    const bool shown = item && item->gameObject()->activeInHierarchy();
    const bool following = shown && item->drag && item->lifted();
    // Lit only while the board takes input and the finger is down: a release the item
    // never heard of darkens the light all the same. A board that shuts for a moment
    // under a held item lights it again when it opens.
    const bool carried = following && BoardInputGate::Open() && Engine::Current()->input().GetMouseButton();
    // Away: carried, or flying home to the cell it still belongs to.
    const bool away = shown && (following || item->MoveToOriginCheck) && item->Slot.get() == source_.get();
    const MergeInfo::DropTarget target = carried ? item->CurrentDropTarget() : MergeInfo::DropTarget{};
    Light(target.cell, target.kind);
    Outline(away ? source_.get() : nullptr);
    if (!following && !away) {
        item_.reset();
        source_.reset();
        SetEnabled(false);
    }
}

void DropLight::Light(ItemSlotInfo* cell, MergeInfo::DropKind kind) {
    if (!cell) kind = MergeInfo::DropKind::None;
    if (kind == MergeInfo::DropKind::None) cell = nullptr;
    if (cell == litCell_.get() && kind == litKind_) return;
    GameObject* want = kind == MergeInfo::DropKind::Merge  ? mergeLight.get()
                       : kind == MergeInfo::DropKind::Move ? moveLight.get()
                                                           : nullptr;
    for (GameObject* node : {moveLight.get(), mergeLight.get()}) {
        if (!node) continue;
        if (node == want)
            PlaceIn(node, cell);
        else
            Park(node);
    }
    litCell_ = cell;
    litKind_ = kind;
}

void DropLight::Outline(ItemSlotInfo* cell) {
    if (cell == outlined_.get()) return;
    if (GameObject* node = sourceOutline.get()) {
        if (cell)
            PlaceIn(node, cell);
        else
            Park(node);
    }
    outlined_ = cell;
}

void DropLight::PlaceIn(GameObject* node, ItemSlotInfo* cell) {
    GameObject* home = cell->gameObject();
    if (node->parent() != home) {
        node->SetParent(home, false);
        node->transform().SetLocalPosition({0, 0, 0});
        if (MergeInfo* v = cell->MergeItemStore.get())
            if (v->gameObject()->parent() == home) node->SetSiblingIndex(v->gameObject()->GetSiblingIndex());
    }
    node->SetActive(true);
}

void DropLight::Park(GameObject* node) {
    if (!node->activeSelf() && node->parent() == gameObject()) return;
    node->SetActive(false);
    node->SetParent(gameObject(), false);
}

}  // namespace hv
