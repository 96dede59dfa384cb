#pragma once
// A banner slot (the top banner or the rectangle). Showing loads a banner for the given
// place and size; the SDK puts it on screen once it has loaded, unless it was hidden in the
// meantime. Failed loads walk the unit ids like the other kinds.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/AdSdk.h"
#include "game/services/AdSignals.h"

namespace hv {

class BannerAd : public ComponentOf<BannerAd> {
public:
    BannerAd() = default;
    BannerAd(const BannerAd& o);

    // Designer-set.
    std::vector<std::string> AdUnitID{"local-banner"};
    bool Consent = true;
    bool Active = true;
    AdSize BannerSize = AdSize::Banner();
    AdPosition BannerPos = AdPosition::Top;
    std::shared_ptr<AdSdk> sdk;

    // Run time.
    std::shared_ptr<SdkAd> AdView;
    int AdCount = 0;
    bool AdLoading = false;
    bool AdHideCalled = false;

    void LoadAd();
    void ShowAd(AdPosition position, AdSize size);
    // Takes the banner off the screen and drops it.
    void Hide();
    bool IsAdAvailable() const { return AdView != nullptr && AdView->IsLoaded(); }

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AdSignals> signals_;
};

}  // namespace hv
