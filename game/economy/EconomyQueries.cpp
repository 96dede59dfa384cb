/*
 * Collects the state of the wallet, the energy timer, the header and the flights into one JSON
 * object without changing any of them. The wallet is required; the other components are asked only
 * if they exist, so the result can be taken at any point in a scene's life.
 */
#include "game/economy/EconomyQueries.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/CurrencyAnimations.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"

namespace hv {

nlohmann::ordered_json DumpWallet() {
    using Json = nlohmann::ordered_json;
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    if (!wallet) return nullptr;
    Json j;
    j["Coins"] = wallet->Coins;
    j["Gems"] = wallet->Gems;
    j["XP"] = wallet->XP;
    j["Level"] = wallet->LevelNumber();
    j["TotalLevelProgression"] = wallet->XPNeeded();
    // The same comparison that makes UpdateUI show the XP-full display, so equal amounts count as
    // available.
    j["LevelUpAvailable"] = wallet->XP >= wallet->XPNeeded();
    j["Energy"] = wallet->Energy;
    j["OpenGrid"] = GameCurrencyHandler::OpenGridID();

    // Stays JSON null when neither the energy timer nor the header exists, because a key is what
    // turns it into an object.
    Json countdown;
    if (EnergyItemManager* energy = EnergyItemManager::instance) {
        countdown["running"] = energy->Allow;
        // Rounds to thousandths of a second: 12.34567 becomes 12.346.
        countdown["timeleft"] = std::round(static_cast<double>(energy->timeleft) * 1000.0) / 1000.0;
    }
    if (CurrencyHeaderScript* header = CurrencyHeaderScript::instance) {
        GameObject* timer = header->EnergyTimer.get();
        // Asks for the hierarchy state, so a timer that is switched on under a hidden parent reads
        // as not shown.
        countdown["shown"] = timer && timer->activeInHierarchy();
        Text* text = header->EnergyTimerText.get();
        countdown["text"] = text ? text->text : std::string();
    }
    j["EnergyCountdown"] = countdown;

    Json flights;
    flights["collect"] =
        CurrencyAnimationHandler::instance ? CurrencyAnimationHandler::instance->flightsInProgress() : 0;
    CurrencyAnimations* payout = CurrencyAnimations::Instance;
    flights["payout"] = payout ? payout->flightsInProgress() : 0;
    flights["pendingCredits"] = payout ? payout->pendingCredits() : 0;
    j["Flights"] = flights;
    return j;
}

}  // namespace hv
