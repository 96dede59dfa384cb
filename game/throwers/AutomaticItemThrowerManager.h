#pragma once
// The automatic throwers: each fills its timer, and whenever it is full throws one item a
// second later into a random empty cell right next to it, with no tap and no energy,
// until its life is used up and it leaves the board. Merging two gives the next level with
// one more life and a slightly different timer. The board calls in every frame through its
// automatic-thrower port, which this controller binds when it is created; the binding goes
// with it. One per game scene.
#include <vector>

#include "game/board/AutomaticThrowerController.h"
#include "game/throwers/ThrowItemAnimationScript.h"

namespace hv {

class ItemSlotInfo;
class MergeInfo;

class AutomaticItemThrowerManager : public ThrowItemAnimationScript, private AutomaticThrowerController {
public:
    static AutomaticItemThrowerManager* instance;
    // How far a throw reaches (world units; the four neighbours are 1.06 away) and how
    // many of the cells in reach take part in the draw.
    static constexpr float kReach = 1.1f;
    static constexpr std::size_t kMaxCandidates = 8;
    static constexpr double kThrowDelay = 1.0;

    void Awake() override;
    // Shows the life clock of the automatic throwers the board built at start-up.
    void Start() override;
    void OnDestroy() override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<AutomaticItemThrowerManager>(*this); }

    void ItemThrowUpdate(MergeInfo* m);
    void ThrowItem(MergeInfo* MI, int mainithemthrower, int throwerIndex, int itemTypeIndex, int throwerMergeID,
                   int gridID);
    std::vector<ItemSlotInfo*> GetNearestSlot(const MergeInfo* MI, const std::vector<ItemSlotInfo*>& emptyslots) const;
    bool AutomaticItemThrowerMergeMe(MergeInfo* MI, int id, bool onmerging);

private:
    bool MergeMe(MergeInfo* MI, int level, bool onMerging) override {
        return AutomaticItemThrowerMergeMe(MI, level, onMerging);
    }
    void UpdateThrower(MergeInfo* MI) override { ItemThrowUpdate(MI); }
    Routine DelayedThrow(Ref<MergeInfo> MI, int main, int thrower, int type, int level, int gridID, double delay);

    Port<AutomaticThrowerController>::Token port_;
};

}  // namespace hv
