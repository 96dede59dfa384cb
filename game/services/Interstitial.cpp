#include "game/services/Interstitial.h"

#include "engine/core/Engine.h"
#include "game/services/AdsManagerWrapper.h"

namespace hv {

Interstitial::Interstitial(const Interstitial& o)
    : ComponentOf<Interstitial>(o), AdUnitID(o.AdUnitID), Consent(o.Consent), Active(o.Active), sdk(o.sdk) {}

void Interstitial::LoadAd() {
    if (Engine* e = Engine::Current()) Consent = e->prefs().GetInt("userConsent") != 0;
    if (AdView) AdView->Destroy();
    AdView.reset();
    signals_.reset();
    // No unit ids or no SDK is a configuration gap, not a reason to index past the list.
    if (!sdk && AdsManagerWrapper::Instance) sdk = AdsManagerWrapper::Instance->sdk;
    if (AdUnitID.empty() || !sdk) {
        AdsManagerWrapper::Write("Inter Failed to Load");
        AdCount = 0;
        AdLoading = false;
        return;
    }
    if (AdCount < 0 || AdCount >= static_cast<int>(AdUnitID.size())) AdCount = 0;
    AdLoading = true;
    AdsManagerWrapper::Write("Inter Loading with ID Number" + std::to_string(AdCount));
    signals_ = std::make_shared<AdSignals>();
    AdLoadRequest request;
    request.format = AdFormat::Interstitial;
    request.unitId = AdUnitID[AdCount];
    AdView = sdk->Load(request, signals_);
}

bool Interstitial::isAdAvailable() {
    if (AdView && AdView->IsLoaded()) return true;
    if (!AdLoading) LoadAd();
    return false;
}

void Interstitial::ShowAd() {
    AdsManagerWrapper::Write("Inter Show Called");
    if (!isAdAvailable()) return;
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->AdShown = true;
    AdView->Show();
}

void Interstitial::Update() {
    if (!signals_) return;
    auto signals = signals_;  // a reload below replaces signals_
    if (signals->TakeLoaded()) AdsManagerWrapper::Write("Inter Loaded with ID Number" + std::to_string(AdCount));
    if (signals->TakeFailed()) {
        if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
            ++AdCount;
            LoadAd();
        } else {
            AdsManagerWrapper::Write("Inter Failed to Load");
            AdCount = 0;
            AdLoading = false;
        }
        return;
    }
    if (signals->TakeClosed()) {
        AdCount = 0;
        AdLoading = false;
        LoadAd();  // destroys the closed ad first
    }
}

void Interstitial::OnDestroy() {
    if (AdView) AdView->Destroy();
    AdView.reset();
}

}  // namespace hv
