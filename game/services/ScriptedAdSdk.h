#pragma once
// A scripted ad SDK for tests: it records every load and show, and answers only when the
// test says so, from whichever thread the test calls it on.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/services/AdSdk.h"

namespace hv {

class ScriptedAdSdk final : public AdSdk {
public:
    struct Ad final : public SdkAd {
        AdLoadRequest request;
        std::shared_ptr<AdListener> listener;
        std::atomic<bool> loaded{false};
        std::atomic<bool> destroyed{false};
        int shows = 0;

        bool IsLoaded() const override { return loaded && !destroyed; }
        void Show() override {
            if (IsLoaded()) ++shows;
        }
        void Destroy() override { destroyed = true; }

        // The SDK's answers; each may be called from any thread.
        void Fill() {
            loaded = true;
            listener->OnAdLoaded();
        }
        void Fail() { listener->OnAdFailedToLoad("scripted failure"); }
        void EarnReward() { listener->OnUserEarnedReward(); }
        void Close() { listener->OnAdClosed(); }
    };

    void Initialize(std::function<void(std::vector<AdapterStatus>)> done) override { initDone_ = std::move(done); }
    void SetTestDeviceIds(const std::vector<std::string>& ids) override { testDeviceIds = ids; }
    std::shared_ptr<SdkAd> Load(const AdLoadRequest& request, std::shared_ptr<AdListener> listener) override;

    // Answers the pending Initialize.
    void CompleteInitialization(std::vector<AdapterStatus> adapters = {{"ScriptedAdapter", 1}});

    std::vector<std::shared_ptr<Ad>> ads;  // every ad created, in order
    std::vector<std::string> testDeviceIds;
    // The latest ad of a format, or null.
    std::shared_ptr<Ad> Last(AdFormat format) const;
    std::vector<std::string> UnitsLoaded(AdFormat format) const;

private:
    std::function<void(std::vector<AdapterStatus>)> initDone_;
};

}  // namespace hv
