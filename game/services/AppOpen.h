#pragma once
// The app-open slot: an ad shown when the player comes back to the game. With OnFocus set it
// follows the app's foreground/background changes from its start and shows an ad, when one
// is loaded, on every return, loading the next one straight away (see AdSlot for the rule).
#include <memory>

#include "game/services/AdSlot.h"

namespace hv {

class AppOpen final : public AdSlot {
public:
    AppOpen();
    AppOpen(const AppOpen& o) : AdSlot(o), OnFocus(o.OnFocus) {}
    std::shared_ptr<Component> Clone() const override { return std::make_shared<AppOpen>(*this); }

    // Designer-set.
    bool OnFocus = false;

    void ShowAd();
    bool IsAdAvailable() const { return AdView != nullptr && AdView->IsLoaded(); }

    void Start() override;
    void OnApplicationPause(bool paused) override;

protected:
    void CompleteRequest(AdLoadRequest& request) const override { request.orientation = ScreenOrientation::Landscape; }

private:
    bool listening_ = false;
};

}  // namespace hv
