#pragma once
// Turns a reward kind and an amount into the right wallet operation, and holds the
// picture of each reward kind. One per game scene; every payout, purchase and level
// reward goes through CurrencyAddFunction, which refreshes the header afterwards.
#include <span>
#include <string>

#include "engine/scene/Component.h"
#include "game/content/EconomyValues.h"
#include "game/content/TaskData.h"

namespace hv {

class CurrencyManagerScript : public ComponentOf<CurrencyManagerScript> {
public:
    static CurrencyManagerScript* Instance;

    // Designer-set: pictures indexed by the RewardName value.
    CurrencySpriteScriptable CurrencySprite;

    void Awake() override;
    void OnDestroy() override;

    // Credits a reward; a negative amount spends.
    void CurrencyAddFunction(RewardName rewardname, int rewardamount);
    // True when the open board holds every product in the asked amounts.
    bool ProductIsGreater(std::span<const ProductRequiredData> productrequired) const;
    bool ProductRequiredCheck(std::span<const ProductRequiredData> productrequired) const {
        return ProductIsGreater(productrequired);
    }
    // The picture of a reward kind; empty for a kind without one.
    std::string CurrencyPicture(RewardName rewardname) const;
};

}  // namespace hv
