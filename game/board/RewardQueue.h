#pragma once
// The reward queue's rules over the board manager's queue (`MergeManager::gridItemStore`):
// reading it at start, adding a reward, placing the first one on a free cell, and saving
// it at every change. It holds nothing of its own: the queue stays one field of the board
// manager, which the dump and tests read.
#include "game/board/ItemStore.h"

namespace hv {

class GameObject;
class MergeManager;

class RewardQueue {
public:
    // Reads the saved queue over the designer's (a text that does not parse leaves the
    // designer's queue, with a log line) and gives every grid its two lists.
    static void Load(MergeManager& board);
    // Writes the queue's text; Save() also asks for the end-of-frame flush.
    static void Write(const MergeManager& board);
    static void Save(const MergeManager& board);
    // Queues a reward: list 0 of its grid for a thrower, list 1 for a simple item.
    static void Enqueue(MergeManager& board, int main, int thrower, int type, int level, int gridID);
    // Places the first entry of a list on a free cell of its grid and takes it out of the
    // queue in the same commit; with no free cell it stays first.
    static void PlaceFirst(MergeManager& board, int list, GameObject* spawnposition, int gridID);
    // Whether the first thrower queued for the open grid has this identity.
    static bool FirstIs(const MergeManager& board, int main, int thrower, int type, int level, int gridID);
};

}  // namespace hv
