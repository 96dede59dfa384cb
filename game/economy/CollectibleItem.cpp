/*
 * Applies a merge level to a collectible, looks up what that level pays and starts its collect
 * flight. The functions keep no state of their own and reach the board and the flights through
 * shared instances.
 */
#include "game/economy/CollectibleItem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/board/SoundPlayer.h"
#include "game/economy/CurrencyAnimationHandler.h"

namespace hv::CollectibleItem {

bool MergeMe(MergeInfo* MI, int id, bool onmerging, std::string_view mergeSound) {
    MergeManager* mm = MergeManager::Instance;
    const ProductDataMainScriptable* cat = mm ? mm->productDataMainScriptable() : nullptr;
    if (!MI || !cat) return false;
    Merge& r = MI->merge;
    const std::size_t levels = cat->LevelCount(r.MainItemIndex, r.ThrowerIndex, r.ItemTypeIndex);
    if (id < 0 || static_cast<std::size_t>(id) >= levels) return false;
    r.MergeLevelIndex = id;
    MI->ApplyPicture();
    // The level and picture are set for a plain set-up too; the record, sound, vibration, pop and
    // lock change below belong to a merge.
    if (!onmerging) return true;
    MergeMaxLevelScript::MergeMaxLevelStore(r.MainItemIndex, r.ThrowerIndex, r.ItemTypeIndex, id);
    SoundPlayer::PlaySound(std::string(mergeSound));
    Engine::Current()->haptics().Vibrate("medium");
    MI->MergePop();
    if (r.IAmLock) MI->AdjustLock(false);
    return true;
}

int Amount(const AmountIncreaseFactorScriptable& table, const MergeInfo& MI) {
    const int level = MI.merge.MergeLevelIndex;
    // The level is the index, so a table of three amounts covers levels 0 to 2 and level 3 pays 0.
    if (level < 0 || static_cast<std::size_t>(level) >= table.AmountIncreaseFactor.size()) {
        Log::Write("No amount for " + MI.ProductName() + " at level " + std::to_string(level) + "; it pays nothing");
        return 0;
    }
    return table.AmountIncreaseFactor[static_cast<std::size_t>(level)];
}

void Fly(MergeInfo* MI) {
    // With no flight handler in the scene the picture does not fly.
    if (CurrencyAnimationHandler* flights = CurrencyAnimationHandler::instance) flights->Animation(MI);
}

}  // namespace hv::CollectibleItem
