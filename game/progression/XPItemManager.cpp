#include "game/progression/XPItemManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/board/GameKeys.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/EconomyHooks.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/RewardQueueHook.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/throwers/CollectibleItem.h"

namespace hv {

XPItemManager* XPItemManager::instance = nullptr;

void XPItemManager::Awake() {
    instance = this;
    CollectibleItem::Attach(ItemsCategory::XP);
}

void XPItemManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    CollectibleItem::Detach(ItemsCategory::XP);
}

const EXPRewardData* XPItemManager::RewardsOfLevel(int level) const {
    if (!expRewardDataScriptable || level < 1) return nullptr;
    const auto& table = expRewardDataScriptable->eXPRewardData;
    auto i = static_cast<std::size_t>(level - 1);
    return i < table.size() ? &table[i] : nullptr;
}

void XPItemManager::IncreaseXP(int XP_Amount_Add) {
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    if (!wallet) return;
    wallet->AddToXP(XP_Amount_Add);
    if (CurrencyHeaderScript* header = CurrencyHeaderScript::instance)
        if (GameObject* effect = header->XPLevelCompleteEffect.get()) effect->SetActive(wallet->XP >= wallet->XPNeeded());
    wallet->UpdateUI();
}

void XPItemManager::ClaimXPReward() {
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    GameKeys* gk = GameKeys::instance;
    if (!wallet || !gk) return;
    const int level = gk->GetLevelNumber();
    const int threshold = gk->GetTotalXP();
    // The level-up is only offered once the threshold is reached; taken early it would
    // leave a negative XP balance, so it is refused.
    if (wallet->XP < threshold) {
        Log::Write("Level-up refused: XP " + std::to_string(wallet->XP) + " is below " + std::to_string(threshold));
        return;
    }
    if (const EXPRewardData* rewards = RewardsOfLevel(level)) {
        for (const RewardData& r : rewards->rewardData) {
            if (!r.ProductRequiredCheck || !r.productIDsData) continue;
            for (int k = 0; k < r.RewardAmount; ++k)
                if (!RewardQueueHook::QueueRewardItem(0, *r.productIDsData)) break;
        }
    }
    int surplus = wallet->XP - threshold;
    const int next = NextThreshold(threshold);
    gk->SetTotalXP(next);
    if (surplus >= next / 2) surplus = next / 2;
    wallet->XP = surplus;
    gk->SetXP(surplus);
    gk->SetLevelNumber(level + 1);
    wallet->UpdateUI();
    EconomyHooks::Event("exp_reward_claim_level_" + std::to_string(level + 1));
}

void XPItemManager::EXPPanelOpen() {
    Engine::Current()->haptics().Vibrate("medium");
    if (PopUpPanelScript* popups = PopUpPanelScript::Instance) popups->EXPPanelOpen();
}

bool XPItemManager::XPItemMergeMe(MergeInfo* MI, int id, bool onmerging) {
    return CollectibleItem::MergeMe(MI, id, onmerging, "PlayMergeSound");
}

void XPItemManager::XPOnTap(MergeInfo* MI) {
    if (!MI) return;
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance)
        wallet->AddToXP(CollectibleItem::Amount(amountIncreaseFactorScriptable, *MI));
    CollectibleItem::Fly(MI);
}

}  // namespace hv
