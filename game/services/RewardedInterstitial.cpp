#include "game/services/RewardedInterstitial.h"

#include "engine/core/Engine.h"
#include "game/services/AdsManagerWrapper.h"

namespace hv {

RewardedInterstitial::RewardedInterstitial(const RewardedInterstitial& o)
    : ComponentOf<RewardedInterstitial>(o), AdUnitID(o.AdUnitID), Consent(o.Consent), Active(o.Active), sdk(o.sdk) {}

void RewardedInterstitial::LoadAd() {
    AdView.reset();
    pending_.reset();
    signals_.reset();
    if (!sdk && AdsManagerWrapper::Instance) sdk = AdsManagerWrapper::Instance->sdk;
    if (AdUnitID.empty() || !sdk) {
        AdsManagerWrapper::Write("RewardInterStitial Failed to Load");
        AdCount = 0;
        AdLoading = false;
        return;
    }
    if (AdCount < 0 || AdCount >= static_cast<int>(AdUnitID.size())) AdCount = 0;
    AdLoading = true;
    AdsManagerWrapper::Write("RewardInterStitial Loading ID Number" + std::to_string(AdCount));
    signals_ = std::make_shared<AdSignals>(isRewarded);
    AdLoadRequest request;
    request.format = AdFormat::RewardedInterstitial;
    request.unitId = AdUnitID[AdCount];
    pending_ = sdk->Load(request, signals_);
}

void RewardedInterstitial::ShowAd(std::function<void()> reward) {
    if (AdView && AdView->IsLoaded()) {
        if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->AdShown = true;
        isRewarded->store(false);
        RewardHandle = std::move(reward);
        AdsManagerWrapper::Write("RewardInterStitial Showed");
        AdLoading = false;
        AdView->Show();
    } else if (!AdLoading) {
        LoadAd();
    }
}

void RewardedInterstitial::Update() {
    Engine* engine = Engine::Current();
    if (!(engine && engine->paused()) && isRewarded->exchange(false)) {
        auto handle = std::move(RewardHandle);
        RewardHandle = nullptr;
        if (handle) handle();
    }
    if (!signals_) return;
    auto signals = signals_;
    if (signals->TakeLoaded()) AdView = pending_;
    if (signals->TakeFailed()) {
        pending_.reset();
        if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
            ++AdCount;
            LoadAd();
        } else {
            AdsManagerWrapper::Write("RewardInterStitial Failed to Load");
            AdCount = 0;
            AdLoading = false;
        }
        return;
    }
    if (signals->TakeClosed()) {
        AdCount = 0;
        AdLoading = false;
        LoadAd();
    }
}

void RewardedInterstitial::OnDestroy() {
    if (pending_) pending_->Destroy();
    AdView.reset();
    pending_.reset();
}

}  // namespace hv
