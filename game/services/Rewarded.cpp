#include "game/services/Rewarded.h"

#include "engine/core/Engine.h"
#include "game/services/AdsManagerWrapper.h"

namespace hv {

Rewarded::Rewarded(const Rewarded& o)
    : ComponentOf<Rewarded>(o), AdUnitID(o.AdUnitID), Consent(o.Consent), Active(o.Active), sdk(o.sdk) {}

void Rewarded::LoadAd() {
    if (Engine* e = Engine::Current()) Consent = e->prefs().GetInt("userConsent") != 0;
    // The previous ad is let go, not destroyed: a reward it reports late still counts.
    AdView.reset();
    signals_.reset();
    if (!sdk && AdsManagerWrapper::Instance) sdk = AdsManagerWrapper::Instance->sdk;
    if (AdUnitID.empty() || !sdk) {
        AdsManagerWrapper::Write("Rewarded Failed to Load");
        AdCount = 0;
        AdLoading = false;
        return;
    }
    if (AdCount < 0 || AdCount >= static_cast<int>(AdUnitID.size())) AdCount = 0;
    AdLoading = true;
    AdsManagerWrapper::Write("Rewarded Loading with ID Number" + std::to_string(AdCount));
    signals_ = std::make_shared<AdSignals>(isRewarded);
    AdLoadRequest request;
    request.format = AdFormat::Rewarded;
    request.unitId = AdUnitID[AdCount];
    AdView = sdk->Load(request, signals_);
}

bool Rewarded::IsAdAvailable() {
    if (AdView && AdView->IsLoaded()) return true;
    if (!AdLoading) LoadAd();
    return false;
}

void Rewarded::ShowAd(std::function<void()> reward) {
    isRewarded->store(false);
    AdsManagerWrapper::Write("Rewarded Show Called");
    if (!IsAdAvailable()) return;
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->AdShown = true;
    RewardHandle = std::move(reward);
    AdView->Show();
}

void Rewarded::Update() {
    // The reward first: an SDK may report the reward and the close in one breath, and the
    // close must not lose it. In the background the flag waits for the player's return.
    Engine* engine = Engine::Current();
    if (!(engine && engine->paused()) && isRewarded->exchange(false)) {
        // One show pays once, even if an SDK were to report the same reward twice.
        auto handle = std::move(RewardHandle);
        RewardHandle = nullptr;
        if (handle) handle();
    }
    if (!signals_) return;
    auto signals = signals_;
    if (signals->TakeLoaded()) AdsManagerWrapper::Write("Rewarded Loaded with ID Number" + std::to_string(AdCount));
    if (signals->TakeFailed()) {
        if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
            ++AdCount;
            LoadAd();
        } else {
            AdsManagerWrapper::Write("Rewarded Failed to Load");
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

void Rewarded::OnDestroy() {
    if (AdView) AdView->Destroy();
    AdView.reset();
}

}  // namespace hv
