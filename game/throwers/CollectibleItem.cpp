/*
 * Holds the logic shared by the collectible kinds and routes the board's hooks to the right
 * manager. A merge of a coin, for example, goes from the hook to MergeByKind, on to
 * CoinItemManager, and back into MergeMe here with that manager's sound. Collecting takes a
 * similar route through CollectByKind, and the managers use Amount and Fly to pay and to animate.
 * The hooks are shared state, set by Attach and cleared by Detach.
 */
#include "game/throwers/CollectibleItem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardHooks.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/EnergyItemManager.h"
#include "game/progression/XPItemManager.h"
#include "game/throwers/CoinItemManager.h"
#include "game/throwers/GemItemManager.h"

namespace hv::CollectibleItem {

namespace {

bool MergeByKind(MergeInfo* MI, int id, bool onmerging) {
    if (!MI) return false;
    switch (MI->merge.itemcategory) {
        case ItemsCategory::Crown:
            // The instance test comes first, so a kind whose manager is absent reports false, just
            // like a refused merge.
            return CoinItemManager::instance && CoinItemManager::instance->CoinItemMergeMe(MI, id, onmerging);
        case ItemsCategory::Crystal:
            return GemItemManager::instance && GemItemManager::instance->GemItemMergeMe(MI, id, onmerging);
        case ItemsCategory::XP:
            return XPItemManager::instance && XPItemManager::instance->XPItemMergeMe(MI, id, onmerging);
        case ItemsCategory::Energy:
            return EnergyItemManager::instance && EnergyItemManager::instance->EnergyItemMergeMe(MI, id, onmerging);
        default: return false;
    }
}

// True means that a manager took the tap, not that something was paid: an item whose level lies
// past its amount table still returns true.
bool CollectByKind(MergeInfo* MI) {
    if (!MI) return false;
    switch (MI->merge.itemcategory) {
        case ItemsCategory::Crown:
            if (!CoinItemManager::instance) return false;
            CoinItemManager::instance->CoinOnTap(MI);
            return true;
        case ItemsCategory::Crystal:
            if (!GemItemManager::instance) return false;
            GemItemManager::instance->GemOnTap(MI);
            return true;
        case ItemsCategory::XP:
            if (!XPItemManager::instance) return false;
            XPItemManager::instance->XPOnTap(MI);
            return true;
        case ItemsCategory::Energy:
            if (!EnergyItemManager::instance) return false;
            // Energy goes to the board that is open, which may be the side-task board.
            EnergyItemManager::instance->EnergyOnTap(MI, MergeManager::Instance ? MergeManager::Instance->openGridID : 0);
            return true;
        default: return false;
    }
}

bool AnyManager() {
    return CoinItemManager::instance || GemItemManager::instance || XPItemManager::instance ||
           EnergyItemManager::instance;
}

}  // namespace

bool MergeMe(MergeInfo* MI, int id, bool onmerging, std::string_view mergeSound) {
    MergeManager* mm = MergeManager::Instance;
    const ProductDataMainScriptable* cat = mm ? mm->productDataMainScriptable() : nullptr;
    if (!MI || !cat) return false;
    Merge& r = MI->merge;
    const std::size_t levels = cat->LevelCount(r.MainItemIndex, r.ThrowerIndex, r.ItemTypeIndex);
    // Valid ids run from 0 to one below the chain's length: with 6 levels, 5 is the top and 6 is
    // refused before anything changes.
    if (id < 0 || static_cast<std::size_t>(id) >= levels) return false;
    r.MergeLevelIndex = id;
    MI->ApplyPicture();
    // A plain set-up ends here with level and picture in place; recording, sound, vibration, pop
    // and unlocking belong to real merges.
    if (!onmerging) return true;
    MergeMaxLevelScript::MergeMaxLevelStore(r.MainItemIndex, r.ThrowerIndex, r.ItemTypeIndex, id);
    BoardHooks::Play(std::string(mergeSound));
    Engine::Current()->haptics().Vibrate("medium");
    // Width and height start at zero so that the tween has something to grow from; without this
    // the item would not pop in.
    MI->transform().SetLocalScale({0, 0, 1});
    Tweens::Scale(MI->gameObject(), 0.5f, 0.5f).SetEase(Ease::OutBack);
    if (r.IAmLock) MI->AdjustLock(false);
    return true;
}

int Amount(const AmountIncreaseFactorScriptable& table, const MergeInfo& MI) {
    const int level = MI.merge.MergeLevelIndex;
    // A table of 5 amounts pays for levels 0 to 4. Level 5 is logged and returns 0, so the caller
    // can add the result without a check of its own.
    if (level < 0 || static_cast<std::size_t>(level) >= table.AmountIncreaseFactor.size()) {
        Log::Write("No amount for " + MI.ProductName() + " at level " + std::to_string(level) + "; it pays nothing");
        return 0;
    }
    return table.AmountIncreaseFactor[static_cast<std::size_t>(level)];
}

void Fly(MergeInfo* MI) {
    if (CurrencyAnimationHandler* flights = CurrencyAnimationHandler::instance) flights->Animation(MI);
}

void Attach(ItemsCategory category) {
    // The merge hook is one per category, while the collect hook is a single one for all kinds, so
    // each further Attach just writes the same function again.
    BoardHooks::MergeMeOf(category) = MergeByKind;
    BoardHooks::collect = CollectByKind;
}

void Detach(ItemsCategory category) {
    BoardHooks::MergeMeOf(category) = {};
    // The shared hook must outlast the first kind to go, so it is cleared only when no manager is
    // left. A manager has to clear its own instance before calling this, or AnyManager still
    // counts it and the hook stays set.
    if (!AnyManager()) BoardHooks::collect = {};
}

}  // namespace hv::CollectibleItem
