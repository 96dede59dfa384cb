#pragma once
// The single facade the game calls for advertisements. It initialises the ad SDK once,
// then starts the first loads of the kinds it holds (one component per ad kind) and passes
// show requests on to them. A rewarded video pays through the callback the caller gives;
// the facade does nothing else with rewards.
//
// Lifecycle: the first facade created keeps living across scene loads and sets Instance; a
// second one destroys itself. Until the start-up routine after initialisation has run,
// every show request does nothing (and pays nothing). Destroying the facade clears Instance.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/services/AdSdk.h"
#include "game/services/AppOpen.h"
#include "game/services/BannerAd.h"
#include "game/services/Interstitial.h"
#include "game/services/Rewarded.h"
#include "game/services/RewardedInterPanel.h"
#include "game/services/RewardedInterstitial.h"

namespace hv {

class AdsManagerWrapper : public ComponentOf<AdsManagerWrapper> {
public:
    static AdsManagerWrapper* Instance;

    // Designer-set.
    Ref<Interstitial> _inter;
    Ref<Interstitial> _cp;
    Ref<Rewarded> _rewarded;
    Ref<RewardedInterstitial> _rewardInter;
    Ref<BannerAd> _banner;
    Ref<BannerAd> _rectBanner;
    Ref<AppOpen> _appOpen;
    Ref<RewardedInterPanel> RewardPanel;
    std::vector<std::string> testDeviceIds;
    Ref<Text> _log;
    // The SDK the kinds talk to; when none is set, the local ad network configured by the
    // settings file in the save folder.
    std::shared_ptr<AdSdk> sdk;

    // Run time.
    bool InitSucceded = false;
    bool AdShown = false;
    bool TopBannerCalled = false;
    AdSize adaptiveSize;

    void initialize(bool agree);
    void ShowInterstitial();
    void ShowCpinterstitial();
    bool IsInterstitialAvailable();
    void ShowRewardedVideo(std::function<void()> _Reward);
    bool IsRewardedVideoAvailable();
    void ShowRewardedInterStitial(std::function<void()> _Reward);
    void ShowRewardedInterStitialHandler(std::function<void()> Reward, const std::string& msg, bool NoThanksAd);
    void ShowBanner(AdPosition adPosition, AdSize _adSize);
    void HideBanner();
    void ShowRectBanner(AdPosition adPosition, AdSize _adsize);
    void HideRectBanner();
    void ShowAppOpen();
    void Log(const std::string& text);

    // What the kinds log: through the facade when there is one, else straight to the log
    // with the same prefix.
    static void Write(const std::string& text);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct InitAnswer {
        std::mutex mutex;
        std::vector<AdapterStatus> adapters;
        std::atomic<bool> done{false};
    };
    Routine StartUp();
    void HandSdkToKinds();

    std::shared_ptr<InitAnswer> init_;
    bool initHandled_ = false;
};

}  // namespace hv
