#pragma once
// What tasks and the tutorial ask of the boards: how many of a product a grid holds (its
// storage stacks counted for the main grid), taking products away for a finished task,
// and where the items are that the tutorial's hand points at. It holds nothing of its
// own: the position lists it fills are the board manager's (`TapHandPos`,
// `SimpleItemPos`).
#include <string>

namespace hv {

class GameObject;
class MergeManager;

class BoardItemQueries {
public:
    // Unlocked items of that product on the grid; on the main grid also its storage stack.
    static int CountOf(const MergeManager& board, const std::string& product, int gridID);
    // Takes `howMany` of that product away, board items first, then (main grid) the stack.
    static void Remove(MergeManager& board, const std::string& product, int howMany, int gridID);
    // Hides every "required" mark; no task asks for board products yet, so always false.
    static bool ClearRequiredMarks(MergeManager& board);
    // The position of a thrower of that line for the tap hand (or the first two into the
    // position list); true as soon as one is found when `returnFirst` is set.
    static bool ThrowerPositions(MergeManager& board, bool intoList, int main, int thrower, bool returnFirst,
                                 int gridID);
    // The first two items of that category and identity into the position list.
    static void ItemPositions(MergeManager& board, const std::string& category, int main, int thrower, int type,
                              int level, int gridID);
    // Any item of the main grid that is not a thrower.
    static GameObject* AnyItem(const MergeManager& board);
};

}  // namespace hv
