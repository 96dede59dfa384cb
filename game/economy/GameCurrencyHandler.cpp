/*
 * Keeps the balances in memory and writes each change straight to the saved keys. The Add methods
 * share one sum that neither falls below 0 nor overflows, and they leave the header alone, so a
 * caller runs UpdateUI once its changes are done. UpdateUI copies the balances to the header and
 * starts or ends the XP-full display, with OneTimeAnimate remembering that it has already started.
 * GetCurrencyAmount stands apart and only reads the designer's amount tables.
 */
#include "game/economy/GameCurrencyHandler.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameKeys.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeManager.h"
#include "game/content/AmountTables.h"
#include "game/economy/CurrencyHeaderScript.h"

namespace hv {

GameCurrencyHandler* GameCurrencyHandler::instance = nullptr;

namespace {

// Sum with the floor at 0; the sum is taken wide so that a huge reward saturates
// instead of wrapping into a negative balance.
int AddFloored(int current, int amount) {
    // One operand is widened before the addition, so the sum itself cannot overflow. 30 with -50
    // gives -20 and is held at 0; INT_MAX with 1 is held at INT_MAX. Overspending therefore
    // empties a balance without any error, and callers must check the price beforehand.
    std::int64_t sum = std::int64_t{current} + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
}

}  // namespace

void GameCurrencyHandler::Awake() {
    instance = this;
    port_ = Port<WalletEnergy>::Bind(*this);
    GameKeys* gk = GK.get();
    // Without the keys the balances keep their initial values, and later changes live in memory
    // only.
    if (!gk) return;
    Coins = std::max(0, gk->GetCoins());
    Gems = std::max(0, gk->GetGems());
    XP = std::max(0, gk->GetXP());
    Energy = gk->GetEnergy();
    // A damaged energy array reads as empty: every grid without a value gets the start
    // energy, not 0, and the whole array is written back at once.
    if (Energy.size() < static_cast<std::size_t>(kGridCount)) {
        Log::Write("Saved energy has " + std::to_string(Energy.size()) + " of " + std::to_string(kGridCount) +
                   " grid values; the missing ones start from the start energy");
        // Values that were read are kept and only the tail is filled: with one value saved, grid 0
        // keeps it and filling begins at grid 1. A grid that StartEnergy does not cover gets 0.
        for (std::size_t i = Energy.size(); i < static_cast<std::size_t>(kGridCount); ++i)
            Energy.push_back(i < gk->StartEnergy.size() ? gk->StartEnergy[i] : 0);
        gk->SetEnergy(Energy);
    }
    // Raises negative saved values in memory; the keys receive the corrected array with the next
    // energy change.
    for (int& e : Energy) e = std::max(0, e);
}

void GameCurrencyHandler::Start() {
    // UpdateUI does nothing without a header, so the first refresh waits a moment to let the rest
    // of the scene wake.
    Invoke([this] { UpdateUI(); }, 0.1);
}

void GameCurrencyHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameCurrencyHandler::AddToCoins(int amount) {
    Coins = AddFloored(Coins, amount);
    if (GameKeys* gk = GK.get()) gk->SetCoins(Coins);
}

void GameCurrencyHandler::AddToGems(int amount) {
    Gems = AddFloored(Gems, amount);
    if (GameKeys* gk = GK.get()) gk->SetGems(Gems);
}

void GameCurrencyHandler::AddToXP(int amount) {
    XP = AddFloored(XP, amount);
    if (GameKeys* gk = GK.get()) gk->SetXP(XP);
}

// There is no upper limit of 100 here, because rewards may exceed it; regeneration applies that
// limit before calling.
void GameCurrencyHandler::AddToEnergy(int amount, int gridid) {
    if (gridid < 0 || static_cast<std::size_t>(gridid) >= Energy.size()) {
        Log::Write("Energy for grid " + std::to_string(gridid) + " ignored: no such grid");
        return;
    }
    auto& e = Energy[static_cast<std::size_t>(gridid)];
    e = AddFloored(e, amount);
    // The energy of all grids is saved as one array, so a change to one grid writes the whole of
    // it.
    if (GameKeys* gk = GK.get()) gk->SetEnergy(Energy);
}

// An unknown grid reads as 0, which matches AddToEnergy ignoring it.
int GameCurrencyHandler::EnergyOf(int gridid) const {
    if (gridid < 0 || static_cast<std::size_t>(gridid) >= Energy.size()) return 0;
    return Energy[static_cast<std::size_t>(gridid)];
}

int GameCurrencyHandler::OpenGridID() { return MergeAreaState::OpenGrid(); }

int GameCurrencyHandler::LevelNumber() const {
    GameKeys* gk = GK.get();
    return gk ? gk->GetLevelNumber() : 1;
}

// Can return 0, so a caller that divides by it has to test for that first, as UpdateUI does.
int GameCurrencyHandler::XPNeeded() const {
    GameKeys* gk = GK.get();
    return gk ? gk->GetTotalXP() : 0;
}

void GameCurrencyHandler::UpdateUI() {
    CurrencyHeaderScript* header = CurrencyHeaderScript::instance;
    if (!header) return;
    auto set = [](const Ref<Text>& label, int value) {
        if (Text* t = label.get()) t->text = std::to_string(value);
    };
    set(header->CoinText, Coins);
    set(header->GemText, Gems);
    set(header->EXPPointText, XP);
    set(header->EXPLevelText, LevelNumber());
    set(header->EnergyText, EnergyOf(OpenGridID()));

    int needed = XPNeeded();
    // The bar shows the reached share: 30 of 120 XP fills 0.25, and 150 of 120 is held at 1. A
    // need of 0 leaves it empty and avoids the division.
    if (Image* bar = header->XPFiller.get())
        bar->fillAmount =
            needed == 0 ? 0.0f : std::clamp(static_cast<float>(XP) / static_cast<float>(needed), 0.0f, 1.0f);

    if (XP < needed) {
        header->ShowXPCompleteButton(false);
        if (Image* icon = header->XpIcon.get()) icon->sprite = header->BlueXP;
        header->StopXPIconPulse();
        // Arms the display again, so that it can start anew when XP next reaches the need.
        OneTimeAnimate = false;
    } else if (!OneTimeAnimate) {
        // UpdateUI runs after many kinds of change; without this mark each refresh at full XP
        // would replay the particles and the sound.
        OneTimeAnimate = true;
        header->StartXPFullDisplay(GK.get() && GK->GetEXPRewardClaimStatus());
    }
}

// Indexes 1 to 4 choose the XP, gem, coin and energy table; another index gives 4 whatever the
// level. This order is not that of the fly targets, where 2 means coins and 3 gems. Levels count
// from 0, so level 0 reads the first entry of a table.
int GameCurrencyHandler::GetCurrencyAmount(int index, int mergelevel) const {
    if (!amounts) return 0;
    const std::vector<int>* table = nullptr;
    switch (index) {
        case 1:
            table = &amounts->XPItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
            break;
        case 2:
            table = &amounts->GemItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
            break;
        case 3:
            table = &amounts->CoinItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
            break;
        case 4:
            table = &amounts->EnergyItemManager.AmountIncreaseFactor;
            break;
        default:
            return 4;
    }
    // A level beyond the designer's table pays nothing rather than reading past it.
    if (mergelevel < 0 || static_cast<std::size_t>(mergelevel) >= table->size()) return 0;
    return (*table)[static_cast<std::size_t>(mergelevel)];
}

}  // namespace hv
