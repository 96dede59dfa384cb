#include "game/shell/GameSceneBuilder.h"

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/GameKeys.h"
#include "game/board/SimpleItemThrower.h"
#include "game/board/AmountShowScript.h"
#include "game/shell/GameManager.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/Tags.h"
#include "game/content/GameContent.h"
#include "game/shell/EconomySceneBuilder.h"
#include "game/shell/GameHookup.h"
#include "game/shell/HideOnStart.h"
#include "game/shell/SceneParts.h"
#include "game/shell/ServiceSceneBuilder.h"
#include "game/shell/ThrowerSceneBuilder.h"

namespace hv {

namespace {

// The item template's marks start hidden. A mark without a picture of its own is drawn as
// a tinted square (the vendored art has no frames, webs or covers).
GameObject* Child(Scene& scene, GameObject* parent, const char* name, const char* sprite, Vector2 size, bool shown,
                  Vector3 at = {}, Color tint = Color::White()) {
    GameObject* g = Picture(scene, parent, name, sprite, size, at, shown);
    g->GetComponent<Image>()->color = tint;
    return g;
}

}  // namespace

GameObject* GameSceneBuilder::BuildItemTemplate(Scene& scene) {
    // Drawn at half scale on the board: 200 template units make a 100-unit item in a
    // 115-unit cell.
    GameObject* item = scene.CreatePrefab("Item");
    item->tag = Tags::Mergeable;
    auto* picture = item->AddComponent<Image>();
    picture->size = {200, 200};
    auto* box = item->AddComponent<BoxCollider2D>();
    box->size = {100, 100};
    auto* view = item->AddComponent<MergeInfo>();
    view->mergeinfo = view;
    view->spriterenderer = picture;
    view->WebSprite = Child(scene, item, "Web", "", {200, 200}, false, {}, {0.35f, 0.35f, 0.4f, 0.45f});
    view->CoverdSprite = Child(scene, item, "Cover", "", {210, 210}, false, {}, {0.55f, 0.42f, 0.3f, 0.92f});
    view->ItemSelectImage = Child(scene, item, "Select", "", {220, 220}, false, {}, {1, 0.95f, 0.45f, 0.3f});
    view->RequiredItemBG = Child(scene, item, "RequiredBG", "", {200, 200}, false, {}, {0.4f, 0.85f, 0.4f, 0.25f});
    view->RequiredItemTick = Child(scene, item, "RequiredTick", "", {40, 40}, false, {70, -70, 0}, {0.2f, 0.7f, 0.25f, 1});
    GameObject* clock = Child(scene, item, "TimerClock", "", {120, 120}, false, {0, 0, 0}, {1, 1, 1, 0.6f});
    auto* clockImage = clock->GetComponent<Image>();
    clockImage->type = ImageType::Filled;
    clockImage->fillMethod = FillMethod::Radial360;
    view->TimerClockObject = clock;
    view->TimerClockImage = clockImage;
    GameObject* timerText = scene.CreateObject("TimerText", clock);
    auto* tt = timerText->AddComponent<Text>();
    tt->fontSize = 40;
    tt->size = {200, 50};
    view->TimerText = tt;
    view->ThrowerIndicator = Child(scene, item, "ThrowerIndicator", "bolt", {50, 50}, false, {-70, 70, 0});
    view->ItemThrowerIndicatorImage = view->ThrowerIndicator;
    GameObject* refill = Child(scene, item, "RefillPanel", "", {180, 80}, false, {0, -120, 0}, {0.15f, 0.15f, 0.2f, 0.85f});
    view->throwerPurchasePanel = refill;
    GameObject* price = scene.CreateObject("Price", refill);
    view->throwerPurchasePanelPriceText = price->AddComponent<Text>();
    view->throwerPurchasePanelButton = refill;
    view->gridFullPanel = Child(scene, item, "GridFull", "", {300, 80}, false, {0, 140, 0}, {0.85f, 0.3f, 0.3f, 0.9f});
    view->cellLimitFullPanel = Child(scene, item, "CellLimitFull", "", {300, 80}, false, {0, 140, 0}, {0.85f, 0.3f, 0.3f, 0.9f});
    view->canvas_ = item;
    return item;
}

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
        GameObject* cell = data.isStorage ? scene.Instantiate(*StorageCellTemplate(scene), setObject)
                                          : scene.CreateObject("Cell", setObject);
        cell->name = "Cell" + std::to_string(i);
        cell->transform().SetLocalPosition({pos.ItemsPositions.x, pos.ItemsPositions.y, 0});
        if (!data.isStorage) {
            auto* img = cell->AddComponent<Image>();
            img->color = {0.96f, 0.9f, 0.76f, 0.55f};  // a warm tile
            img->size = {110, 110};
            img->raycastTarget = false;
        }
        set->itemPositionData.push_back({pos.ItemAvaliable, Ref<GameObject>(cell)});
    }
    if (data.isStorage) {
        set->spawnCellGO = StorageCellTemplate(scene);
        for (std::size_t i = 0; i < data.buyInventoryBox.size(); ++i) {
            GameObject* b = scene.CreateObject("BuyButton" + std::to_string(i), setObject);
            b->transform().SetLocalPosition({data.buyButtonPosition.x, data.buyButtonPosition.y, 0});
            auto* img = b->AddComponent<Image>();
            img->sprite = "sparkles";
            img->size = {110, 110};
            b->AddComponent<Button>();
            GameObject* priceObject = scene.CreateObject("Price", b);
            priceObject->transform().SetLocalPosition({0, -40, 0});
            auto* price = priceObject->AddComponent<Text>();
            price->size = {110, 40};
            price->fontSize = 28;
            auto* box = b->AddComponent<BuyInventoryBox>();
            box->prices_Scriptable = data.buyInventoryBox[i].prices_Scriptable;
            box->priceText = price;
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

GameObject* GameSceneBuilder::StorageCellTemplate(Scene& scene) {
    if (storageCell_) return storageCell_;
    // A storage cell: its first child is the stack label.
    GameObject* cell = scene.CreatePrefab("StorageCell");
    auto* img = cell->AddComponent<Image>();
    img->color = {0.78f, 0.86f, 0.96f, 0.6f};  // storage tiles are blue
    img->size = {110, 110};
    img->raycastTarget = false;
    GameObject* label = scene.CreateObject("StackLabel", cell);
    label->transform().SetLocalPosition({35, -35, 0});
    auto* text = label->AddComponent<Text>();
    text->size = {50, 40};
    text->fontSize = 30;
    GameObject* blast = scene.CreateObject("Blast", label);
    auto* burst = blast->AddComponent<ParticleSystem>();
    burst->duration = 0.4f;
    auto* amount = label->AddComponent<AmountShowScript>();
    amount->AmountShowText = text;
    amount->Blast = burst;
    label->SetActive(false);
    storageCell_ = cell;
    return cell;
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

    GameObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    cam->AddComponent<CameraWidthKeeper>();
    gameManager->Cam = camera;

    // The UI canvas: 1080 x 1920 canvas units mapped onto the 10-unit-wide camera view.
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->transform().SetLocalScale({10.0f / 1080, 10.0f / 1080, 1});
    GameObject* pool = scene.CreateObject("ItemStore", canvas);
    mm->ItemStoreParent = pool;
    mm->ItemPrefab = BuildItemTemplate(scene);

    GameObject* mergePanel = scene.CreateObject("MergePanel", canvas);
    mm->MergeSlotsParent = mergePanel;
    for (std::size_t g = 0; g < c.board.gridSlot.size(); ++g) {
        GameObject* gridObject = scene.CreateObject("Grid" + std::to_string(g), mergePanel);
        GridSlot grid;
        for (const auto& setData : c.board.gridSlot[g].SetOfItemManagers)
            grid.SetOfItemManagers.emplace_back(BuildSlotSet(scene, gridObject, setData));
        mm->gridSlot.push_back(std::move(grid));
        // Only the main board is open at start; the side-task board loads with it.
        if (g != 0) gridObject->AddComponent<HideOnStart>();
    }
    GameObject* storage = scene.CreateObject("Storage", mergePanel);
    mm->SetOfItemManagerStore = BuildSlotSet(scene, storage, c.board.SetOfItemManagerStore);
    BuildEconomy(scene, managers, canvas, c);
    BuildServices(scene, services, canvas, c);
}

}  // namespace hv
