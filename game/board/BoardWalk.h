#pragma once
// Walking a board in designer order: grid -> slot set -> cell. Every loop over the cells
// of a grid (or of the storage row) goes through these, so the checks for a grid outside
// the board and for missing sets and cells live in one place. A visitor may return bool:
// true stops the walk, and the walk then returns true as well.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/board/GridSlot.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/SetOfItemManager.h"

namespace hv {

// Where a cell stands: the position of its slot set in its grid and its own position in
// that set (the addresses the driver and the reward placement use).
struct CellAddress {
    std::size_t set = 0;
    std::size_t cell = 0;
};

namespace board_walk {
template <class Fn, class... Args>
bool Visit(Fn& fn, Args&&... args) {
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&, Args...>, bool>) {
        return fn(std::forward<Args>(args)...);
    } else {
        fn(std::forward<Args>(args)...);
        return false;
    }
}
}  // namespace board_walk

// The grid at `grid`, or null for an index outside the board.
inline const GridSlot* GridAt(const std::vector<GridSlot>& grids, int grid) {
    return grid >= 0 && static_cast<std::size_t>(grid) < grids.size() ? &grids[static_cast<std::size_t>(grid)]
                                                                      : nullptr;
}

// fn(SetOfItemManager&, std::size_t setIndex) for every slot set of the grid.
template <class Fn>
bool ForEachSlotSet(const GridSlot& grid, Fn&& fn) {
    for (std::size_t s = 0; s < grid.SetOfItemManagers.size(); ++s)
        if (SetOfItemManager* set = grid.SetOfItemManagers[s].get())
            if (board_walk::Visit(fn, *set, s)) return true;
    return false;
}

// fn(ItemSlotInfo&, std::size_t cellIndex) for every cell of the slot set.
template <class Fn>
bool ForEachCell(const SetOfItemManager& set, Fn&& fn) {
    for (std::size_t c = 0; c < set.slots.size(); ++c)
        if (ItemSlotInfo* cell = set.slots[c].get())
            if (board_walk::Visit(fn, *cell, c)) return true;
    return false;
}

// fn(ItemSlotInfo&, SetOfItemManager&, CellAddress) for every cell of the grid.
template <class Fn>
bool ForEachCell(const GridSlot& grid, Fn&& fn) {
    return ForEachSlotSet(grid, [&](SetOfItemManager& set, std::size_t s) {
        return ForEachCell(set, [&](ItemSlotInfo& cell, std::size_t c) {
            return board_walk::Visit(fn, cell, set, CellAddress{s, c});
        });
    });
}

}  // namespace hv
