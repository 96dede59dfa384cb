#pragma once
// The game's listener for one ad: each SDK call only raises an atomic flag, which the ad
// kind takes on the main thread in its next frame. The reward flag is shared by every ad
// a kind loads, because some SDKs report the reward after the ad has already closed and
// the kind has moved on to its next load.
#include <atomic>
#include <memory>
#include <string>

#include "game/services/AdSdk.h"

namespace hv {

class AdSignals final : public AdListener {
public:
    explicit AdSignals(std::shared_ptr<std::atomic<bool>> rewardFlag = nullptr) : reward_(std::move(rewardFlag)) {}

    void OnAdLoaded() override { loaded_.store(true); }
    void OnAdFailedToLoad(const std::string&) override { failed_.store(true); }
    void OnAdClosed() override { closed_.store(true); }
    void OnUserEarnedReward() override {
        if (reward_) reward_->store(true);
    }

    // Each returns true once per event, on the main thread.
    bool TakeLoaded() { return loaded_.exchange(false); }
    bool TakeFailed() { return failed_.exchange(false); }
    bool TakeClosed() { return closed_.exchange(false); }

private:
    std::atomic<bool> loaded_{false}, failed_{false}, closed_{false};
    std::shared_ptr<std::atomic<bool>> reward_;
};

}  // namespace hv
