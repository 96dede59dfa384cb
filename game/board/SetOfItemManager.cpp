#include "game/board/SetOfItemManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/board/AmountShowScript.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/board/SaveDataScript.h"
#include "game/content/GameConstraints.h"

namespace hv {

void SetOfItemManager::Awake() {
    // Cells bought earlier must join `itemPositionData` before BuildCells, which makes slots just
    // for the positions listed there.
    if (isStorage) StorageStartUp();
    BuildCells();
    if (isStorage) ButtonStatus(true);
}

// ---- Storage row ------------------------------------------------------------------------------

void SetOfItemManager::StorageStartUp() {
    MergeManager* mm = MergeManager::Instance;
    if (GameKeys::instance && mm && GameKeys::instance->GetMySetItems(mm->Id, id, &myitems)) {
        Log::Write("Save Data Use!..........  " + ToJsonText(myitems));
        // Every saved entry beyond the designer's three is a cell bought earlier.
        const std::size_t designer = itemPositionData.size();
        // The layout size is taken before the loop because each spawn grows the list. A layout of
        // 3 with a save of 5 adds two cells.
        for (std::size_t i = designer; i < myitems.merge.size(); ++i) newCellOnStart();
    }
    activateUnlockedBoxes();
    amountShowPopulate();
}

GameObject* SetOfItemManager::SpawnCell() {
    GameObject* tmpl = spawnCellGO.get();
    GameObject* first = itemPositionData.empty() ? nullptr : itemPositionData.front().ItemsPositions.get();
    if (!tmpl || !first) return nullptr;
    // Room for the slot, trigger box and item view a cell gains.
    GameObject* copy = scene()->Instantiate(*tmpl, first->parent(), {2, 1});
    copy->name = "Cell" + std::to_string(itemPositionData.size());
    copy->SetActive(true);
    itemPositionData.push_back({false, Ref<GameObject>(copy)});
    if (!StartItems.empty()) StartItems.push_back(StartItems.back());
    if (GameObject* label = copy->GetChild(0))
        if (auto* a = label->GetComponent<AmountShowScript>()) amountShowScript.emplace_back(a);
    LayoutRow();
    return copy;
}

void SetOfItemManager::LayoutRow() {
    // Cells stand in one row from the first; the buy buttons wait after the last.
    GameObject* first = itemPositionData.empty() ? nullptr : itemPositionData.front().ItemsPositions.get();
    if (!first) return;
    Vector3 origin = first->transform().localPosition();
    // The first cell lands on its own position again, so repeated calls do not make the row drift.
    // With origin 10 and spacing 100, three cells stand at 10, 110 and 210, and the first button
    // at 310.
    for (std::size_t i = 0; i < itemPositionData.size(); ++i)
        if (GameObject* g = itemPositionData[i].ItemsPositions.get())
            g->transform().SetLocalPosition({origin.x + cellSpacing * static_cast<float>(i), origin.y, 0});
    // The buttons still for sale follow the cells, one place each.
    float x = origin.x + cellSpacing * static_cast<float>(itemPositionData.size());
    for (auto& b : buyInventoryBox) {
        BuyInventoryBox* box = b.get();
        // Hidden buttons take no place, so their active state must be settled before the layout
        // runs.
        if (!box || !box->gameObject()->activeSelf()) continue;
        box->gameObject()->transform().SetLocalPosition({x, origin.y, 0});
        x += cellSpacing;
    }
}

void SetOfItemManager::newCellOnStart() {
    if (!SpawnCell()) return;
    // Keeps the buy button behind the new cell in child order.
    if (BuyInventoryBox* b = buyBoxScript.get()) b->gameObject()->SetAsLastSibling();
}

void SetOfItemManager::activateUnlockedBoxes() {
    if (indexUnlocked >= static_cast<int>(itemPositionData.size())) return;
    // With `indexUnlocked` at 1, cells 0 to 2 are shown, capped at the end of the row. Cells
    // beyond that are left as they are, not hidden.
    for (int i = 0; i <= indexUnlocked + 1 && i < static_cast<int>(itemPositionData.size()); ++i)
        if (GameObject* g = itemPositionData[static_cast<std::size_t>(i)].ItemsPositions.get()) g->SetActive(true);
}

void SetOfItemManager::amountShowPopulate() {
    amountShowScript.clear();
    for (auto& pos : itemPositionData) {
        GameObject* g = pos.ItemsPositions.get();
        GameObject* label = g ? g->GetChild(0) : nullptr;
        // A cell without a label still gets a null entry, so label i keeps belonging to cell i.
        amountShowScript.emplace_back(label ? label->GetComponent<AmountShowScript>() : nullptr);
    }
}

void SetOfItemManager::ButtonStatus(bool spawncheck) {
    // Buttons are used up in list order: a count of 2 hides buttons 0 and 1 and shows the rest.
    const int k = Engine::Current()->prefs().GetInt(GameConstraints::StorageCellsBought, 0);
    for (std::size_t i = 0; i < buyInventoryBox.size(); ++i) {
        BuyInventoryBox* b = buyInventoryBox[i].get();
        if (!b) continue;
        if (static_cast<int>(i) < k) {
            b->gameObject()->SetActive(false);
            if (spawncheck) Log::Write("Spawn Button On Start!..............");
        } else {
            b->gameObject()->SetActive(true);
            // Moving each one to the end in turn keeps the remaining buttons in list order after
            // the cells.
            b->gameObject()->SetAsLastSibling();
        }
    }
    // Runs after the loop because the row gives places to active buttons only.
    LayoutRow();
}

void SetOfItemManager::addNewCellToGrid() {
    Log::Write("Add Inventory Cell!...............");
    ++indexUnlocked;
    GameObject* copy = SpawnCell();
    if (!copy) return;
    // The copied last entry merely holds the place; RecordCells overwrites the entries of live
    // cells before a save.
    if (!myitems.merge.empty()) myitems.merge.push_back(myitems.merge.back());
    if (!myitems.Slot.empty()) myitems.Slot.push_back(myitems.Slot.back());
    if (!copy->GetComponent<ItemSlotInfo>()) {
        auto* cell = copy->AddComponent<ItemSlotInfo>();
        cell->slotInfo = SlotInfo{};
        cell->setofitemmanager = this;
        cell->ParentID = GameConstraints::StorageId;
        // The new cell starts out empty and has no item view yet.
        cell->EmptyMe(true);
        slots.emplace_back(cell);
    }
    if (GameObject* hand = handTutorial.get()) hand->SetActive(false);
    // The bought count is read from the store here, so the buyer has to raise it before this call
    // for the used button to disappear.
    ButtonStatus(false);
}

void SetOfItemManager::showHandTutorialIfPossible() {
    MergeManager* mm = MergeManager::Instance;
    auto& prefs = Engine::Current()->prefs();
    BuyInventoryBox* b = buyBoxScript.get();
    // The hint needs a full storage row, a buy button that passes its own check and no earlier
    // showing.
    if (!mm || !b || !mm->StorageFullCheck() || prefs.HasKey(GameConstraints::StorageCellTutorial) || !b->buyBtnCheck())
        return;
    // The key's presence is what stops a second showing; its value is not looked at.
    prefs.SetInt(GameConstraints::StorageCellTutorial, 1);
    if (GameObject* hand = handTutorial.get()) hand->SetActive(true);
}

void SetOfItemManager::SlotAmountShow(const std::string& get) {
    // Labels with counts belong to the storage row, so other sets leave at once.
    if (id != GameConstraints::StorageId) return;
    MergeManager* mm = MergeManager::Instance;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        AmountShowScript* label = i < amountShowScript.size() ? amountShowScript[i].get() : nullptr;
        if (!label) continue;
        ItemSlotInfo* cell = slots[i].get();
        MergeInfo* v = cell ? cell->MergeItemStore.get() : nullptr;
        const std::string name = v && mm ? v->ProductName() : std::string();
        // Counts are kept per product name rather than per cell, so two cells holding the same
        // product show the same number.
        const int n = v ? SaveDataScript::IntGetSaveData(name) : 0;
        if (v && n > 0) {
            label->ShowAmountData(n);
            label->gameObject()->SetActive(true);
            // Only the product named by the caller gets the punch and burst. An empty name, as
            // ReplaceItems passes, refreshes the numbers quietly.
            if (!get.empty() && name == get) {
                Tweens::PunchScale(label->gameObject(), {1, 1, 1}, 0.25f, 10, 1).SetEase(Ease::Linear);
                if (ParticleSystem* burst = label->Blast.get()) burst->Play();
            }
        } else {
            label->gameObject()->SetActive(false);
        }
    }
}

MergeInfo* SetOfItemManager::GetMergeItemFromStorage(const std::string& get) {
    if (id != GameConstraints::StorageId) return nullptr;
    MergeInfo* found = nullptr;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ItemSlotInfo* cell = slots[i].get();
        MergeInfo* v = cell ? cell->MergeItemStore.get() : nullptr;
        if (!v) continue;
        const std::string name = v->ProductName();
        const int n = SaveDataScript::IntGetSaveData(name);
        // An item whose count has run out is skipped, so it can never be the one returned.
        if (n <= 0) continue;
        if (AmountShowScript* label = i < amountShowScript.size() ? amountShowScript[i].get() : nullptr) {
            label->ShowAmountData(n);
            label->gameObject()->SetActive(true);
        }
        // The first match wins, but the loop goes on so that the labels of the remaining stocked
        // cells are refreshed too.
        if (!found && name == get) found = v;
    }
    return found;
}

void SetOfItemManager::SanitiseLoaded() {
    MergeManager* mm = MergeManager::Instance;
    const std::size_t cells = itemPositionData.size();
    std::string key = GameKeys::SetItemsKey(mm ? mm->Id : 1, id);
    // A layout with more cells than the save: the new cells start empty. Entries beyond the
    // layout are kept untouched, so a save written by a larger layout loses nothing.
    if (myitems.merge.size() < cells) myitems.merge.resize(cells);
    if (myitems.Slot.size() < cells) myitems.Slot.resize(cells, SlotInfo{true});
    for (std::size_t i = 0; i < cells; ++i) {
        Merge& m = myitems.merge[i];
        // Without a board manager there is no catalogue to check against, so the entries stay as
        // loaded.
        if (myitems.Slot[i].Empty || !mm) continue;
        if (!mm->Product(m.Identity())) {
            Log::Write(key + ": cell " + std::to_string(i) + " holds (" + std::to_string(m.MainItemIndex) + ", " +
                       std::to_string(m.ThrowerIndex) + ", " + std::to_string(m.ItemTypeIndex) + ", " +
                       std::to_string(m.MergeLevelIndex) + "), which is not in the catalogue; the cell is emptied");
            // The item record and the slot's flag are cleared together; BuildCells copies both and
            // expects them to agree.
            m = Merge{};
            myitems.Slot[i].Empty = true;
        }
    }
}

void SetOfItemManager::BuildCells() {
    MergeManager* mm = MergeManager::Instance;
    if (!mm) {
        Log::Write("SetOfItemManager " + std::to_string(id) + ": no board manager; the set stays empty");
        return;
    }
    // Storage-only start-up steps come with the storage row itself.
    slots.clear();
    slots.reserve(itemPositionData.size());  // one slot a cell
    if (auto* tmpl = mm->ItemPrefab.get()) tmpl->SetActive(false);
    const bool load = GameKeys::instance && GameKeys::instance->GetMySetItems(mm->Id, id, &myitems);
    if (load) SanitiseLoaded();
    const ProductDataMainScriptable* cat = mm->productDataMainScriptable();

    for (std::size_t i = 0; i < itemPositionData.size(); ++i) {
        GameObject* pos = itemPositionData[i].ItemsPositions.get();
        if (!pos) continue;
        // The cell gains its slot and, at the slot's waking, its trigger box; it holds its item.
        pos->Reserve(pos->components().size() + 2, pos->childCount() + 1);
        auto* cell = pos->AddComponent<ItemSlotInfo>();
        slots.emplace_back(cell);
        cell->slotInfo = SlotInfo{};
        cell->ParentID = id;
        const StartItems_* start = i < StartItems.size() ? &StartItems[i] : nullptr;
        const ProductIDsData* product =
            start && start->productIDsData && cat ? cat->Product(*start->productIDsData) : nullptr;
        const bool placeStart = !load && itemPositionData[i].ItemAvaliable && product;
        // A cell that starts empty takes no view: most cells of a new board are empty, and a
        // view made only to be pooled at once would cost every start its copy. The pool
        // makes one when an item first lands there.
        const bool filled = load ? !myitems.Slot[i].Empty : placeStart && EmptySlot;
        if (!load) {
            if (myitems.merge.size() <= i) myitems.merge.resize(i + 1);
            if (myitems.Slot.size() <= i) myitems.Slot.resize(i + 1);
        }
        if (!filled) {
            if (load) {
                cell->slotInfo = myitems.Slot[i];
            } else {
                myitems.merge[i] = Merge{};
                myitems.Slot[i] = cell->slotInfo;
            }
            cell->setofitemmanager = this;
            cell->EmptyMe(true);
            continue;
        }
        MergeInfo* view = mm->GetItem(pos, false);
        if (!view) continue;
        view->Slot = cell;
        if (load) {
            view->merge = myitems.merge[i];
            cell->slotInfo = myitems.Slot[i];
        } else {
            // A new board's filled cell holds its start item.
            view->merge.ThrowerIndex = product->ThrowerIndex;
            view->merge.MainItemIndex = product->MainThrowerIndex;
            view->merge.GridID = start->GridID;
            if (product->ItemTypeIndex == -1)
                if (const SpriteData* lvl =
                        cat->ThrowerLevel(product->MainThrowerIndex, product->ThrowerIndex, product->ItemMergeLevel))
                    view->merge.StartThrowItem = lvl->StartThrowItem;
            view->merge.ItemTypeIndex = product->ItemTypeIndex;
            view->merge.MergeLevelIndex = product->ItemMergeLevel;
            myitems.merge[i] = view->merge;
            myitems.Slot[i] = cell->slotInfo;
        }
        view->SlotID = id;
        view->PreviousItemSlotInfo = cell;
        cell->MergeItemStore = view;
        cell->setofitemmanager = this;
        view->merge.Empty = myitems.merge[i].Empty;

        if (load) {
            cell->EmptyMe(myitems.Slot[i].Empty);
            view->AdjustLock(view->merge.IAmLock);
            if (view->merge.AmIItemThrower()) {
                if (view->merge.StartThrowItem && !view->merge.IAmStore) {
                    view->SetIdlePulse(true);
                    if (auto* ind = view->ThrowerIndicator.get()) ind->SetActive(false);
                }
                ThrowerDataSet(view, view->merge.MainItemIndex, view->merge.ThrowerIndex, view->merge.MergeLevelIndex);
            } else {
                view->SetIdlePulse(view->merge.AmIAmutomaticItemThrower());
            }
            view->AdjustCoverLock(view->merge.IAMCoverd);
        } else {
            cell->EmptyMe(false);
            view->AdjustLock(start->IAmLocked);
            view->AdjustCoverLock(start->IAmCoverd);
            view->merge.MainItemIndex = product->MainThrowerIndex;
            view->merge.ThrowerIndex = product->ThrowerIndex;
            view->merge.ItemTypeIndex = product->ItemTypeIndex;
            view->merge.MergeLevelIndex = product->ItemMergeLevel;
            MergeMaxLevelScript::MergeMaxLevelStore(product->MainThrowerIndex, product->ThrowerIndex,
                                                    product->ItemTypeIndex, product->ItemMergeLevel);
            if (product->ItemTypeIndex == -1)
                ThrowerDataSet(view, product->MainThrowerIndex, product->ThrowerIndex, product->ItemMergeLevel);
            else
                view->merge.itemcategory = product->itemcategory;
        }
        view->ApplyPicture();
    }
    ShowFilledViews();
    SaveMySetOfItems();
}

void SetOfItemManager::ShowFilledViews() {
    for (auto& cellRef : slots) {
        ItemSlotInfo* cell = cellRef.get();
        if (!cell || cell->slotInfo.Empty) continue;
        if (MergeInfo* view = cell->MergeItemStore.get()) {
            view->gameObject()->SetActive(true);
            // A pooled view reused for a filled cell may still carry its pooled mark; a
            // record on the board always belongs to a live item.
            view->merge.Empty = false;
        }
    }
}

void SetOfItemManager::ThrowerDataSet(MergeInfo* MI, int main, int line, int level) {
    MergeManager* mm = MergeManager::Instance;
    const ProductDataMainScriptable* cat = mm ? mm->productDataMainScriptable() : nullptr;
    const ItemSpritesCategory* l = cat ? cat->Line(main, line) : nullptr;
    const SpriteData* lvl = cat ? cat->ThrowerLevel(main, line, level) : nullptr;
    // A thrower the catalogue does not know keeps its record exactly as it was.
    if (!MI || !l || !lvl) return;
    Merge& m = MI->merge;
    m.itemcategory = lvl->productIDsData.itemcategory;
    m.ThrowerDestroyCheck = l->ThrowerDestory;
    MI->ApplyPicture();
    // A partly used thrower is refilled to the catalogue's life at every start; one that
    // is recharging (no life left) keeps its life and timer.
    if (!m.FirstTimeDataSet || m.ThrowerCurrentLife >= 1) {
        m.FirstTimeDataSet = true;
        m.TimerSaveCheck = true;
        m.TimeLeft = 0;
        // With a catalogue life of 10, a thrower saved at 4 goes back to 10, while one already set
        // up and saved at 0 skips this block and goes on recharging.
        m.ThrowerCurrentLife = lvl->ThrowerCurrentLife;
    }
    // The figures from here on are refreshed even for a recharging thrower; they do not touch its
    // remaining life or time.
    m.ThrowerTotalLife = lvl->MaxThrowItem;
    m.ThrowerEnergyRegainSpeed = lvl->ThrowerEnergyRegainSpeed;
    m.ThrowerEnergyFillTime = lvl->ThrowerEnergyFillTime;
    // The pulse is only ever switched on here; a level without the flag leaves it as it was.
    if (lvl->StartThrowItem) MI->SetIdlePulse(true);
}

// Puts a new item into slot `slotid` and returns the cell's object, or null when the slot, manager
// or view is not there. The cell's current item is not checked and its link is overwritten, so the
// caller must choose an empty cell.
GameObject* SetOfItemManager::NewItemThrowerSpawn(int slotid, int main, int throwerindex, int itemtypeindex,
                                                  int mergelevelindex, GameObject* spawnposition, int gridID) {
    MergeManager* mm = MergeManager::Instance;
    if (!mm || slotid < 0 || static_cast<std::size_t>(slotid) >= slots.size()) return nullptr;
    ItemSlotInfo* cell = slots[static_cast<std::size_t>(slotid)].get();
    if (!cell) return nullptr;
    GameObject* cellObject = cell->gameObject();
    MergeInfo* view = mm->GetItem(cellObject, true);
    if (!view) return nullptr;
    GameObject* vg = view->gameObject();
    // Starting under the spawn point gives Land a distance to fly; without one, the view starts
    // from where the manager put it.
    if (spawnposition) {
        vg->SetParent(spawnposition, false);
        vg->transform().SetLocalPosition({0, 0, 0});
        vg->transform().SetLocalRotation(0);
    }
    view->Slot = cell;
    Merge& m = view->merge;
    m.MainItemIndex = main;
    m.ThrowerIndex = throwerindex;
    m.ItemTypeIndex = itemtypeindex;
    m.MergeLevelIndex = mergelevelindex;
    m.GridID = gridID;
    const ProductDataMainScriptable* cat = mm->productDataMainScriptable();
    const SpriteData* lvl =
        itemtypeindex == -1 && cat ? cat->ThrowerLevel(main, throwerindex, mergelevelindex) : nullptr;
    // Simple items are set to false explicitly, which clears any flag left on a reused view.
    m.StartThrowItem = lvl ? lvl->StartThrowItem : false;
    MergeMaxLevelScript::MergeMaxLevelStore(main, throwerindex, itemtypeindex, mergelevelindex);
    auto i = static_cast<std::size_t>(slotid);
    if (myitems.merge.size() <= i) myitems.merge.resize(i + 1);
    if (myitems.Slot.size() <= i) myitems.Slot.resize(i + 1);
    // The record entry is a copy, so the changes made to `m` below reach it only at the next
    // RecordCells.
    myitems.merge[i] = m;
    myitems.Slot[i] = cell->slotInfo;
    // `SlotID` holds the id of the set, not the index of the cell within it.
    view->SlotID = id;
    view->PreviousItemSlotInfo = cell;
    cell->MergeItemStore = view;
    cell->setofitemmanager = this;
    view->merge.Empty = false;
    cell->EmptyMe(false);
    view->AdjustLock(false);
    view->AdjustCoverLock(false);
    if (itemtypeindex == -1) {
        ThrowerDataSet(view, main, throwerindex, mergelevelindex);
    } else if (const ProductIDsData* p = mm->Product(m.Identity())) {
        m.itemcategory = p->itemcategory;
    }
    if (m.AmIItemThrower() && m.StartThrowItem) view->SetIdlePulse(true);
    ShowFilledViews();
    // Only a set that has no save yet is written here; otherwise the new item waits for a later
    // save or commit.
    if (GameKeys::instance && !GameKeys::instance->HasKeyMySetItems(mm->Id, id)) SaveMySetOfItems();
    vg->SetActive(true);
    view->ApplyPicture();
    // The flight starts last, when the view is active and its picture is set.
    Land(view, cell);
    return cellObject;
}

void SetOfItemManager::Land(MergeInfo* view, ItemSlotInfo* cell) {
    GameObject* vg = view->gameObject();
    GameObject* cg = cell->gameObject();
    vg->SetParent(cg, true);
    view->notready = true;
    // The view was moved under the cell with its world position kept, so this is its offset from
    // the cell's centre. An offset of 200 hops to 190 first, then flies to 0.
    Vector3 start = vg->transform().localPosition();
    // The callbacks hold this reference instead of a raw pointer and stop if the item has gone in
    // the meantime.
    Ref<MergeInfo> viewRef(view);
    // A short hop toward the cell, then the flight to its centre at board size.
    Tweens::LocalMove(vg, start * 0.95f, 0.05f).SetEase(Ease::Linear);
    // The shrink lasts as long as the hop, so its completion can start the flight.
    view->ScaleTo(0.75f, 0.05f, Ease::Linear).OnComplete([viewRef] {
        MergeInfo* v = viewRef.get();
        if (!v) return;
        GameObject* g = v->gameObject();
        // Lifts the item above its neighbours for the flight; the last callback takes the override
        // off again.
        g->overrideSorting = true;
        g->sortingOrder = 50;
        Tweens::LocalMove(g, {0, 0, 0}, 0.3f).SetEase(Ease::Linear).OnComplete([viewRef] {
            MergeInfo* v2 = viewRef.get();
            if (!v2) return;
            v2->gameObject()->overrideSorting = false;
            // `notready` is raised for the whole flight and drops only once the item rests in its
            // cell.
            v2->notready = false;
            v2->SetMergeItem();
        });
        v->ScaleTo(MergeInfo::kBoardScale, 0.05f, Ease::Linear);
    });
}

void SetOfItemManager::ReplaceItems() {
    RecordCells();
    SlotAmountShow("");
}

void SetOfItemManager::RecordCells() {
    // Only entries with a slot are rewritten; saved entries beyond the layout stay in the record.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ItemSlotInfo* cell = slots[i].get();
        if (!cell) continue;
        if (myitems.merge.size() <= i) myitems.merge.resize(i + 1);
        if (myitems.Slot.size() <= i) myitems.Slot.resize(i + 1);
        MergeInfo* view = cell->MergeItemStore.get();
        // The cell's empty flag outranks its view, so a view still attached to an empty cell is
        // recorded as a blank item.
        myitems.merge[i] = cell->slotInfo.Empty || !view ? Merge{} : view->merge;
        myitems.Slot[i] = cell->slotInfo;
    }
}

void SetOfItemManager::SaveMySetOfItems() {
    ReplaceItems();
    if (!GameKeys::instance) return;
    // Quitting and pausing save every set, most of them unchanged since they last wrote: a
    // record equal to that one, whose text the store still holds (its stamp unchanged), is
    // in the store already.
    MergeManager* mm = MergeManager::Instance;
    if (!written_ || *written_ != myitems || GameKeys::instance->MySetItemsStamp(mm ? mm->Id : 1, id) != writtenStamp_)
        WriteRecord();
    ++saveCount_;
}

void SetOfItemManager::CommitMySetOfItems() {
    RecordCells();
    if (written_ && *written_ == myitems) return;
    if (!GameKeys::instance) return;
    WriteRecord();
    ++saveCount_;
}

void SetOfItemManager::WriteRecord() {
    MergeManager* mm = MergeManager::Instance;
    const int manager = mm ? mm->Id : 1;
    GameKeys::instance->SetMySetItemsText(manager, id, SetItemsText(myitems));
    writtenStamp_ = GameKeys::instance->MySetItemsStamp(manager, id);
    written_ = myitems;
}

}  // namespace hv
