#pragma once
// One item view on a board or in storage: its picture and marks, the `Merge` record of
// the item it shows, and the item's own behaviour under the pointer: press to select, a
// second tap to use, drag to another cell, drop onto an equal item to merge, drop into the
// storage row to store. Views are copies of one template, pooled and reused by the board
// manager; a view is on a board, in flight, in storage, or hidden in the pool.
#include <string>

#include "engine/core/Math.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/board/Merge.h"
#include "game/content/GameConstraints.h"

namespace hv {

class BoxCollider2D;
class Image;
class Text;
class ItemSlotInfo;

class MergeInfo final : public ComponentOf<MergeInfo>, public PointerHandler {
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
    // Small badges saying what a currency item gives when used (optional parts).
    Ref<GameObject> CoinMark;
    Ref<GameObject> GemMark;
    Ref<GameObject> EnergyMark;
    Ref<GameObject> throwerPurchasePanel;
    Ref<Text> throwerPurchasePanelPriceText;
    Ref<GameObject> throwerPurchasePanelButton;
    Ref<GameObject> gridFullPanel;
    Ref<GameObject> cellLimitFullPanel;
    Ref<GameObject> canvas_;
    Ref<BoxCollider2D> col2D;

    bool notready = false;
    bool MoveToOriginCheck = false;
    std::string ThrowerTimeSave = GameConstraints::ThrowerTimeSave;

    // Drag and selection.
    bool readytomerge = false;
    bool readtoswap = false;
    bool ObjectWasMoving = false;
    bool drag = false;
    Ref<MergeInfo> collidemergeobj;
    Ref<ItemSlotInfo> collideslotobj;
    static inline Ref<GameObject> preObj;  // the item released last

    // A board item is drawn at half the template's size.
    static constexpr float kBoardScale = 0.5f;

    void Awake() override;
    void OnEnable() override;
    // A view hidden mid-press (pooled, its board closed) drops its dip at once, so it is
    // never shown again at the dip's size.
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay2D(BoxCollider2D* other) override;
    void OnTriggerExit2D(BoxCollider2D* other) override;
    void OnPointerDown(const PointerEventData&) override { OnMouseDown_(); }
    void OnPointerUp(const PointerEventData&) override { OnMouseUp_(); }

    void OnMouseDown_();
    void OnMouseUp_();
    // Where a release now would send the item: onto the equal item `onto` (whose merge may
    // still refuse), into the empty cell `into`, or neither (home). The release follows it.
    struct ReleaseChoice {
        MergeInfo* onto = nullptr;
        ItemSlotInfo* into = nullptr;
    };
    ReleaseChoice ChooseRelease() const;
    // What the player is shown of that while carrying the item: the cell it would land in
    // and whether it merges there (a new level) or only moves (into an empty cell, or onto
    // its stack in storage). A merge the target's chain refuses at its top level, and a
    // refused drop, light nothing: the item would go home.
    enum class DropKind { None, Move, Merge };
    struct DropTarget {
        DropKind kind = DropKind::None;
        ItemSlotInfo* cell = nullptr;
    };
    DropTarget CurrentDropTarget() const;
    // Carried: from the first frame a dragged item leaves its press point to its release.
    bool lifted() const { return lifted_; }
    bool MyEquivalent(const MergeInfo& m) const { return merge.SameIdentity(m.merge); }
    void MergeObjects(MergeInfo* m);
    void MoveToOriginalPosition();
    void BackToOriginAfterMerging();
    // Moves this item into the empty cell S (the cell move of a release).
    void MoveIntoCell(ItemSlotInfo* S);
    void OnTap();
    void ItemFirstTouch();
    void MergeUpdate();
    void CheckData();
    GameObject* ItemPosition() const { return gameObject(); }

    void SetEmpty(bool value) { merge.Empty = value; }
    // Locked: drawn under a web at 47% opacity.
    void AdjustLock(bool lock);
    void AdjustCoverLock(bool lock);
    // Shows the picture of the record's current product.
    void ApplyPicture();
    // The category set-up when the view is created or lands.
    void SetMergeItem();
    // Working thrower set-up: clock, indicator, the thrower merge action at its own level.
    void ThrowerDataSet();
    // The merge action of the item's category: false (nothing changed) above the top of
    // its chain.
    bool MergeAction(int level, bool onMerging);
    // Starts or stops the idle pulse of a working thrower (the thrower controller runs it).
    void SetIdlePulse(bool on);
    void BounceItemReadyToMerge(float speed);
    void StopBounceItem();

    // Every animated size of an item has one owner, so two animations never write the same
    // value in one frame and a stopped one never leaves the item at a size of its own.
    // The view's scale belongs to its placement (flights, the merge pop): a new scale
    // tween replaces the running one. The picture's size belongs to its pulse (the idle
    // pulse of a working thrower, or the hint): one pulse at a time, and stopping it puts
    // the picture back at the template's size.
    enum class PicturePulse { None, Idle, Hint };
    TweenHandle ScaleTo(float to, float seconds, Ease ease = Ease::OutQuad);
    // The press feedback: a short dip of the view's scale on the press, back to board size
    // on the release or when the item is carried off. It is a scale tween like the others,
    // so a flight or a merge pop that starts meanwhile simply takes the scale over.
    static constexpr float kPressDip = 0.92f;
    static constexpr float kPressSeconds = 0.08f;
    void PressDip();
    void EndPressDip();
    bool pressDipped() const { return pressDipped_; }
    // The pop of a merge result: from nothing to its board size.
    void MergePop();
    // Grows the picture to `to` times its rest size and back, endlessly.
    void PulsePicture(PicturePulse kind, float to, float seconds, Ease ease, float delay = 0);
    void StopPicturePulse();
    PicturePulse picturePulse() const { return pulseKind_; }
    bool hintPulse() const { return pulseKind_ == PicturePulse::Hint; }
    bool idlePulse() const { return pulseKind_ == PicturePulse::Idle; }
    // The thrower time key of this item's identity, e.g. ThrowerTimeSave00-13 (ThrowerClock).
    std::string ThrowerTimeKey() const;
    void SaveThrowerTime() const;
    // The refill panel on a thrower: the price text shows "Free"; the button is usable only
    // when `check` is set.
    void purchasePanelButtonDecider(bool check);
    bool refillButtonUsable = false;
    // Storage stacks of this item's product (MergeInfoStorage).
    void SaveStorageData();
    void RemoveStorageData();
    // The take-out of a thrower from storage: it must recharge before it throws again.
    void TakeOutThrower();
    bool InStorage() const { return SlotID == GameConstraints::StorageId; }
    bool selected() const;
    std::string ProductName() const;

private:
    friend class MergeInfoStorage;  // makes the stand-in copy of a stack
    Routine CheckDataLater();
    Routine TakeOutRoutine();
    Routine ShowNoticeFor(Ref<GameObject> notice, double seconds);
    void Show(const Ref<GameObject>& part, bool on) const {
        if (GameObject* g = part.get()) g->SetActive(on);
    }
    Vector3 myoriginalposition{};
    Vector3 myoriginalscale{0.5f, 0.5f, 1};
    Vector3 previousTapPosition{};
    bool pretouch = false;
    // Set by a press that reached this item through its tap area (the whole cell), so the
    // drag starts wherever in the cell the finger came down, not only over the small
    // collider that decides where a carried item lands.
    bool pressedHere_ = false;
    bool lifted_ = false;
    bool pressDipped_ = false;
    bool UnStoreCheck = true;
    RoutineHandle takeOut_;
    TweenHandle scaleTween_;
    TweenHandle pulseTween_;
    PicturePulse pulseKind_ = PicturePulse::None;
    Vector2 PictureRestSize() const;
};

}  // namespace hv
