#pragma once
// The ad SDK shipped for the desktop: a local ad network. Its start-up answers after the
// start-up delay set in the settings, as a phone SDK's takes a moment to reach its
// adapters; a load answers after the load delay and fills, unless its unit id is listed as
// failing. A full-screen ad
// shows the test advertisement in the scene; a banner shows a strip at its place. Every
// answer reaches the listener from the network's own thread, as a phone SDK's do, at the
// first frame whose game time has reached it (the delays are game seconds), so the same
// frames always hear the same answers.
//
// Lifecycle: one network per facade; destroying it stops its thread and drops answers that
// were still on their way.
#include <memory>
#include <string>
#include <vector>

#include "game/services/AdSdk.h"
#include "game/services/CallbackThread.h"
#include "game/services/ServiceSettings.h"

namespace hv {

class LocalAdNetwork final : public AdSdk {
public:
    explicit LocalAdNetwork(AdNetworkSettings settings = {});
    ~LocalAdNetwork() override;

    void Initialize(std::function<void(std::vector<AdapterStatus>)> done) override;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override { testDeviceIds_ = ids; }
    std::shared_ptr<SdkAd> Load(const AdLoadRequest& request, std::shared_ptr<AdListener> listener) override;
    void OnGameFrame(double gameSeconds) override { thread_->AdvanceTo(gameSeconds); }

    const AdNetworkSettings& settings() const { return settings_; }

private:
    AdNetworkSettings settings_;
    std::vector<std::string> testDeviceIds_;
    std::shared_ptr<CallbackThread> thread_;
};

}  // namespace hv
