#pragma once
// The tapped throwers: whether a tap throws, the energy it costs, the choice of the
// nearest empty cell, the clock and refill offer of a used-up thrower, its recharge over
// time (also while the app is closed, from the moment saved under its recharge key) and
// what merging into a thrower level does. The board calls in through its thrower port,
// which this controller binds when it is created; the binding goes with it. One per game
// scene.
#include <string>
#include <vector>

#include "game/board/ThrowerController.h"
#include "game/throwers/ThrowItemAnimationScript.h"

namespace hv {

class ItemSlotInfo;
class MergeInfo;

class ItemThrowerManager : public ThrowItemAnimationScript, private ThrowerController {
public:
    static ItemThrowerManager* instance;
    // While the tutorial forbids throwing, this many throws per app start still happen, so
    // a player who left the tutorial half-way is never stuck with a silent thrower.
    static constexpr int kThrowsAllowedAgainstTutorial = 2;
    // The collectibles' free thrower: family 2, line 0 spends no energy.
    static constexpr int kFreeThrowerFamily = 2;
    static constexpr int kFreeThrowerLine = 0;
    static constexpr float kClockFillSeconds = 0.25f;

    // Throws made since this controller was created (not saved).
    int counter = 0;

    void Awake() override;
    // Sets up the working throwers of the views the board built at start-up.
    void Start() override;
    void OnDestroy() override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<ItemThrowerManager>(*this); }

    void ThrowItem(MergeInfo* MI, int MainItemIndex, int throwerIndex, int itemtypeindex, int throwerMergeID,
                   int gridID);
    ItemSlotInfo* GetNearestSlot(const MergeInfo* MI, const std::vector<ItemSlotInfo*>& emptyslots) const;
    void UpdateTimerImage(MergeInfo* m);
    // One frame of a recharging thrower.
    void EnergyRegainUpdate(MergeInfo* m);
    bool ItemThrowerMergeMe(MergeInfo* MI, int id, bool onmerging);
    // The view of a working thrower: clock, offer and indicator as its life says.
    void ThrowerViewSetUp(MergeInfo* MI);
    // The header's out-of-energy button after a thrower tap found the open grid empty or not.
    void EnergyChecked(bool outOfEnergy) override;

    // Remaining recharge progress as the clock shows it, e.g. 65 as "01 : 05".
    static std::string RechargeText(float remaining);

private:
    bool MergeMe(MergeInfo* MI, int level, bool onMerging) override { return ItemThrowerMergeMe(MI, level, onMerging); }
    void ThrowFrom(MergeInfo* MI) override;
    void AdvanceRecharge(MergeInfo* MI) override { EnergyRegainUpdate(MI); }
    void ViewSetUp(MergeInfo* MI) override { ThrowerViewSetUp(MI); }
    void IdlePulse(MergeInfo* MI, bool on) override { AdjustItemThrower(MI, on); }

    Port<ThrowerController>::Token port_;
};

}  // namespace hv
