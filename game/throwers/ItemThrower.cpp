/*
 * Puts one new item into the first free cell it finds, going through the boards in order and
 * taking the front of what FindEmptySlot lists. The cell is filled at once, while the item becomes
 * usable when its flight ends.
 */
#include "game/throwers/ItemThrower.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"

namespace hv {

MergeInfo* ItemThrower::Throw() {
    MergeManager* mm = MergeManager::Instance;
    if (!mm) return nullptr;
    ItemSlotInfo* cell = nullptr;
    int grid = 0;
    for (std::size_t g = 0; g < mm->gridSlot.size() && !cell; ++g) {
        std::vector<ItemSlotInfo*> empty = mm->FindEmptySlot(static_cast<int>(g));
        if (!empty.empty()) {
            cell = empty.front();
            grid = static_cast<int>(g);
        }
    }
    if (!cell) return nullptr;
    MergeInfo* M =
        mm->SetDefaultState(mm->GetItem(gameObject(), false), MainItemIndex, ThrowerIndex, -1, ThrowerMergeLevel, grid);
    if (!M) return nullptr;
    // Claimed before the flight starts, so another press during it has to find a different cell.
    cell->MergeItemStore = M;
    cell->EmptyMe(false);
    M->Slot = cell;
    M->SlotID = cell->ParentID;
    M->PreviousItemSlotInfo = cell;
    M->notready = true;
    GameObject* g = M->gameObject();
    g->SetActive(true);
    // No press can hit the item's collider in flight; it is switched on again at landing.
    if (BoxCollider2D* box = M->col2D.get()) box->SetEnabled(false);
    g->SetParent(cell->gameObject(), true);
    // Two straight legs: halfway while growing a little, then home at board size.
    Ref<MergeInfo> item(M);
    // The cell centre is local zero, so an item starting at (4, -2) first goes to (2, -1).
    const Vector3 halfway = g->transform().localPosition() * 0.5f;
    Tweens::LocalMove(g, halfway, kLegSeconds).SetEase(Ease::Linear);
    M->ScaleTo(0.75f, kLegSeconds, Ease::Linear).OnComplete([item] {
        MergeInfo* v = item.get();
        // The view may be gone by the time a leg ends.
        if (!v) return;
        v->ScaleTo(MergeInfo::kBoardScale, kLegSeconds, Ease::Linear);
        Tweens::LocalMove(v->gameObject(), {0, 0, 0}, kLegSeconds).SetEase(Ease::Linear).OnComplete([item] {
            MergeInfo* w = item.get();
            if (!w) return;
            w->notready = false;
            w->SetMergeItem();
            if (BoxCollider2D* box = w->col2D.get()) box->SetEnabled(true);
        });
    });
    return M;
}

}  // namespace hv
