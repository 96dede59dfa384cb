#include "game/board/MergeManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/board/SetOfItemManager.h"

namespace hv {

MergeManager* MergeManager::Instance = nullptr;

void MergeManager::Awake() { Instance = this; }

void MergeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

const ProductIDsData* MergeManager::Product(const ProductRef& ref) const {
    auto* cat = productDataMainScriptable();
    return cat ? cat->Product(ref) : nullptr;
}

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
    // Copies made from a hidden template start hidden and wake only when first shown.
    if (auto* tmpl = ItemPrefab.get()) tmpl->SetActive(false);
    MergeInfo* view = nullptr;
    while (!newSpawnCheck && !FreeItemsList.empty() && !view) {
        view = FreeItemsList.back().get();  // last in, first out
        FreeItemsList.pop_back();
    }
    if (!view) view = CreateNewItem(Parent);
    if (!view) return nullptr;
    GameObject* g = view->gameObject();
    g->SetParent(Parent, false);
    g->transform().SetLocalPosition({0, 0, 0});
    g->transform().SetLocalRotation(0);
    g->transform().SetLocalScale({0.5f, 0.5f, 1});
    return view;
}

MergeInfo* MergeManager::CreateNewItem(GameObject*) {
    GameObject* tmpl = ItemPrefab.get();
    if (!tmpl) return nullptr;
    GameObject* copy = scene()->Instantiate(*tmpl);
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(0);
    return copy->GetComponent<MergeInfo>();
}

void MergeManager::DisableThisItem(MergeInfo* MI, ItemSlotInfo* IS) {
    if (!MI) return;
    MI->merge.Empty = true;
    MI->gameObject()->SetParent(ItemStoreParent.get(), false);
    FreeItemsList.emplace_back(MI);
    if (IS) {
        IS->EmptyMe(true);
        IS->MergeItemStore.reset();
    }
    MI->gameObject()->SetActive(false);
}

MergeInfo* MergeManager::SetDefaultState(MergeInfo* MI, int main, int thrower, int itemtypeindex, int throwerMergeLevel,
                                         int gridID) {
    if (!MI) return nullptr;
    Merge m;
    m.MainItemIndex = main;
    m.ThrowerIndex = thrower;
    m.GridID = gridID;
    m.IAmLock = false;
    m.IAmStore = false;
    int type = 0, level = 0;
    const ProductDataMainScriptable* cat = productDataMainScriptable();
    const ItemSpritesCategory* line = cat ? cat->Line(main, thrower) : nullptr;
    auto& random = Engine::Current()->random();
    if (Engine::Current()->prefs().GetInt("MergeHanadAnimationSaveData", 0) != 0 && line && !line->MergeSprites.empty()) {
        type = random.Range(0, static_cast<int>(line->MergeSprites.size()));
        const SpriteData* lvl = cat->ThrowerLevel(main, thrower, throwerMergeLevel);
        int lo = lvl ? lvl->ThrowItemMinLevel : 0;
        int hi = lvl ? lvl->ThrowItemMaxLevel : 0;
        level = lo >= hi ? lo : random.Range(lo, hi);
        auto chain = static_cast<int>(line->MergeSprites[static_cast<std::size_t>(type)].MergeItem.size());
        if (level >= chain) level = random.Range(0, chain);
    }
    m.ItemTypeIndex = type;
    m.MergeLevelIndex = level;
    if (const ProductIDsData* p = Product(m.Identity())) m.itemcategory = p->itemcategory;
    MI->merge = m;
    MI->ApplyPicture();
    for (const Ref<GameObject>* part : {&MI->TimerClockObject, &MI->throwerPurchasePanel, &MI->ThrowerIndicator,
                                        &MI->CoverdSprite, &MI->ItemSelectImage, &MI->gridFullPanel})
        if (GameObject* g = part->get()) g->SetActive(false);
    MI->SetEmpty(false);
    MI->merge.TimeLeft = 0;
    // The discovery record takes the thrower's own identity here, not the thrown item's.
    MergeMaxLevelScript::MergeMaxLevelStore(main, thrower, itemtypeindex, throwerMergeLevel);
    return MI;
}

void MergeManager::SecondItemThrower(int main, int thrower, int type, int level, GameObject* spawnposition, int gridID) {
    if (gridID < 0 || static_cast<std::size_t>(gridID) >= gridSlot.size()) return;
    std::vector<TempEmptySlotAdd> empty;
    const auto& sets = gridSlot[static_cast<std::size_t>(gridID)].SetOfItemManagers;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        SetOfItemManager* set = sets[s].get();
        if (!set) continue;
        for (std::size_t c = 0; c < set->slots.size(); ++c)
            if (ItemSlotInfo* cell = set->slots[c].get(); cell && !cell->MergeItemStore)
                empty.push_back({static_cast<int>(s), static_cast<int>(c)});
    }
    if (empty.empty()) return;
    const TempEmptySlotAdd pick = empty[static_cast<std::size_t>(Engine::Current()->random().Range(0, static_cast<int>(empty.size())))];
    sets[static_cast<std::size_t>(pick.SetOfItmeManagerID)]->NewItemThrowerSpawn(pick.SlotID, main, thrower, type, level,
                                                                                 spawnposition, gridID);
}

std::vector<ItemSlotInfo*> MergeManager::FindEmptySlot(int gridID) const {
    std::vector<ItemSlotInfo*> out;
    if (gridID < 0 || static_cast<std::size_t>(gridID) >= gridSlot.size()) return out;
    for (const auto& setRef : gridSlot[static_cast<std::size_t>(gridID)].SetOfItemManagers)
        if (SetOfItemManager* set = setRef.get())
            for (const auto& cellRef : set->slots)
                if (ItemSlotInfo* cell = cellRef.get(); cell && cell->slotInfo.Empty) out.push_back(cell);
    return out;
}

bool MergeManager::checkEmptySlotAvailable(int gridID) const {
    if (gridID < 0 || static_cast<std::size_t>(gridID) >= gridSlot.size()) return false;
    for (const auto& setRef : gridSlot[static_cast<std::size_t>(gridID)].SetOfItemManagers)
        if (SetOfItemManager* set = setRef.get())
            for (const auto& cellRef : set->slots)
                if (ItemSlotInfo* cell = cellRef.get(); cell && !cell->MergeItemStore) return true;
    return false;
}

void MergeManager::DataSave() {
    for (auto& grid : gridSlot)
        for (auto& set : grid.SetOfItemManagers)
            if (set) set->SaveMySetOfItems();
    if (auto* storage = SetOfItemManagerStore.get()) storage->SaveMySetOfItems();
}

void MergeManager::OnApplicationPause(bool) { DataSave(); }

bool MergeManager::LessEnergyCheck() const {
    auto* keys = GameKeys::instance;
    if (!keys) return false;
    std::vector<int> energy = keys->GetEnergy();
    return openGridID >= 0 && static_cast<std::size_t>(openGridID) < energy.size() &&
           energy[static_cast<std::size_t>(openGridID)] > 0;
}

Routine MergeManager::LessEnergyRoutine() {
    if (openLessEnergyPanel) openLessEnergyPanel();
    co_await WaitSeconds(2);
    LessEnergyPanelCheck = true;
}

void MergeManager::LessEnergyFunction() {
    if (!LessEnergyPanelCheck) return;
    LessEnergyPanelCheck = false;
    if (!StartCoroutine(LessEnergyRoutine())) LessEnergyPanelCheck = true;
}

}  // namespace hv
