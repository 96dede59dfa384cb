/*
 * Binds the board's port for crystal items and answers it with the shared collectible code, paying
 * what a tap or a reward is worth into the wallet.
 */
#include "game/throwers/GemItemManager.h"

#include "game/economy/CollectibleItem.h"
#include "game/economy/GameCurrencyHandler.h"

namespace hv {

GemItemManager* GemItemManager::instance = nullptr;

void GemItemManager::Awake() {
    instance = this;
    port_ = Port<CollectibleController>::Bind(*this, KeyOf(ItemsCategory::Crystal));
}

void GemItemManager::OnDestroy() {
    // Another manager may already have put itself in `instance`; the check keeps this one's
    // destruction from clearing that pointer.
    if (instance == this) instance = nullptr;
}

bool GemItemManager::GemItemMergeMe(MergeInfo* MI, int id, bool onmerging) {
    return CollectibleItem::MergeMe(MI, id, onmerging, "XpMergeSound");
}

void GemItemManager::GemOnTap(MergeInfo* MI) {
    if (!MI) return;
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance)
        wallet->AddToGems(CollectibleItem::Amount(amountIncreaseFactorScriptable, *MI));
    CollectibleItem::Fly(MI);
}

void GemItemManager::AddGemsReward(GameObject*, int crowreward) {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->AddToGems(crowreward);
}

}  // namespace hv
