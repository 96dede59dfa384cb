#pragma once
// Gem items: their merge set-up, and on the second tap the gems of their level go into
// the wallet while a copy of the picture flies to the header. One per game scene.
#include <string>

#include "engine/scene/Component.h"
#include "game/board/CollectibleController.h"
#include "game/content/AmountTables.h"

namespace hv {

class GameObject;
class MergeInfo;

class GemItemManager : public ComponentOf<GemItemManager>, private CollectibleController {
public:
    static GemItemManager* instance;

    // Designer-set.
    AmountIncreaseFactorScriptable amountIncreaseFactorScriptable;
    std::string ItemDiscription = "MERGE to create an upgraded ";
    std::string ReachedMaximumUpgrade = " Item reached its maximum state";

    void Awake() override;
    void OnDestroy() override;

    bool GemItemMergeMe(MergeInfo* MI, int id, bool onmerging);
    void GemOnTap(MergeInfo* MI);
    // A gem reward: into the wallet only; whoever pays it refreshes the header.
    void AddGemsReward(GameObject* crownobject, int crowreward);

private:
    // The board's collectible port for this kind.
    bool MergeMe(MergeInfo* MI, int level, bool onMerging) override { return GemItemMergeMe(MI, level, onMerging); }
    void Collect(MergeInfo* MI) override { GemOnTap(MI); }
    Port<CollectibleController>::Token port_;
};

}  // namespace hv
