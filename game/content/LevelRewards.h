#pragma once
// What each player level pays when its level-up is taken: entry n - 1 belongs to level n.
#include <vector>

#include "game/content/TaskData.h"

namespace hv {

struct EXPRewardData {
    std::vector<RewardData> rewardData;
};

struct EXPRewardDataScriptable {
    std::vector<EXPRewardData> eXPRewardData;
};

// Carried by the game, read by nothing.
struct EXPReward {
    int MainItemIndex = -1;
    int ThrowerIndex = -1;
    int ItemTypeIndex = -1;
    int MergeLevelIndex = -1;
};

}  // namespace hv
