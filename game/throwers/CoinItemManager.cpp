#include "game/throwers/CoinItemManager.h"

#include "game/board/BoardHooks.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/throwers/CollectibleItem.h"

namespace hv {

CoinItemManager* CoinItemManager::instance = nullptr;

void CoinItemManager::Awake() {
    instance = this;
    CollectibleItem::Attach(ItemsCategory::Crown);
}

void CoinItemManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    CollectibleItem::Detach(ItemsCategory::Crown);
}

bool CoinItemManager::CoinItemMergeMe(MergeInfo* MI, int id, bool onmerging) {
    if (!CollectibleItem::MergeMe(MI, id, onmerging, "XpMergeSound")) return false;
    // The info panel still describes the two coins that were merged.
    if (onmerging && BoardHooks::hideInfo) BoardHooks::hideInfo();
    return true;
}

void CoinItemManager::CoinOnTap(MergeInfo* MI) {
    if (!MI) return;
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance)
        wallet->AddToCoins(CollectibleItem::Amount(amountIncreaseFactorScriptable, *MI));
    CollectibleItem::Fly(MI);
}

void CoinItemManager::AddCrowdReward(GameObject*, int amount) {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->AddToCoins(amount);
}

}  // namespace hv
