#pragma once
// One item view on a board or in storage: its picture and marks, and the `Merge` record
// of the item it shows. Views are copies of one template, pooled and reused by the board
// manager; a view is on a board, in flight, in storage, or hidden in the pool.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/board/Merge.h"

namespace hv {

class Image;
class Text;
class ItemSlotInfo;

class MergeInfo : public ComponentOf<MergeInfo> {
public:
    Merge merge;
    Ref<MergeInfo> mergeinfo;  // the template points at itself, so every copy points at itself
    int SlotID = 0;
    Ref<ItemSlotInfo> Slot;
    Ref<ItemSlotInfo> PreviousItemSlotInfo;

    // Designer-set parts of the template.
    Ref<Image> spriterenderer;
    Ref<GameObject> WebSprite;
    Ref<GameObject> CoverdSprite;
    Ref<GameObject> ItemSelectImage;
    Ref<GameObject> RequiredItemTick;
    Ref<GameObject> RequiredItemBG;
    Ref<GameObject> TimerClockObject;
    Ref<Image> TimerClockImage;
    Ref<Text> TimerText;
    Ref<GameObject> ItemThrowerIndicatorImage;
    Ref<GameObject> ThrowerIndicator;
    Ref<GameObject> throwerPurchasePanel;
    Ref<Text> throwerPurchasePanelPriceText;
    Ref<GameObject> throwerPurchasePanelButton;
    Ref<GameObject> gridFullPanel;
    Ref<GameObject> cellLimitFullPanel;
    Ref<GameObject> canvas_;

    bool notready = false;
    bool MoveToOriginCheck = false;
    std::string ThrowerTimeSave = "ThrowerTimeSave";
    // The idle pulse of a working thrower runs while this is set.
    bool idlePulse = false;

    void SetEmpty(bool value) { merge.Empty = value; }
    // Locked: drawn under a web at 47% opacity.
    void AdjustLock(bool lock);
    void AdjustCoverLock(bool lock);
    // Shows the picture of the record's current product.
    void ApplyPicture();
    // Set-up when placed or landed: the picture of its level; the record is live again.
    void SetMergeItem();
    void SetIdlePulse(bool on) { idlePulse = on; }
    // The thrower time key of this item's identity, e.g. ThrowerTimeSave00-13.
    std::string ThrowerTimeKey() const;
};

}  // namespace hv
