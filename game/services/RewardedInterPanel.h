#pragma once
// The countdown panel that comes before a rewarded interstitial: shown, it counts "Ads
// Starting in 5 sec" down to 1 in real seconds and then shows the ad with the reward it was
// given. "No thanks" stops it (hiding ends the countdown) and may show an interstitial.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace hv {

class RewardedInterPanel : public ComponentOf<RewardedInterPanel> {
public:
    Ref<Text> msg;
    Ref<Text> RewardMsg;
    int i = 5;
    std::function<void()> Reward;
    bool NothankAd = true;

    void StartTimer();
    void Nothanks();

    void OnEnable() override { StartTimer(); }

private:
    Routine Countdown();
};

}  // namespace hv
