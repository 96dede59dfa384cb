#pragma once
// The merge action of simple items: raise the level, and at the fifth level or higher
// throw a bonus item onto the board.
#include "engine/scene/Component.h"

namespace hv {

class MergeInfo;

class SimpleItemThrower : public ComponentOf<SimpleItemThrower> {
public:
    static SimpleItemThrower* instance;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    // False when `id` lies beyond the item's chain (the top level); true when changed.
    bool SimpleItemMergeMe(MergeInfo* MI, int id, bool onmerging);
};

}  // namespace hv
