#pragma once
// What the board asks of the automatic-thrower controller: the merge set-up of an
// automatic thrower and its work every frame. Bound by the controller while it lives;
// without it an automatic thrower merges by the board's own rule and never throws.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class MergeInfo;

class AutomaticThrowerController {
public:
    static constexpr std::string_view PortName = "AutomaticThrowerController";
    // False above the top of the chain.
    virtual bool MergeMe(MergeInfo* MI, int level, bool onMerging) = 0;
    virtual void UpdateThrower(MergeInfo* MI) = 0;

protected:
    ~AutomaticThrowerController() = default;
};

}  // namespace hv
