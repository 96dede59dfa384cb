#pragma once
// One designer-laid block of cells (a slot set), or the storage row (id 100). At its
// creation it builds its cells and item views: from the designer's start items on the
// first launch, from its saved record afterwards; then it saves, so that from then on it
// loads from its key.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/Merge.h"
#include "game/content/BoardLayout.h"

namespace hv {

class AmountShowScript;
class BuyInventoryBox;
class GameObject;
class ItemSlotInfo;
class MergeInfo;

struct ItemPositionDataRef {
    bool ItemAvaliable = false;
    Ref<GameObject> ItemsPositions;  // the cell's position object
};

class SetOfItemManager : public ComponentOf<SetOfItemManager> {
public:
    // Designer-set.
    bool EmptySlot = true;
    bool isStorage = false;
    std::vector<StartItems_> StartItems;
    int id = 1;
    std::vector<ItemPositionDataRef> itemPositionData;
    SetItems myitems;

    // Storage row only.
    std::vector<Ref<BuyInventoryBox>> buyInventoryBox;
    Ref<GameObject> spawnCellGO;  // template of one storage cell; its first child is the stack label
    std::vector<Ref<AmountShowScript>> amountShowScript;
    Ref<BuyInventoryBox> buyBoxScript;
    Ref<GameObject> handTutorial;
    float cellSpacing = 115;  // canvas units between storage cells, for cells added at run time

    // Built at start-up, same index as itemPositionData.
    std::vector<Ref<ItemSlotInfo>> slots;

    void Awake() override;

    GameObject* NewItemThrowerSpawn(int slotid, int mainitemthrower, int throwerindex, int itemtypeindex,
                                    int mergelevelindex, GameObject* spawnposition, int gridID);
    void SaveMySetOfItems();
    // The commit before a flush: writes the set's record only when its cells no longer
    // match the record it wrote last, and touches no label.
    void CommitMySetOfItems();
    void ReplaceItems();
    // Takes the thrower's values from its catalogue level (life is refilled unless the
    // thrower is recharging).
    void ThrowerDataSet(MergeInfo* MI, int main, int line, int level);

    std::size_t saveCount() const { return saveCount_; }

    // Storage row: stack labels, lookups and growth.
    void SlotAmountShow(const std::string& get);
    MergeInfo* GetMergeItemFromStorage(const std::string& get);
    void addNewCellToGrid();
    void newCellOnStart();
    void activateUnlockedBoxes();
    void amountShowPopulate();
    void ButtonStatus(bool spawncheck);
    void showHandTutorialIfPossible();

private:
    void StorageStartUp();
    GameObject* SpawnCell();
    void LayoutRow();
    int indexUnlocked = 4;
    void BuildCells();
    void ShowFilledViews();
    void Land(MergeInfo* view, ItemSlotInfo* cell);
    // Drops saved records that no longer fit the catalogue or the layout.
    void SanitiseLoaded();
    // Reads every cell into `myitems`.
    void RecordCells();
    // Writes `myitems` to the store and remembers it as written.
    void WriteRecord();
    std::size_t saveCount_ = 0;
    std::optional<SetItems> written_;  // the record this set wrote to the store last
    std::uint64_t writtenStamp_ = 0;   // and the stamp of its text there
};

}  // namespace hv
