#pragma once
// What the board asks of the tapped-thrower controller: the merge set-up of a thrower, the
// throw of a working thrower tapped twice, its recharge every frame, its view and idle
// pulse, and the header's energy notice after a tap. Bound by the controller while it
// lives; without it a thrower merges, shows and recharges by the board's own rules and
// never throws.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class MergeInfo;

class ThrowerController {
public:
    static constexpr std::string_view PortName = "ThrowerController";
    // False above the top of the chain.
    virtual bool MergeMe(MergeInfo* MI, int level, bool onMerging) = 0;
    virtual void ThrowFrom(MergeInfo* MI) = 0;
    virtual void AdvanceRecharge(MergeInfo* MI) = 0;
    virtual void ViewSetUp(MergeInfo* MI) = 0;
    virtual void IdlePulse(MergeInfo* MI, bool on) = 0;
    // A tap on a working thrower found the open grid without energy, or with some.
    virtual void EnergyChecked(bool outOfEnergy) = 0;

protected:
    ~ThrowerController() = default;
};

}  // namespace hv
