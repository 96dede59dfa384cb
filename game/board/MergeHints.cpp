/*
 * Walks every grid, collects the views that could still level up, groups them by identity and
 * starts the hint pulse on two views of one randomly drawn group. Search stops the old pulses of
 * the items it visits while it collects, so this has to come before a new pair is chosen. The
 * board's AgainClickCheck flag is down during a search and up again after it.
 */
#include "game/board/MergeHints.h"

#include "engine/core/Engine.h"
#include "game/board/BoardWalk.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/content/GameConstraints.h"

namespace hv {

void MergeHints::Search(MergeManager& board) {
    if (!board.AgainClickCheck) return;
    board.AgainClickCheck = false;
    const ProductDataMainScriptable* cat = board.productDataMainScriptable();
    std::vector<MergeInfo*> candidates;
    for (const GridSlot& grid : board.gridSlot) {
        candidates.clear();
        ForEachCell(grid, [&](ItemSlotInfo& cell, SetOfItemManager& set, CellAddress) {
            MergeInfo* v = !cell.slotInfo.Empty ? cell.MergeItemStore.get() : nullptr;
            if (!v || v->merge.AmIItemThrower() || v->merge.AmIAmutomaticItemThrower()) return;
            v->StopBounceItem();
            const std::size_t levels =
                cat ? cat->LevelCount(v->merge.MainItemIndex, v->merge.ThrowerIndex, v->merge.ItemTypeIndex) : 0;
            // An item at the top level has nothing to become: with 5 levels, index 3 passes (4 <
            // 5) and index 4 does not. Without a catalogue the count is 0 and no item passes.
            if (v->merge.MergeLevelIndex >= 0 && static_cast<std::size_t>(v->merge.MergeLevelIndex) + 1 < levels) {
                candidates.push_back(v);
                v->SlotID = set.id;
            }
        });
        PulseOnePair(board, candidates);
    }
    if (auto* storage = board.SetOfItemManagerStore.get()) {
        ForEachCell(*storage, [](ItemSlotInfo& cell, std::size_t) {
            if (MergeInfo* v = !cell.slotInfo.Empty ? cell.MergeItemStore.get() : nullptr)
                v->SlotID = GameConstraints::StorageId;
        });
        storage->SlotAmountShow("");
    }
    // Searches must not stay blocked when no hint ran (the storage tip was up): the next
    // release searches again.
    board.AgainClickCheck = true;
}

void MergeHints::PulseOnePair(MergeManager& board, std::vector<MergeInfo*>& items) {
    std::vector<std::vector<MergeInfo*>> groups;
    while (!items.empty()) {
        std::vector<MergeInfo*> group{items.back()};
        items.pop_back();
        // Walking backwards means an erase shifts only entries that were already compared.
        for (std::size_t i = items.size(); i-- > 0;) {
            if (items[i]->merge.SameIdentity(group[0]->merge)) {
                group.push_back(items[i]);
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        groups.push_back(std::move(group));
    }
    auto& random = Engine::Current()->random();
    while (!groups.empty()) {
        int g = random.Range(0, static_cast<int>(groups.size()));
        // A lone item cannot pair, so its group is dropped and another drawn.
        while (groups[static_cast<std::size_t>(g)].size() < 2) {
            groups.erase(groups.begin() + g);
            if (groups.empty()) {
                board.AgainClickCheck = true;
                return;
            }
            g = random.Range(0, static_cast<int>(groups.size()));
        }
        auto& group = groups[static_cast<std::size_t>(g)];
        std::vector<MergeInfo*> free;
        for (MergeInfo* v : group)
            if (!v->merge.IAmLock && !v->merge.IAmStore) free.push_back(v);
        if (free.size() == 2) {
            free[0]->BounceItemReadyToMerge(1);
            free[1]->BounceItemReadyToMerge(1);
            break;
        }
        if (free.size() > 2) {
            int a = random.Range(0, static_cast<int>(free.size()));
            free[static_cast<std::size_t>(a)]->BounceItemReadyToMerge(1);
            // The first pick leaves the list before the second draw, so one view cannot be drawn
            // twice.
            free.erase(free.begin() + a);
            int b = random.Range(0, static_cast<int>(free.size()));
            free[static_cast<std::size_t>(b)]->BounceItemReadyToMerge(1);
            break;
        }
        // With fewer than two free views, one locked view may fill up the pair. One free and one
        // locked make 2; two locked ones give only 1, and the group is dropped below.
        for (MergeInfo* v : group)
            if (v->merge.IAmLock) {
                free.push_back(v);
                break;
            }
        if (free.size() == 2) {
            free[0]->BounceItemReadyToMerge(1);
            free[1]->BounceItemReadyToMerge(1);
            break;
        }
        groups.erase(groups.begin() + g);
    }
    board.AgainClickCheck = true;
}

}  // namespace hv
