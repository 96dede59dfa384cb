#pragma once
// Coin items: their merge set-up, and on the second tap the coins of their level go into
// the wallet while a copy of the picture flies to the header. One per game scene.
#include <string>

#include "engine/scene/Component.h"
#include "game/board/CollectibleController.h"
#include "game/content/AmountTables.h"

namespace hv {

class GameObject;
class MergeInfo;

class CoinItemManager : public ComponentOf<CoinItemManager>, private CollectibleController {
public:
    static CoinItemManager* instance;

    // Designer-set.
    AmountIncreaseFactorScriptable amountIncreaseFactorScriptable;
    std::string ItemDiscription = "MERGE to create an upgraded ";
    std::string ReachedMaximumUpgrade = " Item reached its maximum state";

    void Awake() override;
    void OnDestroy() override;

    bool CoinItemMergeMe(MergeInfo* MI, int id, bool onmerging);
    void CoinOnTap(MergeInfo* MI);
    // A coin reward: into the wallet only; whoever pays it refreshes the header.
    void AddCrowdReward(GameObject* coinobject, int amount);

private:
    // The board's collectible port for this kind.
    bool MergeMe(MergeInfo* MI, int level, bool onMerging) override { return CoinItemMergeMe(MI, level, onMerging); }
    void Collect(MergeInfo* MI) override { CoinOnTap(MI); }
    Port<CollectibleController>::Token port_;
};

}  // namespace hv
