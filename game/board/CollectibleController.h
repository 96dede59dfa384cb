#pragma once
// What the board asks of the manager of one collectible kind (coins, gems, XP, energy):
// its merge set-up, and what a tap on it pays. The port is keyed by the kind's category
// value; each manager binds its own kind while it lives. A kind without a manager merges
// by the board's own rule and is not cashed in.
#include <string_view>

#include "engine/core/Port.h"
#include "game/content/ItemsCategory.h"

namespace hv {

class MergeInfo;

class CollectibleController {
public:
    static constexpr std::string_view PortName = "CollectibleController";
    // False above the top of the chain.
    virtual bool MergeMe(MergeInfo* MI, int level, bool onMerging) = 0;
    // The item was tapped: pay it out (the board then takes it off).
    virtual void Collect(MergeInfo* MI) = 0;

    static int KeyOf(ItemsCategory c) { return static_cast<int>(c); }
    static CollectibleController* For(ItemsCategory c) { return Port<CollectibleController>::Get(KeyOf(c)); }

protected:
    ~CollectibleController() = default;
};

}  // namespace hv
