#include "game/services/BannerAd.h"

#include "engine/core/Engine.h"
#include "game/services/AdsManagerWrapper.h"

namespace hv {

BannerAd::BannerAd(const BannerAd& o)
    : ComponentOf<BannerAd>(o),
      AdUnitID(o.AdUnitID),
      Consent(o.Consent),
      Active(o.Active),
      BannerSize(o.BannerSize),
      BannerPos(o.BannerPos),
      sdk(o.sdk) {}

void BannerAd::ShowAd(AdPosition position, AdSize size) {
    BannerPos = position;
    BannerSize = size;
    AdHideCalled = false;
    AdCount = 0;
    LoadAd();
}

void BannerAd::LoadAd() {
    if (Engine* e = Engine::Current()) Consent = e->prefs().GetInt("userConsent") != 0;
    if (AdView) AdView->Destroy();
    AdView.reset();
    signals_.reset();
    if (!sdk && AdsManagerWrapper::Instance) sdk = AdsManagerWrapper::Instance->sdk;
    if (AdUnitID.empty() || !sdk) {
        AdCount = 0;
        AdLoading = false;
        return;
    }
    if (AdCount < 0 || AdCount >= static_cast<int>(AdUnitID.size())) AdCount = 0;
    AdLoading = true;
    signals_ = std::make_shared<AdSignals>();
    AdLoadRequest request;
    request.format = AdFormat::Banner;
    request.unitId = AdUnitID[AdCount];
    request.position = BannerPos;
    request.size = BannerSize;
    AdView = sdk->Load(request, signals_);
}

void BannerAd::Hide() {
    AdHideCalled = true;
    AdLoading = false;
    if (AdView) AdView->Destroy();
    AdView.reset();
    signals_.reset();
}

void BannerAd::Update() {
    if (!signals_) return;
    auto signals = signals_;
    if (signals->TakeLoaded() && !AdHideCalled && AdView) AdView->Show();
    if (signals->TakeFailed()) {
        if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
            ++AdCount;
            LoadAd();
        } else {
            AdCount = 0;
            AdLoading = false;
        }
        return;
    }
    if (signals->TakeClosed()) {
        AdCount = 0;
        AdLoading = false;
        if (!AdHideCalled) LoadAd();
    }
}

void BannerAd::OnDestroy() {
    if (AdView) AdView->Destroy();
    AdView.reset();
}

}  // namespace hv
