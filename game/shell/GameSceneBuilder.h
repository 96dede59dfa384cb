#pragma once
// Builds the game scene from the content, the way a designer's scene would hold it: the
// controllers with their designer-set fields, the camera and canvas, the item and cell
// templates and the boards with their cells. What the objects look like and where they
// sit comes from the layouts (content/ui/*.json); this only wires components together
// and places the cells the boards list.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/board/Merge.h"

namespace hv {

class GameObject;
class Scene;
struct GameContent;
struct SlotSetData;
struct GridSlotData;
class SetOfItemManager;

class GameSceneBuilder {
public:
    explicit GameSceneBuilder(std::shared_ptr<const GameContent> content) : content_(std::move(content)) {}
    void Build(Scene& scene);

private:
    struct CellTemplates {
        GameObject* cell = nullptr;
        GameObject* cellB = nullptr;        // the checkerboard's other tone; every cell is `cell` without it
        GameObject* storageCell = nullptr;  // its first child is the stack label
        GameObject* buyButton = nullptr;
        GameObject* boardFrame = nullptr;  // optional: the frame and cell area under a board
        GameObject* cellCorner = nullptr;  // optional: a corner cell, rounded where the cell area is
    };
    // The framed cell area under a board's cells, sized from them.
    void BuildBoardFrame(Scene& scene, GameObject* parent, const GridSlotData& grid);
    // `grid` is the board the set belongs to (none for the storage row): its four corner
    // cells take the rounded corner template.
    SetOfItemManager* BuildSlotSet(Scene& scene, GameObject* parent, const SlotSetData& data,
                                   const GridSlotData* grid = nullptr);
    // A designer record read from its text, each text read once: the boards hold a hundred
    // cells and a few kinds of record. Kept by the content's own strings, which outlive
    // the build.
    const Merge& ReadRecord(const std::string& text);
    std::shared_ptr<const GameContent> content_;
    CellTemplates templates_;
    std::vector<std::pair<std::string_view, Merge>> records_;
};

}  // namespace hv
