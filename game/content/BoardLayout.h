#pragma once
// Designer data of the boards: the two grids with their slot sets, cell positions and
// start items, the storage row with its buy buttons, the designer's reward queue, and
// the board manager's own numbers. The board builds its scene objects from this; the
// live cells, item views and saved records belong to the board, not to this data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ContentPoint.h"
#include "game/content/ItemsCategory.h"
#include "game/content/ProductRef.h"

namespace hv {

// The item placed into one cell on the first launch.
struct StartItems_ {
    ItemsCategory ItemCategories = ItemsCategory::SimpleMergeItem;  // carried, never read
    bool IAmCoverd = false;
    bool IAmLocked = false;
    int GridID = 0;
    std::optional<ProductRef> productIDsData;  // none for a cell that starts empty
};

// One cell position of a slot set.
struct ItemPositionData {
    bool ItemAvaliable = false;  // the start item of this index goes here on the first launch
    Point2 ItemsPositions;       // canvas units
};

// The cell state of the designer's `myitems` record.
struct SlotInfoData {
    bool Empty = true;
};

// The designer's `myitems`: one entry per cell position. The item records stay JSON text,
// compact, members in the file's order, as the board's saves hold them: the board reads
// them with its own record type, and a copy of the content holds one string per record
// instead of a tree of values. A set's cells mostly hold the same record (an empty cell),
// so each distinct text is held once and a cell names it by its place. The loader has
// already checked that each is an object whose known members have the right types.
struct SetItemsData {
    std::vector<std::string> records;  // distinct texts, in order of first use
    std::vector<std::uint32_t> merge;  // one a cell: its record's place in `records`
    std::vector<SlotInfoData> Slot;
    const std::string& Record(std::size_t cell) const { return records[merge[cell]]; }
};

// The price list asset of a storage buy button.
struct BuyButtonPricesScriptable {
    std::vector<int> PricePerPurchase;
    const std::vector<int>& getList() const { return PricePerPurchase; }
};

struct BuyInventoryBoxData {
    BuyButtonPricesScriptable prices_Scriptable;
};

// The designer fields of one slot set.
struct SlotSetData {
    int id = 1;
    bool EmptySlot = true;
    bool isStorage = false;
    std::vector<ItemPositionData> itemPositionData;
    std::vector<StartItems_> StartItems;  // same index as itemPositionData
    SetItemsData myitems;
    // Storage only.
    std::vector<BuyInventoryBoxData> buyInventoryBox;
    Point2 buyButtonPosition;  // canvas units; where the buy button stands after the last cell
};

struct GridSlotData {
    std::vector<SlotSetData> SetOfItemManagers;
};

// The designer's reward queue, in the same shape as its saved form.
struct ItemStoreData {
    int GridID = 0;
    int MainItemIndex = 0;
    int ThrowerIndex = 0;
    int ItemTypeIndex = 0;
    int MergeLevelIndex = 0;
};

struct AllItemStoreData {
    std::vector<ItemStoreData> itemstore;
};

struct GridItemStoreData {
    std::vector<AllItemStoreData> allItemStore;  // 0: throwers, 1: simple items
};

struct BoardLayout {
    int Id = 1;
    int storageLimitPerBox = 5;
    float cellSpacing = 115.0f;          // canvas units between neighbouring cells
    std::vector<GridSlotData> gridSlot;  // position = grid id
    SlotSetData SetOfItemManagerStore;   // the storage row, id 100
    std::vector<GridItemStoreData> gridItemStore;
};

namespace board_ids {
inline constexpr int kMainGrid = 0;
inline constexpr int kSideTaskGrid = 1;
inline constexpr int kGridCount = 2;
inline constexpr int kStorageDesignerCells = 3;
}  // namespace board_ids

}  // namespace hv
