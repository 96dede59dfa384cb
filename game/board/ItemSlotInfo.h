#pragma once
// One cell of a slot set, added at start-up to the cell's position object. Its trigger box
// is on only while the cell is empty, so a dragged item only ever finds empty cells.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/Merge.h"

namespace hv {

class BoxCollider2D;
class Image;
class MergeInfo;
class SetOfItemManager;

class ItemSlotInfo final : public ComponentOf<ItemSlotInfo> {
public:
    int ParentID = 0;
    Ref<Image> sprite;
    SlotInfo slotInfo;
    Ref<MergeInfo> MergeItemStore;
    Ref<BoxCollider2D> collider_;
    Ref<SetOfItemManager> setofitemmanager;

    // Adds the 75 x 75 trigger box and takes the position's picture, as a new cell does.
    void Awake() override;
    void EmptyMe(bool value);
};

}  // namespace hv
