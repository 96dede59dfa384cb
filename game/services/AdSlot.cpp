/*
 * Runs the load cycle the ad kinds share: LoadAd goes back to the first unit id, LoadCurrent asks
 * the SDK for one ad, and Update turns that ad's flags into the next step. A kind steers the cycle
 * through its Kind values and virtual hooks. AdLoading stays true after a successful load too;
 * Update clears it when the ad closes or the last id fails.
 */
#include "game/services/AdSlot.h"

#include "engine/core/Engine.h"
#include "game/services/AdsManagerWrapper.h"

namespace hv {

AdSlot::AdSlot(Kind kind, std::string firstUnitId) : AdUnitID{std::move(firstUnitId)}, kind_(kind) {}

AdSlot::AdSlot(const AdSlot& o)
    : Component(o), AdUnitID(o.AdUnitID), Consent(o.Consent), Active(o.Active), sdk(o.sdk), kind_(o.kind_) {}

void AdSlot::Write(const char* text, bool withCount) const {
    if (!text) return;
    AdsManagerWrapper::Write(withCount ? text + std::to_string(AdCount) : std::string(text));
}

void AdSlot::DropAds(bool destroy) {
    if (destroy) {
        if (AdView) AdView->Destroy();
        if (pending_) pending_->Destroy();
    }
    AdView.reset();
    pending_.reset();
    signals_.reset();
}

void AdSlot::LoadAd() {
    AdCount = 0;
    LoadCurrent();
}

void AdSlot::LoadCurrent() {
    if (kind_.readsConsent)
        if (Engine* e = Engine::Current()) Consent = e->prefs().GetInt("userConsent") != 0;
    DropAds(kind_.destroysReplacedAd);
    if (!sdk && AdsManagerWrapper::Instance) sdk = AdsManagerWrapper::Instance->sdk;
    // No unit ids or no SDK is a configuration gap, not a reason to index past the list.
    if (AdUnitID.empty() || !sdk) {
        Write(kind_.failedText, false);
        AdCount = 0;
        AdLoading = false;
        return;
    }
    if (AdCount < 0 || AdCount >= static_cast<int>(AdUnitID.size())) AdCount = 0;
    AdLoading = true;
    Write(kind_.loadingText, true);
    // A new listener for each request keeps a late answer about a dropped ad from being taken for
    // this one's.
    signals_ = std::make_shared<AdSignals>(RewardFlag());
    AdLoadRequest request;
    request.format = kind_.format;
    request.unitId = AdUnitID[AdCount];
    CompleteRequest(request);
    pending_ = sdk->Load(request, signals_);
}

bool AdSlot::AvailableOrLoad() {
    if (AdView && AdView->IsLoaded()) return true;
    if (!AdLoading) LoadAd();
    return false;
}

void AdSlot::PayEarnedReward(std::atomic<bool>& earned, std::function<void()>& handle) {
    Engine* engine = Engine::Current();
    // The pause test comes first, so a paused app leaves the flag raised for a later call.
    if ((engine && engine->paused()) || !earned.exchange(false)) return;
    // One show pays once, even if an SDK were to report the same reward twice.
    auto pay = std::move(handle);
    // Emptied before the call, so a callback that sets a new handle keeps it.
    handle = nullptr;
    if (pay) pay();
}

void AdSlot::Update() {
    if (!signals_) return;
    auto signals = signals_;  // a reload below replaces signals_
    if (signals->TakeLoaded() && pending_) {
        Write(kind_.loadedText, true);
        AdView = std::move(pending_);
        OnAdLoaded();
    }
    if (signals->TakeFailed()) {
        // With two ids, a failure at index 0 gives 0 < 1 and tries index 1; there 1 < 1 is false
        // and the round ends. The cast comes before the subtraction, so an empty list gives -1,
        // not a huge unsigned value.
        if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
            ++AdCount;
            LoadCurrent();
        } else {
            Write(kind_.failedText, false);
            AdCount = 0;
            AdLoading = false;
        }
        return;
    }
    if (signals->TakeClosed()) {
        AdCount = 0;
        AdLoading = false;
        if (ReloadsWhenClosed()) LoadAd();
    }
}

void AdSlot::OnDestroy() { DropAds(true); }

}  // namespace hv
