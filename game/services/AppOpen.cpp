#include "game/services/AppOpen.h"

#include "game/services/AdsManagerWrapper.h"

namespace hv {

// The ad on screen is let go when the next one loads, not destroyed: it closes by itself.
AppOpen::AppOpen()
    : AdSlot({AdFormat::AppOpen, "Open Ad Loading ID Number", "Open Ad Loaded ID Number", "App Open Failed to Load",
              /*readsConsent=*/false, /*destroysReplacedAd=*/false},
             "local-app-open") {}

void AppOpen::Start() { listening_ = OnFocus; }

void AppOpen::OnApplicationPause(bool paused) {
    if (!listening_) return;
    AdsManagerWrapper::Write(std::string("App State is ") + (paused ? "Background" : "Foreground"));
    if (!paused) ShowAd();
}

void AppOpen::ShowAd() {
    if (IsAdAvailable()) {
        AdsManagerWrapper::Write("Open Ad Showed");
        AdLoading = false;
        AdView->Show();
    }
    if (!AdLoading && OnFocus) LoadAd();
}

}  // namespace hv
