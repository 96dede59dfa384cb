#pragma once
// The full-screen test advertisement of the local ad network, built from ordinary scene
// objects over everything else: a backdrop that swallows taps, a title, a countdown and a
// close button. An interstitial shows its close button once the countdown is over; a
// rewarded video can be skipped at any time but earns its reward only when watched to the
// end. It follows the main camera, so it covers the screen wherever the map has scrolled.
//
// Lifecycle: Open() creates it at the top of the current scene (kept across scene loads);
// it reports how it ended exactly once, also when it is destroyed from outside, and then
// destroys itself.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdSdk.h"

namespace hv {

class Scene;

class TestAdScreen : public ComponentOf<TestAdScreen> {
public:
    static constexpr const char* kObjectName = "TestAdvertisement";

    // `onFinish(watchedToEnd)` runs on the main thread when the player closes the ad.
    static TestAdScreen* Open(Scene& scene, AdFormat format, double seconds, std::function<void(bool)> onFinish);

    AdFormat format = AdFormat::Interstitial;
    double secondsLeft = 5;
    bool watchedToEnd = false;
    Ref<Text> countdown;
    Ref<Button> close;
    Ref<Text> closeLabel;
    std::function<void(bool)> onFinish;

    bool rewardedFormat() const { return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial; }
    void Close();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Finish();
};

}  // namespace hv
