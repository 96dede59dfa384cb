#pragma once
// The reward queue: items that tasks, side tasks and level rewards give, waiting per grid
// until the player places them with the item-use buttons. List 0 of a grid queues
// throwers, list 1 simple items; first in, first out. Saved as JSON at every change.
#include <optional>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace hv {

class ItemStore {
public:
    int GridID;
    int MainItemIndex;
    int ThrowerIndex;
    int ItemTypeIndex;
    int MergeLevelIndex;

    ItemStore(int mainitemindex, int throwerindex, int itemtypeindex, int mergelevelindex, int gridID)
        : GridID(gridID),
          MainItemIndex(mainitemindex),
          ThrowerIndex(throwerindex),
          ItemTypeIndex(itemtypeindex),
          MergeLevelIndex(mergelevelindex) {}
    // The reader builds each entry from its five members; an entry missing one is refused.
    static std::optional<ItemStore> FromJson(const OrderedJson& json);
};
HV_JSON_FIELDS(ItemStore, GridID, MainItemIndex, ThrowerIndex, ItemTypeIndex, MergeLevelIndex)

struct AllItemStore {
    std::vector<ItemStore> itemstore;
    // Reads entry by entry: one that misses a member (or holds a mistyped one) is logged
    // and left out, and the rest of its list is kept.
    static std::optional<AllItemStore> FromJson(const OrderedJson& json);
};
HV_JSON_FIELDS(AllItemStore, itemstore)

struct GridItemStore {
    std::vector<AllItemStore> allItemStore;  // 0: throwers, 1: simple items
};
HV_JSON_FIELDS(GridItemStore, allItemStore)

// Reads the saved queue text; false (queue untouched) when it is not a queue.
bool ReadRewardQueue(std::string_view text, std::vector<GridItemStore>* queue);
// Gives every grid its two lists, so the queue can be indexed without checks.
void ShapeRewardQueue(std::vector<GridItemStore>* queue, std::size_t grids);

}  // namespace hv
