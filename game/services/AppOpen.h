#pragma once
// The app-open slot: an ad shown when the player comes back to the game. With OnFocus set it
// follows the app's foreground/background changes from its start and shows an ad, when one
// is loaded, on every return, loading the next one straight away.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/AdSdk.h"
#include "game/services/AdSignals.h"

namespace hv {

class AppOpen : public ComponentOf<AppOpen> {
public:
    AppOpen() = default;
    AppOpen(const AppOpen& o);

    // Designer-set.
    std::vector<std::string> AdUnitID{"local-app-open"};
    bool Consent = true;
    bool Active = true;
    bool OnFocus = false;
    std::shared_ptr<AdSdk> sdk;

    // Run time. AdView is set once an ad has loaded.
    std::shared_ptr<SdkAd> AdView;
    int AdCount = 0;
    bool AdLoading = false;

    void LoadAd();
    void ShowAd();
    bool IsAdAvailable() const { return AdView != nullptr && AdView->IsLoaded(); }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    std::shared_ptr<SdkAd> pending_;
    std::shared_ptr<AdSignals> signals_;
    bool listening_ = false;
};

}  // namespace hv
