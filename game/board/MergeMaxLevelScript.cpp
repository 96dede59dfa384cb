/*
 * Builds a store key for an item chain and keeps the highest merge level reported under it.
 * Reading a record goes through the raise first, so a query made with a new level also changes the
 * store.
 */
#include "game/board/MergeMaxLevelScript.h"

#include "engine/core/Engine.h"

namespace hv {

std::string MergeMaxLevelScript::Key(int mainitemindex, int throwerindex, int itemtypeindex) {
    // Numbers are joined without separators, so (1, 12) and (11, 2) share a record; saves
    // already depend on this form.
    std::string key = "ItemMaxLevelStore" + std::to_string(mainitemindex) + std::to_string(throwerindex);
    // An index of -1 adds nothing: (1, 2, -1) gives ItemMaxLevelStore12.
    if (itemtypeindex != -1) key += std::to_string(itemtypeindex);
    return key;
}

void MergeMaxLevelScript::MergeMaxLevelStore(int mainitemindex, int throwerindex, int itemtypeindex,
                                             int mergelevelindex) {
    auto& store = Engine::Current()->prefs();
    std::string key = Key(mainitemindex, throwerindex, itemtypeindex);
    // A missing record counts as 0, so level 0 is not written for a new chain.
    if (store.GetInt(key, 0) >= mergelevelindex) return;
    store.SetInt(key, mergelevelindex);
    store.RequestFlush();
}

int MergeMaxLevelScript::GetMergeMaxLevel(int mainitemindex, int throwerindex, int itemtypeindex, int mergelevelindex) {
    MergeMaxLevelStore(mainitemindex, throwerindex, itemtypeindex, mergelevelindex);
    return Engine::Current()->prefs().GetInt(Key(mainitemindex, throwerindex, itemtypeindex), 0);
}

}  // namespace hv
