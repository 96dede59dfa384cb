#pragma once
// What the four collectible kinds (coins, gems, XP, energy) share: their merge set-up,
// which differs only in its sound and one extra step, the amount a level pays, the collect
// flight to the header, and the board hooks through which the board reaches each kind's
// manager. Each manager attaches its kind when it is created and detaches it when it goes.
#include <string_view>

#include "game/content/AmountTables.h"
#include "game/content/ItemsCategory.h"

namespace hv {

class MergeInfo;

namespace CollectibleItem {

// The merge set-up of a collectible: false above the top of its chain. On a merge it
// records the level reached, plays `mergeSound`, and pops the item in.
bool MergeMe(MergeInfo* MI, int id, bool onmerging, std::string_view mergeSound);
// What the item pays at its level; a level the table does not reach pays nothing (logged).
int Amount(const AmountIncreaseFactorScriptable& table, const MergeInfo& MI);
// A copy of the item's picture flies to its header counter.
void Fly(MergeInfo* MI);

// Sets the board's hooks for kind `category` (and the shared collect hook), or clears them.
void Attach(ItemsCategory category);
void Detach(ItemsCategory category);

}  // namespace CollectibleItem
}  // namespace hv
