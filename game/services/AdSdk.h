#pragma once
// What the ad kinds ask of an advertising SDK: initialise once, create and load an ad for a
// unit id, show it, and hear back whether it loaded, failed, closed or earned its reward.
// Every listener call may arrive on any thread, the way a phone SDK calls back, so the game
// side of a listener only sets flags and does its work in the next frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, AppOpen };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation { Portrait, Landscape };

// A banner size in canvas units; a width of 0 means the full width of the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize FullWidthAdaptive(int height) { return {0, height}; }
};

struct AdapterStatus {
    std::string name;
    int state = 0;  // 0 not ready, 1 initialised
};

struct AdLoadRequest {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdPosition position = AdPosition::Top;                        // banners
    AdSize size;                                                  // banners
    ScreenOrientation orientation = ScreenOrientation::Portrait;  // app-open ads
};

// Calls from the SDK about one ad. Any thread.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdLoaded() = 0;
    virtual void OnAdFailedToLoad(const std::string& reason) = 0;
    virtual void OnAdClosed() = 0;
    virtual void OnUserEarnedReward() = 0;
};

// One ad object of the SDK. Called from the game's main thread.
class SdkAd {
public:
    virtual ~SdkAd() = default;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad full screen (banners: in their place). Does nothing otherwise.
    virtual void Show() = 0;
    // Takes the ad off the screen and releases it; its listener hears nothing more.
    virtual void Destroy() = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    // `done` may run on any thread, once.
    virtual void Initialize(std::function<void(std::vector<AdapterStatus>)> done) = 0;
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    // Creates an ad and starts loading it; the answer comes through the listener.
    virtual std::shared_ptr<SdkAd> Load(const AdLoadRequest& request, std::shared_ptr<AdListener> listener) = 0;
    // The facade calls this at the start of its every frame with the game's unscaled time
    // in seconds. A phone SDK keeps its own time and ignores it; the local network answers
    // by it, so a replay of the same frames gets the same answers at the same frames.
    virtual void OnGameFrame(double /*gameSeconds*/) {}
};

}  // namespace hv
