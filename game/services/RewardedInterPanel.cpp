/*
 * Counts down in a coroutine, then asks the ads wrapper for the ad; both ways out hide the panel.
 */
#include "game/services/RewardedInterPanel.h"

#include "engine/scene/GameObject.h"
#include "game/services/AdsManagerWrapper.h"

namespace hv {

void RewardedInterPanel::StartTimer() { StartCoroutine(Countdown()); }

Routine RewardedInterPanel::Countdown() {
    while (i > 0) {
        if (msg) msg->text = "Ads Starting in " + std::to_string(i) + " sec";
        co_await WaitRealtime(1);
        i -= 1;
    }
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowRewardedInterStitial(Reward);
    // Reset before hiding, because the next OnEnable counts on from whatever i holds.
    i = 5;
    gameObject()->SetActive(false);
}

void RewardedInterPanel::Nothanks() {
    // The countdown may have been stopped at any number.
    i = 5;
    if (NothankAd && AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowInterstitial();
    gameObject()->SetActive(false);
}

}  // namespace hv
