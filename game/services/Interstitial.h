#pragma once
// One interstitial slot: loads an ad, walking its unit ids in order when loads fail, shows
// it when asked and loads the next one when it closes. The SDK's answers arrive as flags and
// are acted on in the next frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/AdSdk.h"
#include "game/services/AdSignals.h"

namespace hv {

class Interstitial : public ComponentOf<Interstitial> {
public:
    Interstitial() = default;
    // A copy gets the designer-set fields only: an ad object belongs to one slot.
    Interstitial(const Interstitial& o);

    // Designer-set.
    std::vector<std::string> AdUnitID{"local-interstitial"};
    bool Consent = true;
    bool Active = true;
    std::shared_ptr<AdSdk> sdk;  // handed over by the facade when unset

    // Run time.
    std::shared_ptr<SdkAd> AdView;
    int AdCount = 0;
    bool AdLoading = false;

    void LoadAd();
    void ShowAd();
    // Loaded; when not and no load is running, starts one (and still answers false).
    bool isAdAvailable();

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AdSignals> signals_;
};

}  // namespace hv
