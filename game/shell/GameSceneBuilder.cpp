#include "game/shell/GameSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/GameKeys.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/SimpleItemThrower.h"
#include "game/content/GameContent.h"
#include "game/shell/EconomySceneBuilder.h"
#include "game/shell/FaceSceneBuilder.h"
#include "game/shell/GameHookup.h"
#include "game/shell/GameManager.h"
#include "game/shell/SceneParts.h"
#include "game/shell/ServiceSceneBuilder.h"
#include "game/shell/ThrowerSceneBuilder.h"

namespace hv {
namespace {

// The centres of a board's outermost cells; false for a board without cells.
bool CellExtent(const GridSlotData& grid, Rect& out) {
    bool any = false;
    for (const auto& set : grid.SetOfItemManagers)
        for (const auto& pos : set.itemPositionData) {
            const float x = pos.ItemsPositions.x, y = pos.ItemsPositions.y;
            out = any ? Rect{std::min(out.xMin, x), std::min(out.yMin, y), std::max(out.xMax, x), std::max(out.yMax, y)}
                      : Rect{x, y, x, y};
            any = true;
        }
    return any;
}

// A corner cell is a rounded cell with its inner corners squared off by the template's
// children; the template is drawn for the top left corner, so for another corner those
// children move to the other side, and every part takes the tone of the cell it stands
// for (a shape's fill, or a flat rectangle's colour).
void ShapeCorner(GameObject& corner, const GameObject& tone, bool right, bool bottom) {
    Color seen = Color::White();
    if (const Image* t = tone.GetComponent<Image>()) seen = t->drawsShape() ? t->fillColor : t->color;
    const auto paint = [&](GameObject& g) {
        if (Image* img = g.GetComponent<Image>()) {
            if (img->drawsShape())
                img->fillColor = img->gradientColor = seen;
            else
                img->color = seen;
        }
    };
    paint(corner);
    for (const auto& child : corner.children()) {
        Vector3 p = child->transform().localPosition();
        if (right) p.x = -p.x;
        if (bottom) p.y = -p.y;
        child->transform().SetLocalPosition(p);
        paint(*child);
    }
}

}  // namespace

const Merge& GameSceneBuilder::ReadRecord(const std::string& text) {
    for (const auto& [seen, record] : records_)
        if (seen == text) return record;
    Merge record;
    FromJsonText(text, record);
    return records_.emplace_back(text, std::move(record)).second;
}

SetOfItemManager* GameSceneBuilder::BuildSlotSet(Scene& scene, GameObject* parent, const SlotSetData& data,
                                                 const GridSlotData* grid) {
    GameObject* setObject = scene.CreateObject("SlotSet" + std::to_string(data.id), parent);
    // Its cells and buy buttons, in one block rather than one more at each doubling.
    setObject->Reserve(1, data.itemPositionData.size() + (data.isStorage ? data.buyInventoryBox.size() : 0));
    auto* set = setObject->AddComponent<SetOfItemManager>();
    set->id = data.id;
    set->EmptySlot = data.EmptySlot;
    set->isStorage = data.isStorage;
    set->StartItems = data.StartItems;
    set->cellSpacing = content_->board.cellSpacing;
    const float step = content_->board.cellSpacing;
    Rect extent;
    const bool corners = grid && templates_.cellCorner && CellExtent(*grid, extent);
    set->itemPositionData.reserve(data.itemPositionData.size());
    for (std::size_t i = 0; i < data.itemPositionData.size(); ++i) {
        const auto& pos = data.itemPositionData[i];
        // Board cells alternate between the two tones of a checkerboard.
        GameObject* tile = templates_.cell;
        if (!data.isStorage && templates_.cellB && step > 0 &&
            (std::lround(pos.ItemsPositions.x / step) + std::lround(pos.ItemsPositions.y / step)) % 2 != 0)
            tile = templates_.cellB;
        const auto near = [&](float a, float b) { return std::fabs(a - b) < step / 4; };
        const bool left = near(pos.ItemsPositions.x, extent.xMin), right = near(pos.ItemsPositions.x, extent.xMax);
        const bool bottom = near(pos.ItemsPositions.y, extent.yMin), top = near(pos.ItemsPositions.y, extent.yMax);
        const GameObject* tone = tile;
        if (corners && !data.isStorage && (left || right) && (top || bottom)) tile = templates_.cellCorner;
        // Room for what the cell gains when its set wakes: its slot and trigger box, and
        // the item view it holds.
        GameObject* cell = scene.Instantiate(*(data.isStorage ? templates_.storageCell : tile), setObject, {2, 1});
        if (tile == templates_.cellCorner) ShapeCorner(*cell, *tone, right, bottom);
        cell->name = "Cell" + std::to_string(i);
        cell->transform().SetLocalPosition({pos.ItemsPositions.x, pos.ItemsPositions.y, 0});
        set->itemPositionData.push_back({pos.ItemAvaliable, Ref<GameObject>(cell)});
    }
    if (data.isStorage) {
        set->spawnCellGO = templates_.storageCell;
        for (std::size_t i = 0; i < data.buyInventoryBox.size(); ++i) {
            GameObject* b = scene.Instantiate(*templates_.buyButton, setObject);
            b->name = "BuyButton" + std::to_string(i);
            // One slot per purchase, in the row after the cells they add.
            b->transform().SetLocalPosition(
                {data.buyButtonPosition.x + step * static_cast<float>(i), data.buyButtonPosition.y, 0});
            auto* box = b->GetComponent<BuyInventoryBox>();
            box->prices_Scriptable = data.buyInventoryBox[i].prices_Scriptable;
            box->storageSetOfItemManager = set;
            set->buyInventoryBox.emplace_back(box);
        }
        if (!set->buyInventoryBox.empty()) set->buyBoxScript = set->buyInventoryBox.front();
    }
    // The designer's `myitems` holds one entry per cell, read from the content's JSON text
    // as a saved record is; an unreadable entry (already refused by the content check)
    // would start empty.
    set->myitems.merge.reserve(data.myitems.merge.size());
    for (std::size_t cell = 0; cell < data.myitems.merge.size(); ++cell)
        set->myitems.merge.push_back(ReadRecord(data.myitems.Record(cell)));
    set->myitems.Slot.reserve(data.myitems.Slot.size());
    for (const auto& s : data.myitems.Slot) set->myitems.Slot.push_back({s.Empty});
    return set;
}

void GameSceneBuilder::BuildBoardFrame(Scene& scene, GameObject* parent, const GridSlotData& grid) {
    if (!templates_.boardFrame) return;
    // The board's extent from its cells, so the frame follows the designer's grid.
    const float step = content_->board.cellSpacing;
    Rect extent;
    if (!CellExtent(grid, extent)) return;
    const float x0 = extent.xMin, x1 = extent.xMax, y0 = extent.yMin, y1 = extent.yMax;
    GameObject* frame = scene.Instantiate(*templates_.boardFrame, parent);
    frame->name = "BoardFrame";
    frame->transform().SetLocalPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
    // The template's pictures give how far each reaches beyond the outermost cells.
    const Vector2 cells{x1 - x0 + step, y1 - y0 + step};
    if (auto* img = frame->GetComponent<Image>()) img->size = {cells.x + img->size.x, cells.y + img->size.y};
    for (const auto& child : frame->children())
        if (auto* img = child->GetComponent<Image>()) img->size = {cells.x + img->size.x, cells.y + img->size.y};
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
    templates_ = {board.Get("Cell"),      board.Get("CellB"),      board.Get("StorageCell"),
                  board.Get("BuyButton"), board.Get("BoardFrame"), board.Get("CellCorner")};

    // The map is the home screen; the boards wait off to its side in the merge panel.
    const UiBuilder::Nodes faces = BuildFaces(scene, c, canvas);
    mm->MergeSlotsParent = faces.Get("MergePanel");
    GameObject* mainGridPanel = faces.Get("MergePanel/MergeGridPanel");
    GameObject* sideGridPanel = faces.Get("MergePanel/SideTaskMergeGridPanel");
    for (std::size_t g = 0; g < c.board.gridSlot.size(); ++g) {
        GameObject* gridObject = scene.CreateObject("Grid" + std::to_string(g), g == 0 ? mainGridPanel : sideGridPanel);
        BuildBoardFrame(scene, gridObject, c.board.gridSlot[g]);
        GridSlot grid;
        for (const auto& setData : c.board.gridSlot[g].SetOfItemManagers)
            grid.SetOfItemManagers.emplace_back(BuildSlotSet(scene, gridObject, setData, &c.board.gridSlot[g]));
        mm->gridSlot.push_back(std::move(grid));
    }
    // The storage row with its labelled panel, held to the screen's bottom.
    GameObject* storagePanel = faces.Get("MergePanel/MergeStoragePanel");
    GameObject* storage = board.Get("Storage") ? scene.Instantiate(*board.Get("Storage"), storagePanel)
                                               : scene.CreateObject("Storage", storagePanel);
    storage->name = "Storage";
    mm->SetOfItemManagerStore = BuildSlotSet(scene, storage, c.board.SetOfItemManagerStore);
    // The light a dragged item casts on its target cell waits beside the boards.
    if (GameObject* light = board.Get("DropLight"))
        scene.Instantiate(*light, faces.Get("MergePanel"))->name = "DropLight";
    BuildEconomy(scene, managers, canvas, c);
    BuildServices(scene, services, canvas, c);
    BuildUIManager(scene, c, managers, canvas, faces);
}

}  // namespace hv
