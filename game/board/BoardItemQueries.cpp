/*
 * Answers by walking the views that the board lists for one grid and matching each by product name
 * or by category and indices. Grid -1 is the storage, where the amount of a product is a saved
 * integer under its name rather than a number of views, so counting and removing there go through
 * SaveDataScript. Found positions are left in the board manager's fields for the caller to pick
 * up.
 */
#include "game/board/BoardItemQueries.h"

#include "engine/scene/GameObject.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SaveDataScript.h"
#include "game/board/SetOfItemManager.h"

namespace hv {

int BoardItemQueries::CountOf(const MergeManager& board, const std::string& ItemName, int gridID) {
    int n = 0;
    for (MergeInfo* v : board.ItemsOf(gridID))
        if (!v->merge.IAmLock && v->ProductName() == ItemName) ++n;
    // Storage counts towards grid 0 alone: three unlocked items there and a saved stack of 4 give
    // 7, while grid 1 reports just its own items.
    if (gridID == 0)
        for (MergeInfo* v : board.ItemsOf(-1))
            if (v->ProductName() == ItemName) n += SaveDataScript::IntGetSaveData(ItemName);
    return n;
}

void BoardItemQueries::Remove(MergeManager& board, const std::string& ItemName, int howmanyRemove, int gridID) {
    int removed = 0;
    for (MergeInfo* v : board.ItemsOf(gridID)) {
        if (removed >= howmanyRemove) break;
        if (v->merge.IAmLock || v->ProductName() != ItemName) continue;
        board.DisableThisItem(v, v->Slot.get());
        ++removed;
    }
    // Storage covers a shortfall on the main grid only. On another grid the call ends with fewer
    // removed, and the caller is not told.
    if (removed >= howmanyRemove || gridID != 0) return;
    for (MergeInfo* v : board.ItemsOf(-1)) {
        if (v->ProductName() != ItemName) continue;
        const int rest = howmanyRemove - removed;
        const int c = SaveDataScript::IntGetSaveData(ItemName);
        // With 3 still to take, a stack of 5 is saved as 2 and keeps its view; a stack of 3 or 2
        // is saved as 0 and its view is disabled.
        if (c - rest <= 0) {
            SaveDataScript::IntSaveData(ItemName, 0);
            board.DisableThisItem(v, v->Slot.get());
        } else {
            SaveDataScript::IntSaveData(ItemName, c - rest);
        }
        if (auto* storage = board.SetOfItemManagerStore.get()) storage->SlotAmountShow("");
        board.CommitBoard();
        break;  // two storage cells never hold the same product
    }
}

bool BoardItemQueries::ClearRequiredMarks(MergeManager& board) {
    // The storage is not among the grids in gridSlot, so it needs the second loop.
    for (std::size_t g = 0; g < board.gridSlot.size(); ++g)
        for (MergeInfo* v : board.ItemsOf(static_cast<int>(g))) {
            if (GameObject* t = v->RequiredItemTick.get()) t->SetActive(false);
            if (GameObject* b = v->RequiredItemBG.get()) b->SetActive(false);
        }
    for (MergeInfo* v : board.ItemsOf(-1)) {
        if (GameObject* t = v->RequiredItemTick.get()) t->SetActive(false);
        if (GameObject* b = v->RequiredItemBG.get()) b->SetActive(false);
    }
    return false;
}

// Without PositionStore each match overwrites TapHandPos, so the last one stays unless returncheck
// stops at the first. With PositionStore the result is false however many are found.
bool BoardItemQueries::ThrowerPositions(MergeManager& board, bool PositionStore, int MainThrowerIndex, int throwerindex,
                                        bool returncheck, int gridID) {
    for (MergeInfo* v : board.ItemsOf(gridID)) {
        if (ItemsCategoryName(v->merge.itemcategory) != "ItemThrower" || v->merge.ThrowerIndex != throwerindex ||
            v->merge.MainItemIndex != MainThrowerIndex)
            continue;
        if (!PositionStore) {
            board.TapHandPos = v->transform().position();
            if (returncheck) return true;
        } else {
            // Count is not reset here and carries over between calls: starting from 0, three
            // matches store two positions and leave it at 3.
            if (board.Count <= 1) board.SimpleItemPos.push_back(v->transform().position());
            ++board.Count;
        }
    }
    return false;
}

void BoardItemQueries::ItemPositions(MergeManager& board, const std::string& ItemCategory, int main, int thrower, int,
                                     int mergelevel, int gridID) {
    // This counter is separate from Count and restarts on each call, but SimpleItemPos is not
    // cleared, so up to two positions are added to those already there.
    board.count = 0;
    for (MergeInfo* v : board.ItemsOf(gridID)) {
        if (ItemsCategoryName(v->merge.itemcategory) != ItemCategory || v->merge.MainItemIndex != main ||
            v->merge.ThrowerIndex != thrower || v->merge.MergeLevelIndex != mergelevel)
            continue;
        if (board.count < 2) board.SimpleItemPos.push_back(v->transform().position());
        ++board.count;
    }
}

// Null when the main grid is empty or holds only throwers.
GameObject* BoardItemQueries::AnyItem(const MergeManager& board) {
    for (MergeInfo* v : board.ItemsOf(0))
        if (!v->merge.AmIItemThrower()) return v->gameObject();
    return nullptr;
}

}  // namespace hv
