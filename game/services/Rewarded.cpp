#include "game/services/Rewarded.h"

#include "game/services/AdsManagerWrapper.h"

namespace hv {

Rewarded::Rewarded()
    : AdSlot({AdFormat::Rewarded, "Rewarded Loading with ID Number", "Rewarded Loaded with ID Number",
              "Rewarded Failed to Load", /*readsConsent=*/true, /*destroysReplacedAd=*/false},
             "local-rewarded") {}

void Rewarded::ShowAd(std::function<void()> reward) {
    isRewarded->store(false);
    AdsManagerWrapper::Write("Rewarded Show Called");
    if (!IsAdAvailable()) return;
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->AdShown = true;
    RewardHandle = std::move(reward);
    AdView->Show();
}

void Rewarded::Update() {
    // The reward first: an SDK may report the reward and the close in one breath, and the
    // close must not lose it.
    PayEarnedReward(*isRewarded, RewardHandle);
    AdSlot::Update();
}

}  // namespace hv
