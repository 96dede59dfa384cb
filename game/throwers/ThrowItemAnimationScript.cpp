#include "game/throwers/ThrowItemAnimationScript.h"

#include <algorithm>

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"

namespace hv {

MergeInfo* ThrowItemAnimationScript::ThrowItemAnimation(ItemSlotInfo* b, MergeInfo* MI, int MainItemIndex,
                                                        int throwerIndex, int itemtypeindex, int throwerMergeID,
                                                        const std::string& ItemName, int gridID) {
    MergeManager* mm = MergeManager::Instance;
    if (!mm || !b || !MI) return nullptr;
    GameObject* thrower = MI->gameObject();
    MergeInfo* M = mm->SetDefaultState(mm->GetItem(thrower, false), MainItemIndex, throwerIndex, itemtypeindex,
                                       throwerMergeID, gridID);
    if (!M) return nullptr;
    // A pooled view may have been a pulsing thrower before.
    AdjustItemThrower(M, false);

    M->MoveToOriginCheck = true;
    b->MergeItemStore = M;
    M->Slot = b;
    // The view may come from the storage row's pool; it belongs to this cell's set now.
    M->SlotID = b->ParentID;
    M->PreviousItemSlotInfo = b;
    M->gameObject()->name = ItemName;
    M->merge.counter = 0;

    // The cell counts as taken from here on, so a second throw in this frame looks elsewhere.
    M->notready = true;
    b->slotInfo.Empty = false;
    b->EmptyMe(false);

    GameObject* g = M->gameObject();
    g->SetActive(true);
    g->SetParent(thrower, false);
    g->transform().SetLocalPosition({0, 0, 0});
    g->transform().SetLocalRotation(0);
    if (BoxCollider2D* box = M->col2D.get()) box->SetEnabled(false);
    g->SetParent(b->gameObject(), true);

    // Zero-length tweens hold the start on the thrower until the next tween update; from
    // there the item pops and flies to the cell centre. The pop is one chain of scale legs
    // (0.75, 0.7 as it lands, 0.5 a quarter second later): the view's scale has a single
    // writer, so a merge pop that starts while the last leg runs simply takes over.
    Ref<MergeInfo> item(M);
    Tweens::LocalMove(g, g->transform().localPosition(), 0).SetEase(Ease::Linear);
    M->ScaleTo(0.75f, 0, Ease::Linear).OnComplete([item] {
        MergeInfo* v = item.get();
        if (!v) return;
        v->ScaleTo(0.7f, 0.25f).OnComplete([item] {
            if (MergeInfo* w = item.get()) w->ScaleTo(MergeInfo::kBoardScale, 0.25f);
        });
        Tweens::LocalMove(v->gameObject(), {0, 0, 0}, 0.25f).SetEase(Ease::OutQuad).OnComplete([item] {
            MergeInfo* w = item.get();
            if (!w) return;
            w->notready = false;
            w->SetMergeItem();
            if (BoxCollider2D* box = w->col2D.get()) box->SetEnabled(true);
            w->MoveToOriginCheck = false;
        });
    });

    // The life goes down as the item leaves, not when it lands.
    Merge& t = MI->merge;
    t.ThrowerCurrentLife -= 1;
    if (t.ThrowerCurrentLife > 0) return M;
    t.ThrowerCurrentLife = 0;
    if (t.ThrowerDestroyCheck && !RemovalPending(MI)) {
        thrower->SetActive(false);
        pendingRemovals_.emplace_back(Ref<MergeInfo>(MI), StartCoroutine(RemoveLater(Ref<MergeInfo>(MI))));
    }
    return M;
}

Routine ThrowItemAnimationScript::RemoveLater(Ref<MergeInfo> MI) {
    co_await WaitSeconds(kRemoveDelay);
    MergeInfo* v = MI.get();
    ForgetRemoval(v);
    MergeManager* mm = MergeManager::Instance;
    // Already pooled (by another path) means already removed: pooling it again would hand
    // the same view out twice.
    if (!v || !mm || mm->inPool(v)) co_return;
    mm->DisableThisItem(v, v->Slot.get());
}

bool ThrowItemAnimationScript::RemovalPending(const MergeInfo* MI) const {
    return std::any_of(pendingRemovals_.begin(), pendingRemovals_.end(),
                       [MI](const auto& p) { return p.first.get() == MI; });
}

void ThrowItemAnimationScript::ForgetRemoval(const MergeInfo* MI) {
    std::erase_if(pendingRemovals_, [MI](const auto& p) { return !p.first || p.first.get() == MI; });
}

void ThrowItemAnimationScript::RemoveNow(MergeInfo* MI) {
    MergeManager* mm = MergeManager::Instance;
    if (!MI || !mm) return;
    for (auto& p : pendingRemovals_)
        if (p.first.get() == MI) StopCoroutine(p.second);
    ForgetRemoval(MI);
    AdjustItemThrower(MI, false);
    if (!mm->inPool(MI)) mm->DisableThisItem(MI, MI->Slot.get());
}

void ThrowItemAnimationScript::AdjustItemThrower(MergeInfo* MI, bool Value) {
    if (!MI) return;
    // The picture pulses, not the item: the item's own scale belongs to its flights and
    // merge pops.
    if (Value && MI->merge.StartThrowItem)
        MI->PulsePicture(MergeInfo::PicturePulse::Idle, 1.1f, 1.0f, Ease::OutBounce);
    else
        MI->StopPicturePulse();
}

}  // namespace hv
