#pragma once
// The rewarded-interstitial slot: like the rewarded video, but it is offered behind a
// countdown panel and counts as available as soon as an ad has loaded.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/AdSdk.h"
#include "game/services/AdSignals.h"

namespace hv {

class RewardedInterstitial : public ComponentOf<RewardedInterstitial> {
public:
    RewardedInterstitial() = default;
    RewardedInterstitial(const RewardedInterstitial& o);

    // Designer-set.
    std::vector<std::string> AdUnitID{"local-rewarded-interstitial"};
    bool Consent = true;
    bool Active = true;
    std::shared_ptr<AdSdk> sdk;

    // Run time. AdView is set once an ad has loaded.
    std::shared_ptr<SdkAd> AdView;
    int AdCount = 0;
    bool AdLoading = false;
    std::shared_ptr<std::atomic<bool>> isRewarded = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> RewardHandle;

    void LoadAd();
    void ShowAd(std::function<void()> reward);
    bool IsAdAvailable() const { return AdView != nullptr; }

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<SdkAd> pending_;  // the ad being loaded
    std::shared_ptr<AdSignals> signals_;
};

}  // namespace hv
