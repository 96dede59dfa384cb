#include "game/services/AdsManagerWrapper.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/KeptService.h"
#include "game/services/LocalAdNetwork.h"
#include "game/services/ServiceSettings.h"

namespace hv {

AdsManagerWrapper* AdsManagerWrapper::Instance = nullptr;

void AdsManagerWrapper::Awake() {
    if (Instance && Instance != this) {
        // The kept facade's countdown panel belonged to the scene it came with; this
        // scene's panel takes its place.
        if (!Instance->RewardPanel && RewardPanel) Instance->RewardPanel = RewardPanel;
        RemoveSecondCopy(*this, /*ownsChildren=*/true);
        return;
    }
    Instance = this;
    scene()->DontDestroyOnLoad(gameObject());
    // A full-width anchored adaptive banner for landscape: the long side of the screen
    // across, and the height the usual adaptive rule gives for it (15% of the short side,
    // between 50 and 90).
    if (Engine* e = Engine::Current()) {
        int shortSide = std::min(e->screenWidth(), e->screenHeight());
        adaptiveSize = AdSize::FullWidthAdaptive(std::clamp(shortSide * 15 / 100, 50, 90));
    }
    if (!sdk) {
        sdk = std::make_shared<LocalAdNetwork>(ServiceSettings::ForCurrentGame().ads);
    }
    HandSdkToKinds();
}

void AdsManagerWrapper::HandSdkToKinds() {
    // Generic because the slots have different types. A slot that already has an SDK keeps it.
    auto give = [this](auto& ref) {
        if (auto* kind = ref.get(); kind && !kind->sdk) kind->sdk = sdk;
    };
    give(_inter);
    give(_cp);
    give(_rewarded);
    give(_rewardInter);
    give(_banner);
    give(_rectBanner);
    give(_appOpen);
}

void AdsManagerWrapper::OnDestroy() {
    // A rejected second copy must leave the kept facade registered when it is destroyed.
    if (Instance == this) Instance = nullptr;
}

void AdsManagerWrapper::Log(const std::string& text) {
    hv::Log::Write("Tolvek" + text);
    if (auto* label = _log.get()) label->text = text;
}

void AdsManagerWrapper::Write(const std::string& text) {
    if (Instance) {
        Instance->Log(text);
    } else {
        hv::Log::Write("Tolvek" + text);
    }
}

void AdsManagerWrapper::initialize(bool) {
    Log("Init Called");
    if (!sdk) return;
    // Repeated here for slots or an SDK assigned after Awake.
    HandSdkToKinds();
    if (!testDeviceIds.empty()) sdk->SetTestDeviceIds(testDeviceIds);
    // The SDK answers on its own thread: the answer is parked here and handled in Update.
    auto answer = std::make_shared<InitAnswer>();
    // The callback holds its own reference, so it can still write after the facade is gone or
    // initialize has run again; in the second case Update looks at the newest answer only.
    init_ = answer;
    initHandled_ = false;
    sdk->Initialize([answer](std::vector<AdapterStatus> adapters) {
        {
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->adapters = std::move(adapters);
        }
        answer->done.store(true);
    });
}

void AdsManagerWrapper::Update() {
    // First, so the kinds (updated after the facade) see this frame's answers.
    if (sdk)
        if (Engine* e = Engine::Current()) sdk->OnGameFrame(e->time().unscaledTime);
    if (!init_ || initHandled_ || !init_->done.load()) return;
    // Set before StartUp begins, so one answer starts the routine once.
    initHandled_ = true;
    std::vector<AdapterStatus> adapters;
    {
        std::lock_guard<std::mutex> lock(init_->mutex);
        adapters = init_->adapters;
    }
    // An adapter that is not ready is only logged; start-up goes on regardless.
    for (const auto& a : adapters)
        hv::Log::Write("Adapter: " + a.name + (a.state == 1 ? " is initialized." : " not ready."));
    StartCoroutine(StartUp());
}

Routine AdsManagerWrapper::StartUp() {
    Log("Init Success");
    // The loads are spread out a little so the SDK is not asked for everything at once.
    if (auto* k = _inter.get(); k && k->Active) {
        k->LoadAd();
        co_await WaitSeconds(0.2);
    }
    if (auto* k = _rewarded.get(); k && k->Active) {
        k->LoadAd();
        co_await WaitSeconds(0.2);
    }
    if (auto* k = _rewardInter.get(); k && k->Active) {
        k->LoadAd();
        co_await WaitSeconds(0.2);
    }
    if (auto* k = _appOpen.get(); k && k->Active) k->LoadAd();
    // Reached after three waits of 0.2 seconds when the first three slots are active, without a
    // wait when none of them is. It does not depend on the loads succeeding.
    InitSucceded = true;
}

void AdsManagerWrapper::ShowInterstitial() {
    if (!InitSucceded) return;
    if (auto* k = _inter.get()) k->ShowAd();
}

void AdsManagerWrapper::ShowCpinterstitial() {
    if (!InitSucceded) return;
    if (auto* k = _cp.get()) k->ShowAd();
}

bool AdsManagerWrapper::IsInterstitialAvailable() {
    auto* k = _inter.get();
    return InitSucceded && k && k->isAdAvailable();
}

void AdsManagerWrapper::ShowRewardedVideo(std::function<void()> _Reward) {
    // When start-up has not finished or there is no slot, the callback is dropped uncalled.
    if (!InitSucceded) return;
    if (auto* k = _rewarded.get()) k->ShowAd(std::move(_Reward));
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    auto* k = _rewarded.get();
    return InitSucceded && k && k->IsAdAvailable();
}

void AdsManagerWrapper::ShowRewardedInterStitial(std::function<void()> _Reward) {
    if (!InitSucceded) return;
    if (auto* k = _rewardInter.get()) k->ShowAd(std::move(_Reward));
}

void AdsManagerWrapper::ShowRewardedInterStitialHandler(std::function<void()> Reward, const std::string& msg,
                                                        bool NoThanksAd) {
    if (!InitSucceded) return;
    auto* k = _rewardInter.get();
    if (!k) return;
    auto* panel = RewardPanel.get();
    if (k->IsAdAvailable() && panel) {
        // Filled before the panel is activated, so code that runs on enabling finds this request's
        // values.
        panel->Reward = std::move(Reward);
        if (auto* label = panel->RewardMsg.get()) label->text = msg;
        panel->NothankAd = NoThanksAd;
        panel->gameObject()->SetActive(true);
        return;
    }
    // Without an ad or a panel, Reward is dropped uncalled; a load is started for a later request
    // and, if asked for, an interstitial is requested instead.
    if (!k->AdLoading) k->LoadAd();
    if (NoThanksAd) ShowInterstitial();
}

void AdsManagerWrapper::ShowBanner(AdPosition adPosition, AdSize _adSize) {
    if (TopBannerCalled) return;
    auto* k = _banner.get();
    if (!k) return;
    // Set only once a slot is found, so a call without one does not use up the single pass.
    TopBannerCalled = true;
    k->ShowAd(adPosition, _adSize);
}

void AdsManagerWrapper::HideBanner() {
    if (!InitSucceded) return;
    if (auto* k = _banner.get()) k->Hide();
}

void AdsManagerWrapper::ShowRectBanner(AdPosition adPosition, AdSize _adsize) {
    if (!InitSucceded) return;
    if (auto* k = _rectBanner.get()) k->ShowAd(adPosition, _adsize);
}

void AdsManagerWrapper::HideRectBanner() {
    if (!InitSucceded) return;
    if (auto* k = _rectBanner.get()) k->Hide();
}

void AdsManagerWrapper::ShowAppOpen() {
    if (!InitSucceded) return;
    if (auto* k = _appOpen.get()) {
        k->ShowAd();
        // Records that the request was passed on, not that an ad appeared.
        AdShown = true;
    }
}

}  // namespace hv
