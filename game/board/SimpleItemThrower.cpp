/*
 * Moves a simple item to a given level of its chain and redraws it. When the call comes from a
 * merge, it also passes the new level to MergeMaxLevelScript, counts the merge, gives the feedback
 * and lifts a lock; a plain level change skips all that. Both ways end in CheckData.
 */
#include "game/board/SimpleItemThrower.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/board/SoundPlayer.h"

namespace hv {

SimpleItemThrower* SimpleItemThrower::instance = nullptr;

bool SimpleItemThrower::SimpleItemMergeMe(MergeInfo* MI, int id, bool onmerging) {
    auto* mm = MergeManager::Instance;
    if (!MI || !mm || !mm->productDataMainScriptable()) return false;
    Merge& m = MI->merge;
    const std::size_t levels =
        mm->productDataMainScriptable()->LevelCount(m.MainItemIndex, m.ThrowerIndex, m.ItemTypeIndex);
    // Levels count from 0: in a chain of 5, id 4 passes, while id 5 returns false with the item
    // untouched.
    if (id < 0 || static_cast<std::size_t>(id) >= levels) return false;
    m.MergeLevelIndex = id;
    MI->ApplyPicture();
    if (onmerging) {
        MergeMaxLevelScript::MergeMaxLevelStore(m.MainItemIndex, m.ThrowerIndex, m.ItemTypeIndex, id);
        if (id > 3) mm->SecondItemThrower(2, 1, 0, 0, MI->gameObject(), m.GridID);
        MergeAreaState::MergeMadeItem();
        Engine::Current()->haptics().Vibrate("medium");
        MI->MergePop();
        SoundPlayer::PlaySound("PlayMergeSound");
        if (m.IAmLock) MI->AdjustLock(false);
    }
    MI->CheckData();
    return true;
}

}  // namespace hv
