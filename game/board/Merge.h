#pragma once
// The record of one item on a board or in storage: its four catalogue indices and its
// state (lock, cover, storage, thrower life and timers). It is what a slot set saves, so
// its fields, their order and their start values are part of the save format.
#include "engine/json/JsonRecord.h"
#include "game/content/ItemsCategory.h"
#include "game/content/ProductRef.h"

namespace hv {

struct Merge {
    bool StartThrowItem = false;
    bool ThrowerDestroyCheck = false;
    int MainItemIndex = -1;
    int ThrowerIndex = -1;
    int ItemTypeIndex = -1;
    int MergeLevelIndex = -1;
    int GridID = 0;
    int ThrowerCurrentLife = 0;
    int ThrowerTotalLife = 0;
    float ThrowerEnergyRegainSpeed = 0;
    float ThrowerEnergyFillTime = 0;
    bool Empty = false;
    bool IAmLock = false;
    bool IAmStore = false;
    bool IAMCoverd = false;
    int counter = 0;
    float TimeLeft = 0;
    bool FirstTimeDataSet = false;
    bool TimerSaveCheck = false;
    ItemsCategory itemcategory = ItemsCategory::SimpleMergeItem;

    bool AmISimpleMergeType() const { return itemcategory == ItemsCategory::SimpleMergeItem; }
    bool AmIItemThrower() const { return itemcategory == ItemsCategory::ItemThrower; }
    bool AmIAmutomaticItemThrower() const { return itemcategory == ItemsCategory::AutomaticItemThrower; }
    bool AMICoin() const { return itemcategory == ItemsCategory::Crown; }
    bool AMIGem() const { return itemcategory == ItemsCategory::Crystal; }
    bool AMIXP() const { return itemcategory == ItemsCategory::XP; }
    bool AMIEnergy() const { return itemcategory == ItemsCategory::Energy; }

    ProductRef Identity() const { return {MainItemIndex, ThrowerIndex, ItemTypeIndex, MergeLevelIndex}; }
    // Two items merge only when all four indices are equal.
    bool SameIdentity(const Merge& o) const { return Identity() == o.Identity(); }

    friend bool operator==(const Merge&, const Merge&) = default;
};

HV_JSON_FIELDS(Merge, StartThrowItem, ThrowerDestroyCheck, MainItemIndex, ThrowerIndex, ItemTypeIndex, MergeLevelIndex,
               GridID, ThrowerCurrentLife, ThrowerTotalLife, ThrowerEnergyRegainSpeed, ThrowerEnergyFillTime, Empty,
               IAmLock, IAmStore, IAMCoverd, counter, TimeLeft, FirstTimeDataSet, TimerSaveCheck, itemcategory)

// The saved state of one cell.
struct SlotInfo {
    bool Empty = true;

    friend bool operator==(const SlotInfo&, const SlotInfo&) = default;
};
HV_JSON_FIELDS(SlotInfo, Empty)

// The saved form of one slot set: one record and one cell state per cell index.
struct SetItems {
    std::vector<Merge> merge;
    std::vector<SlotInfo> Slot;

    friend bool operator==(const SetItems&, const SetItems&) = default;
};
HV_JSON_FIELDS(SetItems, merge, Slot)

// The same text as ToJsonText(items). A set's cells mostly hold one and the same record
// (empty, or an empty cell's), and every set writes its text at each start, so the text
// of a record met again is copied rather than written anew.
std::string SetItemsText(const SetItems& items);

}  // namespace hv
