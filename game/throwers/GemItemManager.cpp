#include "game/throwers/GemItemManager.h"

#include "game/economy/GameCurrencyHandler.h"
#include "game/throwers/CollectibleItem.h"

namespace hv {

GemItemManager* GemItemManager::instance = nullptr;

void GemItemManager::Awake() {
    instance = this;
    CollectibleItem::Attach(ItemsCategory::Crystal);
}

void GemItemManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    CollectibleItem::Detach(ItemsCategory::Crystal);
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
