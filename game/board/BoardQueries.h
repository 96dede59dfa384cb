#pragma once
// Read-only views of the boards for tools: the driver's dump and its cell addressing.
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace hv {

class ItemSlotInfo;
class SetOfItemManager;

// The slot set at position `setIndex` of grid `grid`; grid -1 is the storage row.
SetOfItemManager* SlotSetAt(int grid, int setIndex);
// The cell `cell` of that slot set, or null.
ItemSlotInfo* CellAt(int grid, int setIndex, int cell);
// World position of a cell's centre.
Vector2 CellWorldPosition(const ItemSlotInfo& cell);

// Every grid with its slot sets and cells: index, empty, shown, position and the item's
// record (null for an empty cell), and for items whether they are selected and pulsing.
// Each slot set shows its index in its grid (what SlotSetAt and the driver's cell
// addresses take) beside its designer id. Null when there is no board.
nlohmann::ordered_json DumpGrids();
// One slot set; `index` (its place in its grid) is shown when not negative.
nlohmann::ordered_json DumpSlotSet(const SetOfItemManager& set, int index = -1);
nlohmann::ordered_json DumpStorage();
// What a carried item casts on the board: the lit cell with its kind ("merge" or "move")
// and the outlined cell it was lifted from, each as {grid, set, cell} (grid "storage" for
// the storage row) or null. Null before the boards were first shown.
nlohmann::ordered_json DumpDrag();
// The reward queue as it is stored.
nlohmann::ordered_json DumpQueue();

}  // namespace hv
