#pragma once
// What a collectible pays when tapped: one table per kind, entry i for merge level i.
#include <string>
#include <vector>

namespace hv {

struct AmountIncreaseFactorScriptable {
    std::vector<int> AmountIncreaseFactor;
};

// The designer fields shared by the coin, gem and XP item managers.
struct CollectibleManagerData {
    AmountIncreaseFactorScriptable amountIncreaseFactorScriptable;
    std::string ItemDiscription = "MERGE to create an upgraded ";
    std::string ReachedMaximumUpgrade = " Item reached its maximum state";
};

struct AmountTables {
    CollectibleManagerData CoinItemManager;
    CollectibleManagerData GemItemManager;
    CollectibleManagerData XPItemManager;
    AmountIncreaseFactorScriptable EnergyItemManager;
};

}  // namespace hv
