#pragma once
// A banner slot (the top banner or the rectangle). Showing loads a banner for the given
// place and size (see AdSlot for the rule); the SDK puts it on screen once it has loaded,
// unless it was hidden in the meantime, and a hidden banner is not loaded again.
#include <memory>

#include "game/services/AdSlot.h"

namespace hv {

class BannerAd final : public AdSlot {
public:
    BannerAd();
    BannerAd(const BannerAd& o) : AdSlot(o), BannerSize(o.BannerSize), BannerPos(o.BannerPos) {}
    std::shared_ptr<Component> Clone() const override { return std::make_shared<BannerAd>(*this); }

    // Designer-set.
    AdSize BannerSize = AdSize::Banner();
    AdPosition BannerPos = AdPosition::Top;

    // Run time.
    bool AdHideCalled = false;

    void ShowAd(AdPosition position, AdSize size);
    // Takes the banner off the screen and drops it.
    void Hide();
    bool IsAdAvailable() const { return AdView != nullptr && AdView->IsLoaded(); }

protected:
    void CompleteRequest(AdLoadRequest& request) const override;
    void OnAdLoaded() override;
    bool ReloadsWhenClosed() const override { return !AdHideCalled; }
};

}  // namespace hv
