#pragma once
// One entry of a payout handed to the reward animation: what flies, and whether its
// amount is credited when it lands. Item rewards fly as entries that credit nothing.
#include <string>

#include "game/content/TaskData.h"

namespace hv {

struct GetCurrencyTypeStore {
    bool currencyCheck = false;  // credit rewardAmount of rewardName when its flight ends
    RewardName rewardName = RewardName::None;
    int rewardAmount = 0;
    std::string Icon;  // picture name

    GetCurrencyTypeStore() = default;
    GetCurrencyTypeStore(bool currencycheck, RewardName rewardname, int rewardamount, std::string icon)
        : currencyCheck(currencycheck), rewardName(rewardname), rewardAmount(rewardamount), Icon(std::move(icon)) {}
};

}  // namespace hv
