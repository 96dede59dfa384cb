/*
 * Holds the state the board shares (grids, storage row, reward queue lists, pool of item views)
 * and gives other code one entry point to it through `Instance`. Cell lookups, free cell picks and
 * saves are walks over `gridSlot` made here, while pooling, queue rules, hints and item searches
 * are handed to ItemPool, RewardQueue, MergeHints and BoardItemQueries, which mostly receive the
 * manager itself. A thrown item takes two steps: SecondItemThrower picks a free cell and passes
 * the spawn to its slot set, and SetDefaultState fills a view's record and picture. Awake must run
 * before `Instance` is used, and Start loads the queue before the first hint search.
 */
#include "game/board/MergeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardItemQueries.h"
#include "game/board/BoardWalk.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemPool.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeHints.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/board/MergePanelScript.h"
#include "game/board/RewardQueue.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/SimpleItemUseButtonScript.h"
#include "game/board/ThrowerClock.h"
#include "game/board/UseItemButtonScript.h"
#include "game/board/WalletEnergy.h"
#include "game/content/GameConstraints.h"

namespace hv {

// A plain pointer that owns nothing. It is null before Awake and again after OnDestroy, so code
// that can run at either end of the scene has to test it.
MergeManager* MergeManager::Instance = nullptr;

void MergeManager::Awake() { Instance = this; }

void MergeManager::OnDestroy() {
    // Clears the pointer only while it still names this manager. If another manager has woken up
    // in the meantime, destroying the old one leaves the new one reachable.
    if (Instance == this) Instance = nullptr;
}

// Null means either that no content is set or that the catalogue gave no product for this
// identity. Callers test the result before reading from it.
const ProductIDsData* MergeManager::Product(const ProductRef& ref) const {
    auto* cat = productDataMainScriptable();
    return cat ? cat->Product(ref) : nullptr;
}

// A product that can't be found gives an empty name rather than an error, and so does a cell
// without a view in the overload below.
std::string MergeManager::ProductName(int main, int thrower, int type, int level) const {
    const ProductIDsData* p = Product({main, thrower, type, level});
    return p ? p->ProductName : std::string();
}

std::string MergeManager::ProductName(const ItemSlotInfo& slot) const {
    MergeInfo* mi = slot.MergeItemStore.get();
    if (!mi) return {};
    const Merge& m = mi->merge;
    return ProductName(m.MainItemIndex, m.ThrowerIndex, m.ItemTypeIndex, m.MergeLevelIndex);
}

MergeInfo* MergeManager::GetItem(GameObject* Parent, bool newSpawnCheck) {
    return pool_.Take(Parent, newSpawnCheck, ItemPrefab.get(), *scene());
}

// The parent argument is ignored and `pool_` is not asked, so this makes a further copy of the
// template even when pooled views are free. GetItem is the call that goes through the pool.
MergeInfo* MergeManager::CreateNewItem(GameObject*) { return ItemPool::NewCopy(ItemPrefab.get(), *scene()); }

void MergeManager::DisableThisItem(MergeInfo* MI, ItemSlotInfo* IS) { pool_.Return(MI, IS, ItemStoreParent.get()); }

// Turns a view into an item thrown by the given thrower. `main` and `thrower` pass into the new
// record, but `itemtypeindex` and `throwerMergeLevel` describe the thrower, not the item: the
// item's own type and level are chosen below. A null view is handed back as null, with nothing
// recorded as discovered.
MergeInfo* MergeManager::SetDefaultState(MergeInfo* MI, int main, int thrower, int itemtypeindex, int throwerMergeLevel,
                                         int gridID) {
    if (!MI) return nullptr;
    // Starts from a fresh record, so nothing from the view's previous use survives in the fields
    // that are not set here.
    Merge m;
    m.MainItemIndex = main;
    m.ThrowerIndex = thrower;
    m.GridID = gridID;
    m.IAmLock = false;
    m.IAmStore = false;
    // These stay in force when the whole-line setting is 0, its default, or the line is missing or
    // has no chains: the thrown item is then type 0 at level 0.
    int type = 0, level = 0;
    const ProductDataMainScriptable* cat = productDataMainScriptable();
    const ItemSpritesCategory* line = cat ? cat->Line(main, thrower) : nullptr;
    auto& random = Engine::Current()->random();
    if (Engine::Current()->prefs().GetInt(GameConstraints::ThrownItemsFromWholeLine, 0) != 0 && line &&
        !line->MergeSprites.empty()) {
        type = random.Range(0, static_cast<int>(line->MergeSprites.size()));
        // The level range belongs to the thrower's current level, so upgrading a thrower can
        // change what it throws. Without data for that level the range is 0 to 0 and the item
        // starts at level 0.
        const SpriteData* lvl = cat->ThrowerLevel(main, thrower, throwerMergeLevel);
        int lo = lvl ? lvl->ThrowItemMinLevel : 0;
        int hi = lvl ? lvl->ThrowItemMaxLevel : 0;
        // The upper bound is exclusive, as in the type draw above. A range of 1 to 3 gives level 1
        // or 2, and 3 itself never comes up. When both ends are equal, or reversed, the minimum is
        // taken without a draw.
        level = lo >= hi ? lo : random.Range(lo, hi);
        auto chain = static_cast<int>(line->MergeSprites[static_cast<std::size_t>(type)].MergeItem.size());
        // The range is set per thrower level, but chains differ in length. With a chain of 2 items
        // a drawn level 2 would point past its end, so the level is drawn again from 0 and 1. The
        // new draw covers the whole chain and may fall below the thrower's minimum.
        if (level >= chain) level = random.Range(0, chain);
    }
    m.ItemTypeIndex = type;
    m.MergeLevelIndex = level;
    // The category comes from the product finally chosen, so this must follow the type and level
    // draws. If the catalogue has no such product, the record keeps its default category.
    if (const ProductIDsData* p = Product(m.Identity())) m.itemcategory = p->itemcategory;
    // The record has to be in the view before ApplyPicture, which draws the product that the
    // view's record names at that moment.
    MI->merge = m;
    MI->ApplyPicture();
    // A reused view can still show the clock, panels or selection mark of its last item. Each part
    // is optional in the template, hence the null test.
    for (const Ref<GameObject>* part : {&MI->TimerClockObject, &MI->throwerPurchasePanel, &MI->ThrowerIndicator,
                                        &MI->CoverdSprite, &MI->ItemSelectImage, &MI->gridFullPanel})
        if (GameObject* g = part->get()) g->SetActive(false);
    MI->SetEmpty(false);
    MI->merge.TimeLeft = 0;
    // The discovery record takes the thrower's own identity here, not the thrown item's.
    MergeMaxLevelScript::MergeMaxLevelStore(main, thrower, itemtypeindex, throwerMergeLevel);
    return MI;
}

// Spawns the item in a random free cell of the grid. An unknown grid or a full board ends the call
// without placing anything and without telling the caller, so one that must know checks
// checkEmptySlotAvailable first.
void MergeManager::SecondItemThrower(int main, int thrower, int type, int level, GameObject* spawnposition,
                                     int gridID) {
    const GridSlot* grid = GridAt(gridSlot, gridID);
    if (!grid) return;
    std::vector<TempEmptySlotAdd> empty;
    // Keeps positions rather than cell pointers, because the spawn is asked of the slot set, which
    // takes the cell's position within it.
    ForEachCell(*grid, [&](ItemSlotInfo& cell, SetOfItemManager&, CellAddress at) {
        if (!cell.MergeItemStore) empty.push_back({static_cast<int>(at.set), static_cast<int>(at.cell)});
    });
    // Must come before the draw: with no free cell there is no valid index to pick from the list.
    if (empty.empty()) return;
    const auto& sets = grid->SetOfItemManagers;
    // Every free cell is one entry, so the draw is over cells and not over sets. If one set has 3
    // of the 4 free cells, it receives the item about three times in four.
    const TempEmptySlotAdd pick =
        empty[static_cast<std::size_t>(Engine::Current()->random().Range(0, static_cast<int>(empty.size())))];
    sets[static_cast<std::size_t>(pick.SetOfItmeManagerID)]->NewItemThrowerSpawn(pick.SlotID, main, thrower, type,
                                                                                 level, spawnposition, gridID);
}

// Goes by the cell's `Empty` flag, whereas SecondItemThrower and checkEmptySlotAvailable go by
// whether a view is attached. Code that changes a cell has to keep both in step for these answers
// to agree. The pointers returned are borrowed from the grid.
std::vector<ItemSlotInfo*> MergeManager::FindEmptySlot(int gridID) const {
    std::vector<ItemSlotInfo*> out;
    if (const GridSlot* grid = GridAt(gridSlot, gridID))
        ForEachCell(*grid, [&](ItemSlotInfo& cell, SetOfItemManager&, CellAddress) {
            if (cell.slotInfo.Empty) out.push_back(&cell);
        });
    return out;
}

bool MergeManager::checkEmptySlotAvailable(int gridID) const {
    const GridSlot* grid = GridAt(gridSlot, gridID);
    return grid &&
           ForEachCell(*grid, [](ItemSlotInfo& cell, SetOfItemManager&, CellAddress) { return !cell.MergeItemStore; });
}

// Asks every slot set to save, storage row included. OnCommit walks the same sets but calls
// CommitMySetOfItems instead, so a new kind of slot set has to be added to both.
void MergeManager::DataSave() {
    for (const GridSlot& grid : gridSlot)
        ForEachSlotSet(grid, [](SetOfItemManager& set, std::size_t) { set.SaveMySetOfItems(); });
    if (auto* storage = SetOfItemManagerStore.get()) storage->SaveMySetOfItems();
}

void MergeManager::SaveThrowerTimes() const { ThrowerClock::SaveAll(*this); }

void MergeManager::OnCommit() {
    for (const GridSlot& grid : gridSlot)
        ForEachSlotSet(grid, [](SetOfItemManager& set, std::size_t) { set.CommitMySetOfItems(); });
    if (auto* storage = SetOfItemManagerStore.get()) storage->CommitMySetOfItems();
    // The queue is written at each of its changes; an unchanged text is no change.
    RewardQueue::Write(*this);
}

// The flag is ignored, so the save happens on the way out and on the way back. Thrower times are
// stored along with the cells because recharging is measured against those dates.
void MergeManager::OnApplicationPause(bool) {
    DataSave();
    SaveThrowerTimes();
}

void MergeManager::OnApplicationQuit() {
    // Saved on quit too: a desktop window closes without going to the background first,
    // and the storage stack counts (written at once) must never disagree with the board.
    DataSave();
    SaveThrowerTimes();
}

// True means that energy is left, the reverse of what the name suggests. A registered wallet
// answers first, and the GameKeys list is read only without one. With neither, or with an open
// grid outside that list, the answer is false.
bool MergeManager::LessEnergyCheck() const {
    if (const WalletEnergy* wallet = Port<WalletEnergy>::Get()) return wallet->EnergyOf(MergeAreaState::OpenGrid()) > 0;
    auto* keys = GameKeys::instance;
    if (!keys) return false;
    std::vector<int> energy = keys->GetEnergy();
    return MergeAreaState::OpenGrid() >= 0 && static_cast<std::size_t>(MergeAreaState::OpenGrid()) < energy.size() &&
           energy[static_cast<std::size_t>(MergeAreaState::OpenGrid())] > 0;
}

// The flag works as a two-second gate: further requests are dropped while it is down, so repeated
// taps don't reopen the panel each time. The wait runs even when no panel callback is set.
Routine MergeManager::LessEnergyRoutine() {
    if (openLessEnergyPanel) openLessEnergyPanel();
    co_await WaitSeconds(2);
    LessEnergyPanelCheck = true;
}

void MergeManager::LessEnergyFunction() {
    if (!LessEnergyPanelCheck) return;
    LessEnergyPanelCheck = false;
    // The routine is what raises the flag again. If it could not be started, the flag is restored
    // here, otherwise every later request would be dropped.
    if (!StartCoroutine(LessEnergyRoutine())) LessEnergyPanelCheck = true;
}

// ---- Start: the reward queue and the first hint ------------------------------------------

void MergeManager::Start() { StartCoroutine(StartRoutine()); }

// The queue is loaded at once, before the wait, so it is available from the start. Only the hint
// search is held back three seconds.
Routine MergeManager::StartRoutine() {
    RewardQueue::Load(*this);
    co_await WaitSeconds(3);
    FindOutItemsThatReadyToMerge();
}

bool MergeManager::inPool(const MergeInfo* view) const { return pool_.Holds(view); }

std::vector<MergeInfo*> MergeManager::ItemsOf(int gridID) const {
    std::vector<MergeInfo*> out;
    // The trailing pack accepts whatever a walk passes after the cell, which lets one lambda serve
    // both the storage walk and the grid walk.
    auto add = [&](ItemSlotInfo& cell, auto&&...) {
        if (MergeInfo* v = cell.MergeItemStore.get()) out.push_back(v);
    };
    // -1 stands for the storage row. Any other id that GridAt doesn't know gives an empty list.
    if (gridID == -1) {
        if (const SetOfItemManager* storage = SetOfItemManagerStore.get()) ForEachCell(*storage, add);
    } else if (const GridSlot* grid = GridAt(gridSlot, gridID)) {
        ForEachCell(*grid, add);
    }
    return out;
}

// ---- Hints --------------------------------------------------------------------------------

void MergeManager::FindOutItemsThatReadyToMerge() { MergeHints::Search(*this); }

void MergeManager::BounceTheItem(MergeInfo* v) {
    if (v) v->BounceItemReadyToMerge(1);
}

// ---- Storage checks -------------------------------------------------------------------------

bool MergeManager::StorageFullCheck() const {
    SetOfItemManager* storage = SetOfItemManagerStore.get();
    // Without a storage row the answer is "not full", so a false result alone doesn't prove that
    // there is a cell to store into.
    if (!storage) return false;
    // Null entries are skipped and count as neither free nor taken. A row with no usable cells
    // therefore reports full.
    for (const auto& c : storage->slots)
        if (c && !c->MergeItemStore) return false;
    return true;
}

bool MergeManager::GetAnyOneItemStore() const {
    SetOfItemManager* storage = SetOfItemManagerStore.get();
    if (!storage) return false;
    for (const auto& c : storage->slots)
        if (c && c->MergeItemStore) return true;
    return false;
}

// ---- The reward queue -----------------------------------------------------------------------

void MergeManager::SaveRewardQueue() const { RewardQueue::Save(*this); }

void MergeManager::CommitBoard() {
    DataSave();
    SaveRewardQueue();
}

void MergeManager::ItemStore(int main, int thrower, int type, int level, int gridID) {
    RewardQueue::Enqueue(*this, main, thrower, type, level, gridID);
}

// List 0 feeds the use-item button, and any other list feeds the simple button, which also shows
// how many entries wait. A missing panel, grid or list returns early and leaves the button as it
// was.
void MergeManager::ShowQueueButton(int gridID, int list) {
    MergePanelScript* panel = MergePanelScript::Instance;
    if (!panel || gridID < 0 || static_cast<std::size_t>(gridID) >= gridItemStore.size()) return;
    const auto& lists = gridItemStore[static_cast<std::size_t>(gridID)].allItemStore;
    if (list < 0 || static_cast<std::size_t>(list) >= lists.size()) return;
    const auto& queue = lists[static_cast<std::size_t>(list)].itemstore;
    // The `hv::` is needed: inside this class a plain ItemStore finds the member function, not the
    // queue entry type. An entry unknown to the catalogue gives an empty picture name, but its
    // button is still set.
    auto picture = [&](const hv::ItemStore& e) {
        const ProductIDsData* p = Product({e.MainItemIndex, e.ThrowerIndex, e.ItemTypeIndex, e.MergeLevelIndex});
        return p ? p->ProductSprite : std::string();
    };
    if (list == 0) {
        UseItemButtonScript* button = panel->useItemButtonScript.get();
        if (!button) return;
        if (queue.empty())
            button->gameObject()->SetActive(false);
        else
            button->SetData(picture(queue.front()), gridID);
    } else {
        SimpleItemUseButtonScript* button = panel->simpleItemUseButtonScript.get();
        if (!button) return;
        if (queue.empty())
            button->IconDisable();
        else
            button->SetData(picture(queue.front()), static_cast<int>(queue.size()), gridID);
    }
}

void MergeManager::ShowItemUseData(int gridID) {
    MergePanelScript* panel = MergePanelScript::Instance;
    if (!panel) return;
    // Both lists must exist before either button is filled. ShowQueueButton leaves a button
    // untouched when its list is missing, so without this branch the buttons would go on showing
    // the previous grid's entries.
    const bool hasLists = gridID >= 0 && static_cast<std::size_t>(gridID) < gridItemStore.size() &&
                          gridItemStore[static_cast<std::size_t>(gridID)].allItemStore.size() >= 2;
    if (!hasLists) {
        if (UseItemButtonScript* b = panel->useItemButtonScript.get()) b->gameObject()->SetActive(false);
        if (SimpleItemUseButtonScript* b = panel->simpleItemUseButtonScript.get()) b->IconDisable();
        return;
    }
    ShowQueueButton(gridID, 0);
    ShowQueueButton(gridID, 1);
}

void MergeManager::NewItemThrow(int StorageIndex, GameObject* spawnposition, int gridID) {
    RewardQueue::PlaceFirst(*this, StorageIndex, spawnposition, gridID);
}

bool MergeManager::StoreItemCheck(int main, int thrower, int type, int level, int gridid) const {
    return RewardQueue::FirstIs(*this, main, thrower, type, level, gridid);
}

// ---- Board queries ----------------------------------------------------------------------------

int MergeManager::HowManyItmeAvaliable(const std::string& ItemName, int gridID) const {
    return BoardItemQueries::CountOf(*this, ItemName, gridID);
}

void MergeManager::RemoveItemOnGrip(const std::string& ItemName, int howmanyRemove, int gridID) {
    BoardItemQueries::Remove(*this, ItemName, howmanyRemove, gridID);
}

// The overload without arguments looks up no position. It forwards to ClearRequiredMarks, while
// the one below runs the actual search.
bool MergeManager::GetItemThrowerPosition() { return BoardItemQueries::ClearRequiredMarks(*this); }

bool MergeManager::GetItemThrowerPosition(bool PositionStore, int MainThrowerIndex, int throwerindex, bool returncheck,
                                          int gridID) {
    return BoardItemQueries::ThrowerPositions(*this, PositionStore, MainThrowerIndex, throwerindex, returncheck,
                                              gridID);
}

void MergeManager::GetSimpleMergeItemPosition(const std::string& ItemCategory, int main, int thrower, int type,
                                              int mergelevel, int gridID) {
    BoardItemQueries::ItemPositions(*this, ItemCategory, main, thrower, type, mergelevel, gridID);
}

GameObject* MergeManager::GetAnyOneItemPosition() const { return BoardItemQueries::AnyItem(*this); }

}  // namespace hv
