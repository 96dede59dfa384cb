#pragma once
// XP and levels: adding XP with the header's level-complete effect, and the level-up
// itself, which pays the level's item rewards into grid 0's reward queue, raises the
// threshold by half, keeps part of the surplus and raises the level. The level gates
// nothing else; each level only selects its reward list. One per game scene.
#include <string>

#include "engine/scene/Component.h"
#include "game/board/CollectibleController.h"
#include "game/content/AmountTables.h"
#include "game/content/LevelRewards.h"
#include "game/economy/LevelProgression.h"

namespace hv {

class MergeInfo;

class XPItemManager : public ComponentOf<XPItemManager>, private CollectibleController, private LevelProgression {
public:
    static XPItemManager* instance;

    // Designer-set.
    AmountIncreaseFactorScriptable amountIncreaseFactorScriptable;
    std::string ItemDiscription = "MERGE to create an upgraded ";
    std::string ReachedMaximumUpgrade = " Item reached its maximum state";
    const EXPRewardDataScriptable* expRewardDataScriptable = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void IncreaseXP(int XP_Amount_Add) override;
    void ClaimXPReward();
    // The level reward panel's button: medium haptic, then the pop-up holder opens it.
    void EXPPanelOpen();

    // XP items on the board: their merge set-up, and the second tap that pays the XP of
    // their level (a plain add: the header's level-complete effect is left as it is).
    bool XPItemMergeMe(MergeInfo* MI, int id, bool onmerging);
    void XPOnTap(MergeInfo* MI);

    // The reward list of a level (entry level - 1), or null past the table's end.
    const EXPRewardData* RewardsOfLevel(int level) const;
    // The next threshold after `threshold`: half as much again, rounded down.
    static int NextThreshold(int threshold) { return threshold + threshold / 2; }

private:
    // The board's collectible port for this kind.
    bool MergeMe(MergeInfo* MI, int level, bool onMerging) override { return XPItemMergeMe(MI, level, onMerging); }
    void Collect(MergeInfo* MI) override { XPOnTap(MI); }
    Port<CollectibleController>::Token port_;
    // The wallet's and the header's port to the progression: the header's XP pop-up.
    void ShowXPPopUp(bool on) override;
    void ShowXPCompleteButton(bool on) override;
    Port<LevelProgression>::Token progressionPort_;
};

}  // namespace hv
