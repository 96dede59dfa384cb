#pragma once
// What the four collectible kinds (coins, gems, XP, energy) share: their merge set-up,
// which differs only in its sound, the amount a level pays, and the collect flight to the
// header. The board reaches each kind's manager through its collectible port; the managers
// live beside the parts they pay into (coins and gems with the throwers, XP with the
// progression, energy here), so these helpers sit in the lowest of them.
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

}  // namespace CollectibleItem
}  // namespace hv
