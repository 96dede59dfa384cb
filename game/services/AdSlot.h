#pragma once
// What every ad kind (interstitial, rewarded video, rewarded interstitial, banner, app-open)
// does the same way: load an ad for a unit id, walk the unit ids in order when loads fail,
// and load again when the ad closes. The SDK's answers arrive as flags (AdSignals) and are
// acted on in the kind's next frame, on the main thread.
//
// One rule for loading, for all kinds: a new round of loads starts at the first unit id
// (when the ad closes, when an idle kind is asked for an ad, when a banner or an app-open
// ad is shown); only a failed load moves on to the next id, and after the last one the
// kind is idle, with no retry, until something asks again. An ad being loaded is held
// apart from AdView, which is set only once the ad has loaded.
//
// Lifecycle: a component like any other; destroying it destroys its ads. A copy gets the
// designer-set fields only: an ad object belongs to one slot.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/AdSdk.h"
#include "game/services/AdSignals.h"

namespace hv {

class AdSlot : public Component {
public:
    // Designer-set.
    std::vector<std::string> AdUnitID;
    bool Consent = true;         // some kinds read the stored "userConsent" when they load
    bool Active = true;          // loaded by the facade after initialisation
    std::shared_ptr<AdSdk> sdk;  // handed over by the facade when unset

    // Run time.
    std::shared_ptr<SdkAd> AdView;  // the loaded ad; none while nothing is loaded
    int AdCount = 0;                // index of the unit id being tried
    bool AdLoading = false;

    // Starts a new round of loads from the first unit id, letting go of (or, for some
    // kinds, destroying) the ads it holds.
    void LoadAd();

    void Update() override;
    void OnDestroy() override;

protected:
    // What sets one kind apart: its format, its log texts (null: not logged) and two choices.
    struct Kind {
        AdFormat format;
        const char* loadingText;
        const char* loadedText;
        const char* failedText;
        bool readsConsent;
        // An interstitial or banner that is replaced is destroyed: it must leave the
        // screen. The others are only let go: a rewarded ad may still report its reward
        // late, and an app-open ad closes by itself.
        bool destroysReplacedAd;
    };
    AdSlot(Kind kind, std::string firstUnitId);
    AdSlot(const AdSlot& o);

    // Loaded; when not and no load is running, starts a new round (and still says false).
    bool AvailableOrLoad();
    // Forgets both ads (destroying them when asked) and stops listening to them.
    void DropAds(bool destroy);
    // Runs a rewarded kind's callback once for an earned reward, never while the app is in
    // the background: the flag waits for the player's return.
    static void PayEarnedReward(std::atomic<bool>& earned, std::function<void()>& handle);

    virtual void CompleteRequest(AdLoadRequest&) const {}
    virtual void OnAdLoaded() {}
    virtual bool ReloadsWhenClosed() const { return true; }
    // The reward flag every ad of a rewarded kind reports to; none for other kinds.
    virtual std::shared_ptr<std::atomic<bool>> RewardFlag() const { return nullptr; }

private:
    // Loads the ad for the unit id at AdCount.
    void LoadCurrent();
    void Write(const char* text, bool withCount) const;

    Kind kind_;
    std::shared_ptr<SdkAd> pending_;  // the ad being loaded
    std::shared_ptr<AdSignals> signals_;
};

}  // namespace hv
