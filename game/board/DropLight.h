#pragma once
// The board's answer to a dragged item. While the item is carried, the cell its release
// would land in is lit, brighter when the drop merges than when it only moves the item,
// and the cell it was lifted from shows a dashed outline until the item has left it for
// good or flown back into it. One lives beside the boards, built from the board layout
// with its three pictures hidden under it; a dragged item hands itself over on its first
// move, and from then on the light asks the item every frame what a release would do. It
// goes dark the frame the item is let go, hidden, pooled, or the board stops taking
// input, and rests (no per-frame work) while nothing is carried.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"

namespace hv {

class GameObject;

class DropLight : public ComponentOf<DropLight> {
public:
    static DropLight* Instance;

    // Designer-set: the light of a move, the stronger light of a merge, and the outline of
    // the cell the item came from. Each is shown inside the cell it marks, under the item.
    Ref<GameObject> moveLight;
    Ref<GameObject> mergeLight;
    Ref<GameObject> sourceOutline;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // A dragged item has left its press point: light its targets until it is let go.
    void Follow(MergeInfo* item);

    // What is lit now (none when nothing is), and the outlined cell (null when none).
    MergeInfo::DropKind litKind() const { return litKind_; }
    ItemSlotInfo* litCell() const { return litCell_.get(); }
    ItemSlotInfo* sourceCell() const { return outlined_.get(); }

private:
    void Light(ItemSlotInfo* cell, MergeInfo::DropKind kind);
    void Outline(ItemSlotInfo* cell);
    // Shows `node` inside the cell, just under the cell's item so the item stays on top.
    void PlaceIn(GameObject* node, ItemSlotInfo* cell);
    // Hides `node` back under the light's own object.
    void Park(GameObject* node);
    Ref<MergeInfo> item_;
    Ref<ItemSlotInfo> source_;
    Ref<ItemSlotInfo> litCell_;
    Ref<ItemSlotInfo> outlined_;
    MergeInfo::DropKind litKind_ = MergeInfo::DropKind::None;
};

}  // namespace hv
