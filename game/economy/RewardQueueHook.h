#pragma once
// How the economy hands item rewards to the board's reward queue without depending on
// the queue's code: the queue sets the hook while it lives and clears it when it goes.
// Level-ups put their item rewards into grid 0's queue through it, one call per item.
#include <functional>

#include "game/content/ProductRef.h"

namespace hv {

struct RewardQueueHook {
    // Enqueue one item of identity `item` for grid `grid`.
    static inline std::function<void(int grid, const ProductRef& item)> queueRewardItem;

    static bool QueueRewardItem(int grid, const ProductRef& item) {
        if (!queueRewardItem) return false;
        queueRewardItem(grid, item);
        return true;
    }
};

}  // namespace hv
