#pragma once
// The pool of item views. Every view is a copy of the board's item template, made once and
// reused: Take() hands out the view returned last (or a new copy), Return() puts a view
// back clean (no move-back, pop or pulse left running), hidden, under the pool's parent,
// and frees the cell it stood in. Owned by the board manager for the scene's life; it
// holds references only, the scene owns the views.
#include <cstddef>
#include <vector>

#include "engine/scene/Ref.h"

namespace hv {

class GameObject;
class ItemSlotInfo;
class MergeInfo;
class Scene;

class ItemPool {
public:
    // A view under `parent` at the origin and board size; `fresh` makes a new copy even
    // when views are waiting.
    MergeInfo* Take(GameObject* parent, bool fresh, GameObject* itemTemplate, Scene& scene);
    // A new copy of the template, not yet placed.
    static MergeInfo* NewCopy(GameObject* itemTemplate, Scene& scene);
    void Return(MergeInfo* view, ItemSlotInfo* cell, GameObject* poolParent);

    bool Holds(const MergeInfo* view) const;
    std::size_t size() const { return free_.size(); }

private:
    std::vector<Ref<MergeInfo>> free_;
};

}  // namespace hv
