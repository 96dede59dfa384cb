/*
 * Adds XP, takes level-ups and serves the XP items on the board. IncreaseXP and XPOnTap both add
 * through the wallet, which holds the running balance, while ClaimXPReward reads level and
 * threshold from GameKeys. A claim checks the threshold, queues the items of the level being left,
 * then writes the new threshold, XP and level before the header is refreshed. The pop-up calls
 * work on objects the header refers to and do nothing when one is absent.
 */
#include "game/progression/XPItemManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/board/AnalyticsSink.h"
#include "game/board/GameKeys.h"
#include "game/economy/CollectibleItem.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/progression/RewardQueueSink.h"
#include "game/progression/XPPopUp.h"

namespace hv {

XPItemManager* XPItemManager::instance = nullptr;

void XPItemManager::Awake() {
    instance = this;
    port_ = Port<CollectibleController>::Bind(*this, KeyOf(ItemsCategory::XP));
    progressionPort_ = Port<LevelProgression>::Bind(*this);
}

void XPItemManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const EXPRewardData* XPItemManager::RewardsOfLevel(int level) const {
    // Levels count from 1, and rejecting lower ones first keeps level - 1 from wrapping to a huge
    // index.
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
        if (GameObject* effect = header->XPLevelCompleteEffect.get())
            effect->SetActive(wallet->XP >= wallet->XPNeeded());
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
    // A level past the table's end has no list, yet the level-up still goes ahead.
    if (const EXPRewardData* rewards = RewardsOfLevel(level)) {
        for (const RewardData& r : rewards->rewardData) {
            if (!r.ProductRequiredCheck || !r.productIDsData) continue;
            RewardQueueSink* queue = Port<RewardQueueSink>::Get();
            // One call per unit: a RewardAmount of 3 queues the product three times, and 0 queues
            // nothing.
            for (int k = 0; queue && k < r.RewardAmount; ++k) queue->QueueRewardItem(0, *r.productIDsData);
        }
    }
    int surplus = wallet->XP - threshold;
    const int next = NextThreshold(threshold);
    gk->SetTotalXP(next);
    // Capping the surplus at half the new threshold keeps one claim from paying for the next. With
    // threshold 100 and XP 260, the surplus is 160 and the next threshold 150, so 75 is kept; with
    // XP 130 the surplus of 30 is kept whole.
    if (surplus >= next / 2) surplus = next / 2;
    // The balance is set here without AddToXP, so the wallet's field and the GameKeys value must
    // both be written to stay equal.
    wallet->XP = surplus;
    gk->SetXP(surplus);
    gk->SetLevelNumber(level + 1);
    wallet->UpdateUI();
    // Carries the level just reached: leaving level 4 pays list entry 3 and sends the name ending
    // in 5.
    AnalyticsSink::Send("exp_reward_claim_level_" + std::to_string(level + 1));
}

void XPItemManager::ShowXPPopUp(bool on) {
    if (CurrencyHeaderScript* header = CurrencyHeaderScript::instance)
        if (XPPopUp* popup = header->_XPPopupScript.get()) popup->gameObject()->SetActive(on);
}

void XPItemManager::ShowXPCompleteButton(bool on) {
    if (CurrencyHeaderScript* header = CurrencyHeaderScript::instance)
        if (XPPopUp* popup = header->_XPPopupScript.get())
            if (GameObject* button = popup->XPCompleteButton.get()) button->SetActive(on);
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
    // The amount is read from the item before Fly is given it.
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance)
        wallet->AddToXP(CollectibleItem::Amount(amountIncreaseFactorScriptable, *MI));
    CollectibleItem::Fly(MI);
}

}  // namespace hv
