#pragma once
// The rewarded-interstitial slot: like the rewarded video, but it is offered behind a
// countdown panel and counts as available as soon as an ad has loaded.
#include <atomic>
#include <functional>
#include <memory>

#include "game/services/AdSlot.h"

namespace hv {

class RewardedInterstitial final : public AdSlot {
public:
    RewardedInterstitial();
    RewardedInterstitial(const RewardedInterstitial& o) : AdSlot(o) {}
    std::shared_ptr<Component> Clone() const override { return std::make_shared<RewardedInterstitial>(*this); }

    // Run time.
    std::shared_ptr<std::atomic<bool>> isRewarded = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> RewardHandle;

    void ShowAd(std::function<void()> reward);
    bool IsAdAvailable() const { return AdView != nullptr; }

    void Update() override;

protected:
    std::shared_ptr<std::atomic<bool>> RewardFlag() const override { return isRewarded; }
};

}  // namespace hv
