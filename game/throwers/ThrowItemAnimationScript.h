#pragma once
// The throw itself, shared by the tapped and the automatic thrower controllers: a new
// item view from the board's pool appears on the thrower, takes its cell at once, flies
// there and becomes an ordinary item when it lands; the thrower loses one life per throw
// and, on a line that is used up for good, leaves the board two seconds after its last.
// Also runs the idle pulse of working throwers. Lives as the base of the two controllers.
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class ItemSlotInfo;
class MergeInfo;

class ThrowItemAnimationScript : public Component {
public:
    // Seconds between a used-up thrower's last throw and its return to the pool.
    static constexpr double kRemoveDelay = 2.0;

    // Creates the thrown item from thrower `MI` in cell `b` and flies it there, then applies
    // the thrower's life rule. Returns the new item view (null when the pool gives none).
    MergeInfo* ThrowItemAnimation(ItemSlotInfo* b, MergeInfo* MI, int MainItemIndex, int throwerIndex,
                                  int itemtypeindex, int throwerMergeID, const std::string& ItemName, int gridID);
    // Starts (true, on a working thrower) or stops the picture's slow pulse.
    void AdjustItemThrower(MergeInfo* MI, bool Value);

    // Whether a used-up thrower is waiting for its delayed removal.
    bool RemovalPending(const MergeInfo* MI) const;

protected:
    // Returns the thrower to the pool now, dropping a delayed removal still pending for it,
    // so it is never pooled twice.
    void RemoveNow(MergeInfo* MI);

private:
    Routine RemoveLater(Ref<MergeInfo> MI);
    void ForgetRemoval(const MergeInfo* MI);
    std::vector<std::pair<Ref<MergeInfo>, RoutineHandle>> pendingRemovals_;
};

}  // namespace hv
