#pragma once
// The board manager: owns the two grids and the storage row, the catalogue lookups, the
// pool of item views, and the placing of new items. It is the only place that creates,
// pools and places item views; everything else asks it for cells and views.
// Created with the game scene before the slot sets (they need `Instance` at their own
// creation); saves every slot set when the app goes to the background or returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/GridSlot.h"
#include "game/content/GameContent.h"

namespace hv {

class GameObject;
class ItemSlotInfo;
class MergeInfo;
class SetOfItemManager;

class MergeManager : public ComponentOf<MergeManager> {
public:
    static MergeManager* Instance;

    struct TempEmptySlotAdd {
        int SetOfItmeManagerID = 0;  // position of the slot set in its grid
        int SlotID = 0;              // position of the cell in the set
    };

    // Designer-set.
    std::vector<GridItemStoreData> gridItemStore;
    Ref<GameObject> ItemStoreParent;
    Ref<GameObject> ItemPrefab;
    int Id = 1;
    int storageLimitPerBox = 5;
    std::shared_ptr<const GameContent> content;  // holds the catalogue
    std::vector<GridSlot> gridSlot;
    Ref<SetOfItemManager> SetOfItemManagerStore;
    Ref<GameObject> MergeSlotsParent;

    // Run time.
    Ref<MergeInfo> CurrentSelectedItem;
    bool AgainClickCheck = true;
    // The grid whose board is open; the UI manager sets it when it opens a board.
    int openGridID = 0;
    // Opens the out-of-energy panel, once that panel is part of the scene.
    std::function<void()> openLessEnergyPanel;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    const ProductDataMainScriptable* productDataMainScriptable() const { return content ? &content->catalogue : nullptr; }
    const ProductIDsData* Product(const ProductRef& ref) const;
    std::string ProductName(int mainthrowerindex, int throwerindex, int itemtypeindex, int itmemergelevel) const;
    std::string ProductName(const ItemSlotInfo& itemslotinfo) const;

    MergeInfo* GetItem(GameObject* Parent, bool newSpawnCheck);
    MergeInfo* CreateNewItem(GameObject* Parent);
    void DisableThisItem(MergeInfo* MI, ItemSlotInfo* IS);
    MergeInfo* SetDefaultState(MergeInfo* MI, int MainItemIndex, int throwerIndex, int itemtypeindex,
                               int throwerMergeLevel, int gridID);
    void SecondItemThrower(int mainitemindex, int throwerindex, int itemtypeindex, int mergelevelindex,
                           GameObject* spawnposition, int gridID);
    std::vector<ItemSlotInfo*> FindEmptySlot(int gridID) const;
    bool checkEmptySlotAvailable(int gridID) const;
    void DataSave();
    bool LessEnergyCheck() const;
    void LessEnergyFunction();

    std::size_t poolSize() const { return FreeItemsList.size(); }

private:
    Routine LessEnergyRoutine();
    std::vector<Ref<MergeInfo>> FreeItemsList;
    bool LessEnergyPanelCheck = true;
};

}  // namespace hv
