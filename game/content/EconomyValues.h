#pragma once
// Designer numbers of the economy: first-launch balances, energy regeneration and the
// out-of-energy refill, the thrower refill offer, and the currency pictures.
#include <array>
#include <string>
#include <vector>

namespace hv {

// First-launch values written by the preference-store facade.
struct GameKeysValues {
    int StartEXPPointsRequired = 100;
    int StartCoins = 0;
    int StartGems = 0;
    std::array<int, 2> StartEnergy{100, 100};  // per grid
};

struct EnergyItemManagerValues {
    float totaltime = 30.0f;  // seconds per regenerated point
    int BuyEnergyDiamondRequired = 5;
    int BuyTotalEnergy = 100;
};

struct InfoPanelHandlerValues {
    int timerBuyAmount = 50;
    int perDayPurchaseCounter = 5;
    bool throwerDuplicate = false;
};

// Pictures of the reward kinds, indexed by the RewardName value (0 None stays empty).
struct CurrencySpriteScriptable {
    std::vector<std::string> CurrencySprite;
};

struct EconomyValues {
    GameKeysValues GameKeys;
    EnergyItemManagerValues EnergyItemManager;
    InfoPanelHandlerValues InfoPanelHandler;
    CurrencySpriteScriptable CurrencySprite;
};

}  // namespace hv
