/*
 * Drives throwers that work without taps. The board's port calls ItemThrowUpdate for each thrower,
 * which advances its timer and, when full, starts DelayedThrow; that routine checks the thrower
 * again after the wait, draws one empty cell in reach and throws into it. Timer, life and speed
 * live in the item's own Merge record, so this controller keeps no list of throwers. Merging goes
 * through the same port and changes that record.
 */
#include "game/throwers/AutomaticItemThrowerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"

namespace hv {

AutomaticItemThrowerManager* AutomaticItemThrowerManager::instance = nullptr;

void AutomaticItemThrowerManager::Awake() {
    instance = this;
    port_ = Port<AutomaticThrowerController>::Bind(*this);
}

void AutomaticItemThrowerManager::Start() {
    // Views built from the save never land, so only this gives them their set-up.
    MergeManager* mm = MergeManager::Instance;
    if (!mm) return;
    for (std::size_t g = 0; g < mm->gridSlot.size(); ++g)
        for (MergeInfo* v : mm->ItemsOf(static_cast<int>(g)))
            if (v->merge.AmIAmutomaticItemThrower()) v->SetMergeItem();
}

void AutomaticItemThrowerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AutomaticItemThrowerManager::ItemThrowUpdate(MergeInfo* m) {
    if (!m) return;
    Merge& r = m->merge;
    // A thrower with no life left is only silenced here: clock and purchase panel go off and the
    // timer stays at 0. Removal from the board happens in DelayedThrow, after a throw.
    if (r.ThrowerCurrentLife <= 0) {
        if (GameObject* g = m->TimerClockObject.get()) g->SetActive(false);
        if (GameObject* g = m->throwerPurchasePanel.get()) g->SetActive(false);
        r.TimeLeft = 0;
        return;
    }
    // The speed scales elapsed time: with a fill time of 5 and a speed of 1.25, the timer is full
    // after 4 seconds.
    r.TimeLeft += static_cast<float>(Engine::Current()->time().deltaTime) * r.ThrowerEnergyRegainSpeed;
    // The clock of an automatic thrower shows the life it has left, not its timer.
    if (Image* clock = m->TimerClockImage.get())
        clock->fillAmount =
            r.ThrowerTotalLife > 0
                ? std::clamp(static_cast<float>(r.ThrowerCurrentLife) / static_cast<float>(r.ThrowerTotalLife), 0.0f,
                             1.0f)
                : 0.0f;
    if (r.TimeLeft >= r.ThrowerEnergyFillTime) {
        // The timer starts over at once and keeps running through the delay.
        StartCoroutine(DelayedThrow(Ref<MergeInfo>(m), r.MainItemIndex, r.ThrowerIndex, r.ItemTypeIndex,
                                    r.MergeLevelIndex, r.GridID, kThrowDelay));
        // Overshoot is dropped, not carried over: a timer at 5.02 with a fill time of 5 restarts
        // from 0.
        r.TimeLeft = 0;
    }
}

void AutomaticItemThrowerManager::ThrowItem(MergeInfo* MI, int mainithemthrower, int throwerIndex, int itemTypeIndex,
                                            int throwerMergeID, int gridID) {
    if (!MI) return;
    StartCoroutine(DelayedThrow(Ref<MergeInfo>(MI), mainithemthrower, throwerIndex, itemTypeIndex, throwerMergeID,
                                gridID, kThrowDelay));
}

Routine AutomaticItemThrowerManager::DelayedThrow(Ref<MergeInfo> thrower, int main, int line, int type, int level,
                                                  int gridID, double delay) {
    co_await WaitSeconds(delay);
    MergeInfo* MI = thrower.get();
    MergeManager* mm = MergeManager::Instance;
    // Merged away, removed or put into storage during the delay: there is no thrower left
    // on the board to throw from.
    if (!MI || !mm || mm->inPool(MI) || MI->merge.IAmStore || !MI->merge.AmIAmutomaticItemThrower() ||
        !MI->gameObject()->activeInHierarchy())
        co_return;
    // Empty cells are looked up after the delay, so a cell filled in the meantime is not drawn.
    const std::vector<ItemSlotInfo*> near = GetNearestSlot(MI, mm->FindEmptySlot(gridID));
    if (near.empty()) co_return;  // nothing thrown, no life lost; the next full timer tries again
    ItemSlotInfo* target =
        near[static_cast<std::size_t>(Engine::Current()->random().Range(0, static_cast<int>(near.size())))];
    ThrowItemAnimation(target, MI, main, line, type, level, "Auto Thrown Item", gridID);
    // Checked after the throw, so the last life still yields an item before the thrower leaves.
    if (MI->merge.ThrowerCurrentLife <= 0) RemoveNow(MI);
}

std::vector<ItemSlotInfo*> AutomaticItemThrowerManager::GetNearestSlot(
    const MergeInfo* MI, const std::vector<ItemSlotInfo*>& emptyslots) const {
    std::vector<ItemSlotInfo*> out;
    if (!MI) return out;
    const Vector3 from = MI->transform().position();
    for (ItemSlotInfo* cell : emptyslots) {
        if (!cell) continue;
        const Vector3 at = cell->transform().position();
        // Distance is taken in the board plane, without z. A neighbour at 1.06 passes, while a
        // diagonal one at about 1.50 (1.06 times the root of 2) does not.
        if (std::hypot(at.x - from.x, at.y - from.y) > kReach) continue;
        out.push_back(cell);
        // Cells are kept in the order given, not sorted by distance, so the cap keeps the first
        // ones found.
        if (out.size() >= kMaxCandidates) break;
    }
    return out;
}

bool AutomaticItemThrowerManager::AutomaticItemThrowerMergeMe(MergeInfo* MI, int id, bool onmerging) {
    MergeManager* mm = MergeManager::Instance;
    const ProductDataMainScriptable* cat = mm ? mm->productDataMainScriptable() : nullptr;
    if (!MI || !cat) return false;
    Merge& r = MI->merge;
    const std::size_t levels = cat->LevelCount(r.MainItemIndex, r.ThrowerIndex, -1);
    // With 5 levels, ids 0 to 4 pass. A refused id leaves the record and the picture untouched.
    if (id < 0 || static_cast<std::size_t>(id) >= levels) return false;
    r.MergeLevelIndex = id;
    MI->ApplyPicture();
    if (!onmerging) return true;
    // The item dropped onto stays and keeps its own record; the dragged one's life is lost.
    r.ThrowerCurrentLife += 1;
    r.ThrowerTotalLife += 1;
    r.ThrowerEnergyRegainSpeed += 0.1f;
    r.ThrowerEnergyFillTime = std::max(r.ThrowerEnergyFillTime + 0.1f, 0.0f);
    Engine::Current()->haptics().Vibrate("medium");
    MI->MergePop();
    if (r.IAmLock) MI->AdjustLock(false);
    return true;
}

}  // namespace hv
