#pragma once
// The rewarded video slot. It loads like an interstitial; showing keeps the caller's reward
// callback, and the SDK's reward-earned report only raises isRewarded. The next frame on the
// main thread takes the flag and runs the callback once. A video closed before it earned its
// reward pays nothing, and while the app is in the background the flag waits, so the reward
// runs in the first frame after the player returns.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/AdSdk.h"
#include "game/services/AdSignals.h"

namespace hv {

class Rewarded : public ComponentOf<Rewarded> {
public:
    Rewarded() = default;
    Rewarded(const Rewarded& o);

    // Designer-set.
    std::vector<std::string> AdUnitID{"local-rewarded"};
    bool Consent = true;
    bool Active = true;
    std::shared_ptr<AdSdk> sdk;

    // Run time.
    std::shared_ptr<SdkAd> AdView;
    int AdCount = 0;
    bool AdLoading = false;
    // Raised from the SDK's thread; taken on the main thread.
    std::shared_ptr<std::atomic<bool>> isRewarded = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> RewardHandle;

    void LoadAd();
    void ShowAd(std::function<void()> reward);
    bool IsAdAvailable();

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AdSignals> signals_;
};

}  // namespace hv
