/*
 * Sets up one cell of a slot set and keeps its saved empty flag in step with the trigger box that
 * dragged items look for.
 */
#include "game/board/ItemSlotInfo.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/board/Tags.h"

namespace hv {

void ItemSlotInfo::Awake() {
    gameObject()->tag = Tags::Slot;
    sprite = gameObject()->GetComponent<Image>();
    // A collider already assigned is kept with its own size; only a cell without one gets the
    // trigger.
    if (!collider_) {
        auto* box = gameObject()->GetComponent<BoxCollider2D>();
        if (!box) box = gameObject()->AddComponent<BoxCollider2D>();
        box->size = {75, 75};
        box->isTrigger = true;
        collider_ = box;
    }
}

void ItemSlotInfo::EmptyMe(bool value) {
    slotInfo.Empty = value;
    if (auto* box = collider_.get()) box->SetEnabled(value);
}

}  // namespace hv
