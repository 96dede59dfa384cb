#pragma once
// The rewarded video slot. It loads like an interstitial (see AdSlot); showing keeps the
// caller's reward callback, and the SDK's reward-earned report only raises isRewarded. The
// next frame on the main thread takes the flag and runs the callback once. A video closed
// before it earned its reward pays nothing, and while the app is in the background the flag
// waits, so the reward runs in the first frame after the player returns.
#include <atomic>
#include <functional>
#include <memory>

#include "game/services/AdSlot.h"

namespace hv {

class Rewarded final : public AdSlot {
public:
    Rewarded();
    // A copy gets a reward flag of its own.
    Rewarded(const Rewarded& o) : AdSlot(o) {}
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Rewarded>(*this); }

    // Run time. Raised from the SDK's thread; taken on the main thread.
    std::shared_ptr<std::atomic<bool>> isRewarded = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> RewardHandle;

    void ShowAd(std::function<void()> reward);
    bool IsAdAvailable() { return AvailableOrLoad(); }

    void Update() override;

protected:
    std::shared_ptr<std::atomic<bool>> RewardFlag() const override { return isRewarded; }
};

}  // namespace hv
