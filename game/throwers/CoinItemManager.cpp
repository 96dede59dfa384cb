/*
 * Answers the board's collectible port for coin items, leaving the merge set-up and the flight to
 * the CollectibleItem helpers shared with other kinds and paying the wallet itself.
 */
#include "game/throwers/CoinItemManager.h"

#include "game/economy/CollectibleItem.h"
#include "game/economy/GameCurrencyHandler.h"

namespace hv {

CoinItemManager* CoinItemManager::instance = nullptr;

void CoinItemManager::Awake() {
    instance = this;
    // The port is bound per category, and coins answer for Crown.
    port_ = Port<CollectibleController>::Bind(*this, KeyOf(ItemsCategory::Crown));
}

void CoinItemManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool CoinItemManager::CoinItemMergeMe(MergeInfo* MI, int id, bool onmerging) {
    return CollectibleItem::MergeMe(MI, id, onmerging, "XpMergeSound");
}

void CoinItemManager::CoinOnTap(MergeInfo* MI) {
    if (!MI) return;
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance)
        wallet->AddToCoins(CollectibleItem::Amount(amountIncreaseFactorScriptable, *MI));
    // Runs after the payment and does not depend on it: the flight is asked for even without a
    // wallet.
    CollectibleItem::Fly(MI);
}

void CoinItemManager::AddCrowdReward(GameObject*, int amount) {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->AddToCoins(amount);
}

}  // namespace hv
