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

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/GridSlot.h"
#include "game/board/ItemPool.h"
#include "game/board/ItemStore.h"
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
    std::vector<GridItemStore> gridItemStore;  // the reward queue, one per grid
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
    // Opens the out-of-energy panel, once that panel is part of the scene.
    std::function<void()> openLessEnergyPanel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Before every flush: the slot sets whose cells changed since they were last written,
    // and the reward queue, go into the store, so that a flush asked for by anyone (a
    // spent energy point, a discovery, a setting) carries the board that goes with it.
    void OnCommit() override;
    // Stores the current date under every item view's thrower time key.
    void SaveThrowerTimes() const;

    const ProductDataMainScriptable* productDataMainScriptable() const {
        return content ? &content->catalogue : nullptr;
    }
    const ProductIDsData* Product(const ProductRef& ref) const;
    std::string ProductName(int mainthrowerindex, int throwerindex, int itemtypeindex, int itmemergelevel) const;
    std::string ProductName(const ItemSlotInfo& itemslotinfo) const;

    // The pool of item views (ItemPool) and the placing of new items.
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

    // Hints (the search is in MergeHints).
    void FindOutItemsThatReadyToMerge();
    void BounceTheItem(MergeInfo* bouncemergeinfo);
    // Storage.
    bool StorageFullCheck() const;
    bool GetAnyOneItemStore() const;
    // The reward queue (its rules are in RewardQueue).
    void ItemStore(int mainitemindex, int itemthrower, int itemtypeindex, int mergelevelindex, int gridID);
    void NewItemThrow(int StorageIndex, GameObject* spawnposition, int gridID);
    bool StoreItemCheck(int mainthrowerid, int throwerid, int itemtypeid, int mergeid, int gridid) const;
    void SaveRewardQueue() const;
    // After an action that changes storage or the queue: writes every slot set, the storage
    // row and the queue now, so the one flush at the end of the frame carries them together
    // with the stack counts the action wrote. A hard stop then reopens on the board just
    // before or just after the action, never on a count without its cell or the reverse.
    void CommitBoard();
    // Raised by every change of a storage stack count, so a release can tell whether it
    // touched storage.
    unsigned storageChanges = 0;
    // Sets both item-use buttons of the merge panel for the grid's queue lists.
    void ShowItemUseData(int gridID);
    // Board queries used by tasks and the tutorial (answered by BoardItemQueries).
    int HowManyItmeAvaliable(const std::string& ItemName, int gridID) const;
    void RemoveItemOnGrip(const std::string& ItemName, int howmanyRemove, int gridID);
    bool GetItemThrowerPosition();
    bool GetItemThrowerPosition(bool PositionStore, int MainThrowerIndex, int throwerindex, bool returncheck,
                                int gridID);
    void GetSimpleMergeItemPosition(const std::string& ItemCategory, int mainthrowerindex, int throwerIndex,
                                    int itemtypeindex, int mergelevel, int gridID);
    GameObject* GetAnyOneItemPosition() const;
    // The tutorial's position lists, filled by the position queries.
    Vector3 TapHandPos{};
    std::vector<Vector3> SimpleItemPos;
    // Every item view of a grid (or of the storage row for -1) in walk order.
    std::vector<MergeInfo*> ItemsOf(int gridID) const;

    std::size_t poolSize() const { return pool_.size(); }
    bool inPool(const MergeInfo* view) const;

private:
    friend class RewardQueue;  // shows the queue's first entries as it changes
    // Shows the first entry of one queue list of a grid on its item-use button.
    void ShowQueueButton(int gridID, int list);
    Routine StartRoutine();
    Routine LessEnergyRoutine();
    ItemPool pool_;
    bool LessEnergyPanelCheck = true;
    // How many positions the tutorial's position queries have found.
    friend class BoardItemQueries;
    int Count = 0;
    int count = 0;
};

}  // namespace hv
