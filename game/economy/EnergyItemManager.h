#pragma once
// Energy regeneration: one point every `totaltime` seconds for every grid below 100,
// also while the app is closed, measured with the local clock. It runs the countdown in
// the header, catches up the time the app was away, spends energy for throws and takes
// energy rewards; the amounts themselves live in the wallet. The countdown and the moment
// of its last save survive restarts in "TimerEnergy" and "ReduceTimeEnergy".
// Running while some grid is below 100 (countdown shown), idle otherwise; CheckStatus
// switches between the two. One per game scene, started after the wallet is created.
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/board/CollectibleController.h"
#include "game/content/AmountTables.h"

namespace hv {

class GameObject;
class MergeInfo;

class EnergyItemManager : public ComponentOf<EnergyItemManager>, private CollectibleController {
public:
    static EnergyItemManager* instance;
    // Regeneration adds points only to grids below this; rewards may go beyond it.
    static constexpr int EnergyTotalLimit = 100;

    // Designer-set.
    float totaltime = 30;  // seconds per regenerated point
    int BuyEnergyDiamondRequired = 5;
    int BuyTotalEnergy = 100;
    AmountIncreaseFactorScriptable amountIncreaseFactorScriptable;

    // Run time.
    float timeleft = 30;
    bool Allow = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    void ConsumeEnergy(int gridid);
    void AddEnergyReward(GameObject* energyobject, int amount, int gridid);
    bool TimeAllow() const;
    void CheckStatus();
    void UpdateEnergyStatus();
    void SaveEnergyStatus();
    std::int64_t reduceTime() const;

    // Energy items on the board: their merge set-up, and the second tap that pays the
    // energy of their level into grid `gridid` (beyond 100 if need be).
    bool EnergyItemMergeMe(MergeInfo* MI, int id, bool onmerging);
    void EnergyOnTap(MergeInfo* MI, int gridid);

private:
    void ShowTimer(bool on) const;
    void RefreshHeader() const;
    // The board's collectible port for this kind.
    bool MergeMe(MergeInfo* MI, int level, bool onMerging) override { return EnergyItemMergeMe(MI, level, onMerging); }
    void Collect(MergeInfo* MI) override;
    Port<CollectibleController>::Token port_;
    // What the last save wrote: the countdown's bits, the second it was saved at (the store
    // keeps whole seconds) and the store's change count right after. While all three stand,
    // saving again would write exactly what the store holds, so an idle frame skips it.
    struct Saved {
        std::uint32_t timeleftBits = 0;
        std::int64_t second = 0;
        bool withMoment = false;
        std::uint64_t storeChanges = ~std::uint64_t{0};
        bool operator==(const Saved&) const = default;
    };
    Saved saved_;
};

}  // namespace hv
