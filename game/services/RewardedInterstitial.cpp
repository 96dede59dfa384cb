/*
 * Shows a loaded ad or starts loading one, and pays the reward from Update once the flag is
 * raised.
 */
#include "game/services/RewardedInterstitial.h"

#include "game/services/AdsManagerWrapper.h"

namespace hv {

RewardedInterstitial::RewardedInterstitial()
    : AdSlot({AdFormat::RewardedInterstitial, "RewardInterStitial Loading ID Number", nullptr,
              "RewardInterStitial Failed to Load", /*readsConsent=*/false, /*destroysReplacedAd=*/false},
             "local-rewarded-interstitial") {}

void RewardedInterstitial::ShowAd(std::function<void()> reward) {
    if (AdView && AdView->IsLoaded()) {
        if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->AdShown = true;
        // Lowered before the new callback is stored, or a flag left from an earlier ad would pay
        // it at once.
        isRewarded->store(false);
        RewardHandle = std::move(reward);
        AdsManagerWrapper::Write("RewardInterStitial Showed");
        AdLoading = false;
        AdView->Show();
    } else if (!AdLoading) {
        // The reward callback is not kept for the ad being loaded; the caller has to ask again.
        LoadAd();
    }
}

void RewardedInterstitial::Update() {
    // Paid before the base update, as in Rewarded, so a close reported together with the reward
    // does not lose it.
    PayEarnedReward(*isRewarded, RewardHandle);
    AdSlot::Update();
}

}  // namespace hv
