#include "game/board/RewardQueue.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeManager.h"
#include "game/board/TutorialSteps.h"
#include "game/content/GameConstraints.h"

namespace hv {

void RewardQueue::Load(MergeManager& board) {
    auto& prefs = Engine::Current()->prefs();
    // A save without a queue keeps the designer's as it stands: written out and read back
    // it would be the same queue.
    if (!prefs.HasKey(GameConstraints::RewardQueue)) {
        ShapeRewardQueue(&board.gridItemStore, board.gridSlot.size());
        return;
    }
    const std::string text = prefs.GetString(GameConstraints::RewardQueue, ToJsonText(board.gridItemStore));
    if (!text.empty() && !ReadRewardQueue(text, &board.gridItemStore)) {
        // A queue that does not parse is treated as missing: the designer's queue stays.
        Log::Write("Saved reward queue GetRewardItemStore does not parse; the designer's queue is used");
    }
    ShapeRewardQueue(&board.gridItemStore, board.gridSlot.size());
}

void RewardQueue::Write(const MergeManager& board) {
    Engine::Current()->prefs().SetString(GameConstraints::RewardQueue, ToJsonText(board.gridItemStore));
}

void RewardQueue::Save(const MergeManager& board) {
    Write(board);
    Engine::Current()->prefs().RequestFlush();
}

void RewardQueue::Enqueue(MergeManager& board, int main, int thrower, int type, int level, int gridID) {
    if (gridID < 0) return;
    auto& queue = board.gridItemStore;
    // The queue may need to reach past the board's own grids: with 2 slots and gridID 3 it is
    // shaped for 4, which keeps the indexing below in range.
    ShapeRewardQueue(&queue, std::max<std::size_t>(board.gridSlot.size(), static_cast<std::size_t>(gridID) + 1));
    const int list = type != -1 ? 1 : 0;
    queue[static_cast<std::size_t>(gridID)].allItemStore[static_cast<std::size_t>(list)].itemstore.emplace_back(
        main, thrower, type, level, gridID);
    Save(board);
    // The button is refreshed just for the grid on screen.
    if (gridID == MergeAreaState::OpenGrid()) board.ShowQueueButton(gridID, list);
}

void RewardQueue::PlaceFirst(MergeManager& board, int StorageIndex, GameObject* spawnposition, int gridID) {
    auto& prefs = Engine::Current()->prefs();
    auto& queue = board.gridItemStore;
    if (gridID < 0 || static_cast<std::size_t>(gridID) >= queue.size() || StorageIndex < 0 || StorageIndex > 1) {
        // Refused calls still ask for a flush, although the queue has not changed.
        prefs.RequestFlush();
        return;
    }
    auto& list = queue[static_cast<std::size_t>(gridID)].allItemStore[static_cast<std::size_t>(StorageIndex)].itemstore;
    if (list.empty()) {
        prefs.RequestFlush();
        return;
    }
    // Taken as a copy, so the values hold whatever the placement call does to the list.
    const hv::ItemStore first = list.front();
    // A reward is never dropped: with no free cell it stays first in the queue.
    if (!board.checkEmptySlotAvailable(first.GridID)) {
        Log::Write("No free cell for the queued reward; it stays in the queue");
        prefs.RequestFlush();
        return;
    }
    board.SecondItemThrower(first.MainItemIndex, first.ThrowerIndex, first.ItemTypeIndex, first.MergeLevelIndex,
                            spawnposition, first.GridID);
    // Erasing waits until the item has been handed to the board, so the commit below sees both
    // changes.
    list.erase(list.begin());
    // The entry leaves the queue and its item takes a cell in one commit.
    board.CommitBoard();
    board.ShowQueueButton(gridID, StorageIndex);
    if (TutorialSteps* t = Port<TutorialSteps>::Get()) t->QueuedItemUsed();
}

bool RewardQueue::FirstIs(const MergeManager& board, int main, int thrower, int type, int level, int gridid) {
    const auto& queue = board.gridItemStore;
    if (gridid < 0 || static_cast<std::size_t>(gridid) >= queue.size() || gridid != MergeAreaState::OpenGrid())
        return false;
    const auto& lists = queue[static_cast<std::size_t>(gridid)].allItemStore;
    // List 0 holds the throwers, so a queued simple item never matches.
    if (lists.empty() || lists[0].itemstore.empty()) return false;
    const hv::ItemStore& f = lists[0].itemstore.front();
    return f.MainItemIndex == main && f.ThrowerIndex == thrower && f.ItemTypeIndex == type &&
           f.MergeLevelIndex == level;
}

}  // namespace hv
