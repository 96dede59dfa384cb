#pragma once
// The wall-clock side of a thrower's recharge. A recharging thrower saves the date under
// its own key (ThrowerTimeSave + its four indices) as its recharge starts and ends and when
// the app goes to the background; when its view wakes again, the time since then is added
// to its recharge. It holds nothing of its own: the key prefix and the timer are the
// item's.
#include <string>

namespace hv {

class MergeInfo;
class MergeManager;

class ThrowerClock {
public:
    // The key of this item's identity, e.g. ThrowerTimeSave00-13.
    static std::string KeyOf(const MergeInfo& item);
    // Stores the current date under the item's key.
    static void Save(const MergeInfo& item);
    // Every item view of both grids and the storage row, shown or not: a hidden view gets
    // no call-ins of its own, and its recharge must run on while it is out of sight.
    static void SaveAll(const MergeManager& board);
    // Adds the time since the saved date to a recharging item's timer. A clock set back
    // since the save gives no time, and takes none either.
    static void CatchUp(MergeInfo& item);
};

}  // namespace hv
