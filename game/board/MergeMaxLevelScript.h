#pragma once
// The discovery record: the highest merge level ever seen per chain, kept in the store.
#include <string>

namespace hv {

struct MergeMaxLevelScript {
    // Raises the record to `mergelevelindex` if it is higher; only a raise is written and
    // asks for a flush.
    static void MergeMaxLevelStore(int mainitemindex, int throwerindex, int itemtypeindex, int mergelevelindex);
    // Raises the record first, then returns it.
    static int GetMergeMaxLevel(int mainitemindex, int throwerindex, int itemtypeindex, int mergelevelindex);
    static std::string Key(int mainitemindex, int throwerindex, int itemtypeindex);
};

}  // namespace hv
