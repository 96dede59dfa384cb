#include "game/economy/EnergyItemManager.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/GameKeys.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeManager.h"
#include "game/board/PrefEncodings.h"
#include "game/economy/CollectibleItem.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/TimeManager.h"

namespace hv {

EnergyItemManager* EnergyItemManager::instance = nullptr;

void EnergyItemManager::Awake() {
    instance = this;
    // Takes the designer's interval in place of the field's default, before anything reads the
    // countdown.
    timeleft = totaltime;
    port_ = Port<CollectibleController>::Bind(*this, KeyOf(ItemsCategory::Energy));
}

void EnergyItemManager::Start() { CheckStatus(); }

void EnergyItemManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EnergyItemManager::ShowTimer(bool on) const {
    if (CurrencyHeaderScript* header = CurrencyHeaderScript::instance)
        if (GameObject* timer = header->EnergyTimer.get()) timer->SetActive(on);
}

void EnergyItemManager::RefreshHeader() const {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->UpdateUI();
}

// One grid below the limit is enough to keep the countdown running, even if the open grid is full.
// Without a wallet the answer is false and the timer idles.
bool EnergyItemManager::TimeAllow() const {
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    if (!wallet) return false;
    return std::any_of(wallet->Energy.begin(), wallet->Energy.end(), [](int e) { return e < EnergyTotalLimit; });
}

void EnergyItemManager::CheckStatus() {
    if (TimeAllow()) {
        Allow = true;
        if (GameKeys::instance && GameKeys::instance->HasKeyTimerEnergy()) {
            UpdateEnergyStatus();
        } else {
            // Nothing has been saved yet, so the first countdown starts at a full interval and is
            // stored at once for later reloads.
            timeleft = totaltime;
            SaveEnergyStatus();
        }
        ShowTimer(true);
    } else {
        Allow = false;
        ShowTimer(false);
        timeleft = totaltime;
        SaveEnergyStatus();
    }
}

void EnergyItemManager::SaveEnergyStatus() {
    GameKeys* gk = GameKeys::instance;
    if (!gk) return;
    TimeManager* tm = TimeManager::instance;
    PrefStore& store = Engine::Current()->prefs();
    const std::int64_t millis = Engine::Current()->clock().LocalMillis();
    Saved now{std::bit_cast<std::uint32_t>(timeleft), millis / 1000 - (millis % 1000 < 0 ? 1 : 0), tm != nullptr,
              store.changeCount()};
    if (now == saved_) return;
    gk->SetTimerEnergy(timeleft);
    // The moment the countdown was saved, as TimeManager::GetWhatToTimeSave gives it.
    if (tm) gk->SetReducedTimeEnergy(prefs::EncodeLocalSeconds(millis));
    now.storeChanges = store.changeCount();
    saved_ = now;
}

std::int64_t EnergyItemManager::reduceTime() const {
    TimeManager* tm = TimeManager::instance;
    GameKeys* gk = GameKeys::instance;
    if (!tm || !gk) return 0;
    return tm->reduceTime(gk->GetReducedTimeEnergy());
}

void EnergyItemManager::UpdateEnergyStatus() {
    GameKeys* gk = GameKeys::instance;
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    if (!gk || !wallet) return;
    timeleft = gk->GetTimerEnergy();
    std::int64_t e = reduceTime();
    // With 12 seconds saved, 10 seconds away leave 2 and no point is due; 40 seconds away give -28
    // and lead to the catch-up below.
    timeleft -= static_cast<float>(e);
    if (timeleft >= 0) {
        SaveEnergyStatus();
        return;
    }
    // Points are counted from the whole time away, rounded up, so a catch-up can give one
    // point more than whole intervals would.
    auto n = static_cast<std::int64_t>(std::ceil(static_cast<double>(e) / static_cast<double>(totaltime)));
    bool caughtUp = false;
    for (std::size_t grid = 0; grid < wallet->Energy.size(); ++grid) {
        int energy = wallet->Energy[grid];
        // Rewards can lift a grid above the limit, and such a grid must be skipped: at 130 the
        // target would be 100 and the difference of -30 would take energy away.
        if (energy >= EnergyTotalLimit) continue;
        // With 40 seconds away and an interval of 30, n is 2: a grid at 50 goes to 52, while a
        // grid at 99 stops at 100 and is credited 1.
        auto target = static_cast<int>(std::min<std::int64_t>(energy + n, EnergyTotalLimit));
        wallet->AddToEnergy(target - energy, static_cast<int>(grid));
        RefreshHeader();
        caughtUp = true;
    }
    // After a catch-up the next point is a full interval away, whichever grid happens to
    // be full; a countdown left at 0 would hand out a point on the very next frame.
    timeleft = caughtUp ? totaltime : 0;
    // Renews the time stamp so that the same absence is not paid a second time.
    SaveEnergyStatus();
}

void EnergyItemManager::Update() {
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    // While idle, a full countdown is saved with a fresh time stamp on each frame. When a throw
    // later takes a grid below 100, CheckStatus reloads it and finds hardly any time gone; with an
    // old stamp the idle time would count as time away and pay points.
    if (!Allow) {
        ShowTimer(false);
        timeleft = totaltime;
        SaveEnergyStatus();
    }
    if (!wallet) return;
    // Visibility follows the open grid alone, while the countdown itself goes on for the sake of
    // any other grid below the limit.
    ShowTimer(wallet->EnergyOf(GameCurrencyHandler::OpenGridID()) < EnergyTotalLimit);
    if (!TimeAllow()) return;
    timeleft -= static_cast<float>(Engine::Current()->time().deltaTime);
    CurrencyHeaderScript* header = CurrencyHeaderScript::instance;
    if (header)
        if (Text* t = header->EnergyTimerText.get()) t->text = TimeManager::TimeInProperFormat(timeleft);
    // One frame pays at most one point per grid; time beyond zero is dropped, as the countdown
    // restarts from the full interval.
    if (timeleft > 0) return;
    if (header) header->StopLessEnergyPulse();
    for (std::size_t grid = 0; grid < wallet->Energy.size(); ++grid)
        if (wallet->Energy[grid] <= EnergyTotalLimit - 1) wallet->AddToEnergy(1, static_cast<int>(grid));
    RefreshHeader();
    timeleft = totaltime;
    SaveEnergyStatus();
    // Goes idle if this point filled the last grid.
    CheckStatus();
}

void EnergyItemManager::OnApplicationFocus(bool focused) {
    if (!TimeAllow()) return;
    if (focused) {
        UpdateEnergyStatus();
    } else {
        SaveEnergyStatus();
    }
}

// Spending is not refused at 0: the wallet floors the balance, so whoever throws has to check the
// energy first.
void EnergyItemManager::ConsumeEnergy(int gridid) {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) {
        wallet->AddToEnergy(-1, gridid);
        wallet->UpdateUI();
    }
    CheckStatus();
}

void EnergyItemManager::AddEnergyReward(GameObject*, int amount, int gridid) {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->AddToEnergy(amount, gridid);
    CheckStatus();
}

bool EnergyItemManager::EnergyItemMergeMe(MergeInfo* MI, int id, bool onmerging) {
    return CollectibleItem::MergeMe(MI, id, onmerging, "XpMergeSound");
}

void EnergyItemManager::Collect(MergeInfo* MI) {
    // Energy goes to the board that is open, which may be the side-task board.
    EnergyOnTap(MI, MergeAreaState::OpenGrid());
}

void EnergyItemManager::EnergyOnTap(MergeInfo* MI, int gridid) {
    if (!MI) return;
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance)
        wallet->AddToEnergy(CollectibleItem::Amount(amountIncreaseFactorScriptable, *MI), gridid);
    CheckStatus();
    CollectibleItem::Fly(MI);
}

}  // namespace hv
