#pragma once
// A thrower for trying boards out: a press on its own collider throws one item of its
// designer-set thrower into the first empty cell of any board, with no energy and no life.
// Not part of the game's own play; a designer drops it into a scene to fill boards fast.
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace hv {

class MergeInfo;

class ItemThrower : public ComponentOf<ItemThrower>, public PointerHandler {
public:
    static constexpr float kLegSeconds = 0.15f;

    // Designer-set: the thrower whose items are thrown, and its merge level.
    int MainItemIndex = 0;
    int ThrowerIndex = 0;
    int ThrowerMergeLevel = 0;

    void OnPointerDown(const PointerEventData&) override { Throw(); }
    // The thrown view, or null when every cell of every board is taken.
    MergeInfo* Throw();
};

}  // namespace hv
