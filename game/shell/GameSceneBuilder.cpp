#include "game/shell/GameSceneBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/GameKeys.h"
#include "game/board/SimpleItemThrower.h"
#include "game/shell/GameManager.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SetOfItemManager.h"
#include "game/content/GameContent.h"
#include "game/shell/EconomySceneBuilder.h"
#include "game/shell/FaceSceneBuilder.h"
#include "game/shell/GameHookup.h"
#include "game/shell/SceneParts.h"
#include "game/shell/ServiceSceneBuilder.h"
#include "game/shell/ThrowerSceneBuilder.h"

namespace hv {

SetOfItemManager* GameSceneBuilder::BuildSlotSet(Scene& scene, GameObject* parent, const SlotSetData& data) {
    GameObject* setObject = scene.CreateObject("SlotSet" + std::to_string(data.id), parent);
    auto* set = setObject->AddComponent<SetOfItemManager>();
    set->id = data.id;
    set->EmptySlot = data.EmptySlot;
    set->isStorage = data.isStorage;
    set->StartItems = data.StartItems;
    set->cellSpacing = content_->board.cellSpacing;
    for (std::size_t i = 0; i < data.itemPositionData.size(); ++i) {
        const auto& pos = data.itemPositionData[i];
        GameObject* cell = scene.Instantiate(*(data.isStorage ? templates_.storageCell : templates_.cell), setObject);
        cell->name = "Cell" + std::to_string(i);
        cell->transform().SetLocalPosition({pos.ItemsPositions.x, pos.ItemsPositions.y, 0});
        set->itemPositionData.push_back({pos.ItemAvaliable, Ref<GameObject>(cell)});
    }
    if (data.isStorage) {
        set->spawnCellGO = templates_.storageCell;
        for (std::size_t i = 0; i < data.buyInventoryBox.size(); ++i) {
            GameObject* b = scene.Instantiate(*templates_.buyButton, setObject);
            b->name = "BuyButton" + std::to_string(i);
            b->transform().SetLocalPosition({data.buyButtonPosition.x, data.buyButtonPosition.y, 0});
            auto* box = b->GetComponent<BuyInventoryBox>();
            box->prices_Scriptable = data.buyInventoryBox[i].prices_Scriptable;
            box->storageSetOfItemManager = set;
            set->buyInventoryBox.emplace_back(box);
        }
        if (!set->buyInventoryBox.empty()) set->buyBoxScript = set->buyInventoryBox.front();
    }
    // The designer's `myitems` holds one entry per cell; an unreadable entry (already
    // refused by the content check) would start empty.
    set->myitems.merge.resize(data.myitems.merge.size());
    for (std::size_t i = 0; i < data.myitems.merge.size(); ++i)
        FromJsonValue(OrderedJson::parse(data.myitems.merge[i].dump()), set->myitems.merge[i]);
    for (const auto& s : data.myitems.Slot) set->myitems.Slot.push_back({s.Empty});
    return set;
}

void GameSceneBuilder::Build(Scene& scene) {
    const GameContent& c = *content_;
    // Controllers come first in the tree: they register their instances before the slot
    // sets, which need them at their own creation.
    GameObject* managers = scene.CreateObject("Managers");
    // The services stay across scene loads with their whole object, so they get one of
    // their own; made here, they wake in the same order as the controllers above.
    GameObject* services = scene.CreateObject("Services");
    auto* keys = managers->AddComponent<GameKeys>();
    keys->StartCoins = c.economy.GameKeys.StartCoins;
    keys->StartGems = c.economy.GameKeys.StartGems;
    keys->StartEXPPointsRequired = c.economy.GameKeys.StartEXPPointsRequired;
    keys->StartEnergy.assign(c.economy.GameKeys.StartEnergy.begin(), c.economy.GameKeys.StartEnergy.end());
    auto* gameManager = managers->AddComponent<GameManager>();
    auto* mm = managers->AddComponent<MergeManager>();
    mm->content = content_;
    mm->Id = c.board.Id;
    mm->storageLimitPerBox = c.board.storageLimitPerBox;
    for (const auto& g : c.board.gridItemStore) {
        GridItemStore grid;
        for (const auto& list : g.allItemStore) {
            AllItemStore l;
            for (const auto& e : list.itemstore)
                l.itemstore.emplace_back(e.MainItemIndex, e.ThrowerIndex, e.ItemTypeIndex, e.MergeLevelIndex, e.GridID);
            grid.allItemStore.push_back(std::move(l));
        }
        mm->gridItemStore.push_back(std::move(grid));
    }
    managers->AddComponent<SimpleItemThrower>();
    auto* hookup = managers->AddComponent<GameHookup>();
    hookup->effects = managers->AddComponent<AudioSource>();
    BuildThrowers(scene, managers, c);

    // The camera and the UI canvas (1080 x 1920 canvas units mapped onto the 10-unit-wide
    // camera view), then the templates the boards are made of.
    const UiBuilder::Nodes frame = BuildLayout(scene, c, "scene", nullptr);
    gameManager->Cam = frame.Get<Camera>("Main Camera");
    GameObject* canvas = frame.Get("Canvas");
    mm->ItemStoreParent = frame.Get("Canvas/ItemStore");
    mm->ItemPrefab = BuildLayout(scene, c, "item", nullptr).Get("Item");
    const UiBuilder::Nodes board = BuildLayout(scene, c, "board", nullptr);
    templates_ = {board.Get("Cell"), board.Get("StorageCell"), board.Get("BuyButton")};

    // The map is the home screen; the boards wait off to its side in the merge panel.
    const UiBuilder::Nodes faces = BuildFaces(scene, c, canvas);
    mm->MergeSlotsParent = faces.Get("MergePanel");
    GameObject* mainGridPanel = faces.Get("MergePanel/MergeGridPanel");
    GameObject* sideGridPanel = faces.Get("MergePanel/SideTaskMergeGridPanel");
    for (std::size_t g = 0; g < c.board.gridSlot.size(); ++g) {
        GameObject* gridObject = scene.CreateObject("Grid" + std::to_string(g), g == 0 ? mainGridPanel : sideGridPanel);
        GridSlot grid;
        for (const auto& setData : c.board.gridSlot[g].SetOfItemManagers)
            grid.SetOfItemManagers.emplace_back(BuildSlotSet(scene, gridObject, setData));
        mm->gridSlot.push_back(std::move(grid));
    }
    GameObject* storage = scene.CreateObject("Storage", faces.Get("MergePanel/MergeStoragePanel"));
    mm->SetOfItemManagerStore = BuildSlotSet(scene, storage, c.board.SetOfItemManagerStore);
    BuildEconomy(scene, managers, canvas, c);
    BuildServices(scene, services, canvas, c);
    BuildUIManager(scene, c, managers, canvas, faces);
}

}  // namespace hv
