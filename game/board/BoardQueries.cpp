#include "game/board/BoardQueries.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/BoardWalk.h"
#include "game/board/DropLight.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SaveDataScript.h"
#include "game/board/SetOfItemManager.h"

namespace hv {

SetOfItemManager* SlotSetAt(int grid, int setIndex) {
    MergeManager* mm = MergeManager::Instance;
    if (!mm) return nullptr;
    // The storage is addressed as grid -1 and has a single set, number 0.
    if (grid == -1) return setIndex == 0 ? mm->SetOfItemManagerStore.get() : nullptr;
    const GridSlot* g = GridAt(mm->gridSlot, grid);
    if (!g) return nullptr;
    const auto& sets = g->SetOfItemManagers;
    // The sign is tested before the cast, which would turn a negative number into a huge unsigned
    // one.
    if (setIndex < 0 || static_cast<std::size_t>(setIndex) >= sets.size()) return nullptr;
    return sets[static_cast<std::size_t>(setIndex)].get();
}

// Null for a bad grid, set or cell number, and also when the reference kept at a valid number is
// empty.
ItemSlotInfo* CellAt(int grid, int setIndex, int cell) {
    SetOfItemManager* set = SlotSetAt(grid, setIndex);
    if (!set || cell < 0 || static_cast<std::size_t>(cell) >= set->slots.size()) return nullptr;
    return set->slots[static_cast<std::size_t>(cell)].get();
}

Vector2 CellWorldPosition(const ItemSlotInfo& cell) { return cell.gameObject()->transform().position().xy(); }

namespace {
// Works in double so that the text stays short: 1.23456 becomes 1.235, where a float result
// widened afterwards would show stray digits.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
}  // namespace

nlohmann::ordered_json DumpSlotSet(const SetOfItemManager& set, int index) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < set.slots.size(); ++i) {
        const ItemSlotInfo* cell = set.slots[i].get();
        // Skipped cells leave no gap in the array, so "index" carries the real cell number: with
        // cell 1 missing out of three, the entries say 0 and 2.
        if (!cell) continue;
        const MergeInfo* view = cell->MergeItemStore.get();
        Vector2 p = CellWorldPosition(*cell);
        nlohmann::ordered_json c;
        c["index"] = i;
        c["empty"] = cell->slotInfo.Empty;
        c["shown"] = view && view->gameObject()->activeInHierarchy();
        c["position"] = {Round3(p.x), Round3(p.y)};
        // An empty cell gives null here even if it still has a view, and it gets none of the
        // members added below.
        c["item"] = view && !cell->slotInfo.Empty ? ToJsonValue(view->merge) : nlohmann::ordered_json();
        if (view && !cell->slotInfo.Empty) {
            MergeManager* mm = MergeManager::Instance;
            // The manager's current item and the view's own flag must agree.
            c["selected"] = mm && mm->CurrentSelectedItem.get() == view && view->selected();
            c["pulsing"] = view->hintPulse();
            // Thrown items between the thrower and their cell, and a thrower's clock text
            // while it recharges (life and timer are in the record itself).
            c["flying"] = view->notready && view->MoveToOriginCheck;
            // activeSelf looks at the clock object alone, so its text is reported even while a
            // parent is hidden.
            const bool clock = view->TimerClockObject && view->TimerClockObject->activeSelf();
            c["clock"] =
                clock && view->TimerText ? nlohmann::ordered_json(view->TimerText->text) : nlohmann::ordered_json();
        }
        cells.push_back(std::move(c));
    }
    nlohmann::ordered_json out;
    // A negative index leaves the member out, as for the storage, which is not in a list of sets.
    if (index >= 0) out["index"] = index;
    out["id"] = set.id;
    out["cells"] = std::move(cells);
    return out;
}

nlohmann::ordered_json DumpGrids() {
    MergeManager* mm = MergeManager::Instance;
    // Null means there is no board, unlike an empty array, which means a board without grids.
    if (!mm) return nullptr;
    nlohmann::ordered_json grids = nlohmann::ordered_json::array();
    for (std::size_t g = 0; g < mm->gridSlot.size(); ++g) {
        nlohmann::ordered_json sets = nlohmann::ordered_json::array();
        const auto& slotSets = mm->gridSlot[g].SetOfItemManagers;
        // The set keeps its place in the grid as its index, so the numbers still work with
        // SlotSetAt when an empty reference is skipped.
        for (std::size_t i = 0; i < slotSets.size(); ++i)
            if (slotSets[i]) sets.push_back(DumpSlotSet(*slotSets[i], static_cast<int>(i)));
        nlohmann::ordered_json grid;
        grid["id"] = g;
        grid["slotSets"] = std::move(sets);
        grids.push_back(std::move(grid));
    }
    return grids;
}

nlohmann::ordered_json DumpStorage() {
    MergeManager* mm = MergeManager::Instance;
    if (!mm || !mm->SetOfItemManagerStore) return nullptr;
    nlohmann::ordered_json out = DumpSlotSet(*mm->SetOfItemManagerStore);
    nlohmann::ordered_json stacks = nlohmann::ordered_json::object();
    for (MergeInfo* v : mm->ItemsOf(-1)) {
        const std::string name = v->ProductName();
        // Amounts come from the saved integers, keyed by product name, so an item's view supplies
        // only the name.
        stacks[name] = SaveDataScript::IntGetSaveData(name);
    }
    out["stacks"] = std::move(stacks);
    return out;
}

namespace {
// A cell's address as the driver's cell commands take it: grid (or "storage"), set, cell.
nlohmann::ordered_json AddressOf(const ItemSlotInfo* cell) {
    MergeManager* mm = MergeManager::Instance;
    if (!cell || !mm) return nullptr;
    nlohmann::ordered_json out;
    for (std::size_t g = 0; g < mm->gridSlot.size() && out.is_null(); ++g)
        ForEachCell(mm->gridSlot[g], [&](ItemSlotInfo& c, SetOfItemManager&, CellAddress at) {
            if (&c != cell) return false;
            out = {{"grid", g}, {"set", at.set}, {"cell", at.cell}};
            return true;
        });
    if (out.is_null())
        if (const SetOfItemManager* storage = mm->SetOfItemManagerStore.get())
            ForEachCell(*storage, [&](ItemSlotInfo& c, std::size_t i) {
                if (&c != cell) return false;
                out = {{"grid", "storage"}, {"set", 0}, {"cell", i}};
                return true;
            });
    return out;
}
}  // namespace

nlohmann::ordered_json DumpDrag() {
    const DropLight* light = DropLight::Instance;
    if (!light) return nullptr;
    nlohmann::ordered_json out;
    nlohmann::ordered_json lit = AddressOf(light->litCell());
    if (!lit.is_null()) lit["kind"] = light->litKind() == MergeInfo::DropKind::Merge ? "merge" : "move";
    out["lit"] = std::move(lit);
    out["source"] = AddressOf(light->sourceCell());
    return out;
}

nlohmann::ordered_json DumpQueue() {
    MergeManager* mm = MergeManager::Instance;
    if (!mm) return nullptr;
    // The whole reward queue is written, with no grid picked out.
    return ToJsonValue(mm->gridItemStore);
}

}  // namespace hv
