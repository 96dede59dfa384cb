#include "game/services/AppOpen.h"

#include "game/services/AdsManagerWrapper.h"

namespace hv {

AppOpen::AppOpen(const AppOpen& o)
    : ComponentOf<AppOpen>(o), AdUnitID(o.AdUnitID), Consent(o.Consent), Active(o.Active), OnFocus(o.OnFocus), sdk(o.sdk) {}

void AppOpen::Start() { listening_ = OnFocus; }

void AppOpen::OnApplicationPause(bool paused) {
    if (!listening_) return;
    AdsManagerWrapper::Write(std::string("App State is ") + (paused ? "Background" : "Foreground"));
    if (!paused) ShowAd();
}

void AppOpen::LoadAd() {
    // The ad on screen (if any) is let go, not destroyed: it closes by itself.
    AdView.reset();
    pending_.reset();
    signals_.reset();
    if (!sdk && AdsManagerWrapper::Instance) sdk = AdsManagerWrapper::Instance->sdk;
    if (AdUnitID.empty() || !sdk) {
        AdsManagerWrapper::Write("App Open Failed to Load");
        AdLoading = false;
        AdCount = 0;
        return;
    }
    if (AdCount < 0 || AdCount >= static_cast<int>(AdUnitID.size())) AdCount = 0;
    AdLoading = true;
    AdsManagerWrapper::Write("Open Ad Loading ID Number" + std::to_string(AdCount));
    signals_ = std::make_shared<AdSignals>();
    AdLoadRequest request;
    request.format = AdFormat::AppOpen;
    request.unitId = AdUnitID[AdCount];
    request.orientation = ScreenOrientation::Landscape;
    pending_ = sdk->Load(request, signals_);
}

void AppOpen::ShowAd() {
    if (IsAdAvailable()) {
        AdsManagerWrapper::Write("Open Ad Showed");
        AdLoading = false;
        AdView->Show();
    }
    if (!AdLoading && OnFocus) {
        AdCount = 0;
        LoadAd();
    }
}

void AppOpen::Update() {
    if (!signals_) return;
    auto signals = signals_;
    if (signals->TakeLoaded()) {
        AdsManagerWrapper::Write("Open Ad Loaded ID Number" + std::to_string(AdCount));
        AdView = pending_;
    }
    if (signals->TakeFailed()) {
        pending_.reset();
        if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
            ++AdCount;
            LoadAd();
        } else {
            AdsManagerWrapper::Write("App Open Failed to Load");
            AdLoading = false;
            AdCount = 0;
        }
        return;
    }
    if (signals->TakeClosed()) {
        AdCount = 0;
        AdLoading = false;
        LoadAd();
    }
}

void AppOpen::OnDestroy() {
    if (pending_) pending_->Destroy();
    AdView.reset();
    pending_.reset();
}

}  // namespace hv
