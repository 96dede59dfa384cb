#pragma once
// Where a level-up puts its item rewards: the board's reward queue of a grid, one call per
// item. Bound by the scene's hookup, which queues on the board; with nobody bound the
// level-up goes ahead without its items.
#include <string_view>

#include "engine/core/Port.h"
#include "game/content/ProductRef.h"

namespace hv {

class RewardQueueSink {
public:
    static constexpr std::string_view PortName = "RewardQueueSink";
    virtual void QueueRewardItem(int grid, const ProductRef& item) = 0;

protected:
    ~RewardQueueSink() = default;
};

}  // namespace hv
