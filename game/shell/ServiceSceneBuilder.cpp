#include "game/shell/ServiceSceneBuilder.h"

#include "engine/scene/Scene.h"
#include "game/content/GameContent.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/AppAnalyticsForwarder.h"
#include "game/services/CustomAnaltyics.h"
#include "game/services/LocalNotificationService.h"
#include "game/services/NotificationManager.h"
#include "game/services/RemoteValues.h"
#include "game/services/UnityNotificationManager.h"
#include "game/shell/SceneParts.h"

namespace hv {

void BuildServices(Scene& scene, GameObject* services, GameObject* canvas, const GameContent& content) {
    auto* remote = services->AddComponent<RemoteValues>();
    remote->AdDelay = content.remoteDefaults.AdDelay;
    remote->FirstAdLvl = content.remoteDefaults.FirstAdLvl;
    remote->FreeThrowerChargeValue = content.remoteDefaults.FreeThrowerChargeValue;
    services->AddComponent<CustomAnaltyics>();
    services->AddComponent<AppAnalyticsForwarder>();

    // The ads facade keeps its own object across scene loads; each kind on a child of it.
    GameObject* adsObject = scene.CreateObject("Ads");
    auto* ads = adsObject->AddComponent<AdsManagerWrapper>();
    ads->_inter = scene.CreateObject("Interstitial", adsObject)->AddComponent<Interstitial>();
    ads->_cp = scene.CreateObject("SecondInterstitial", adsObject)->AddComponent<Interstitial>();
    ads->_rewarded = scene.CreateObject("Rewarded", adsObject)->AddComponent<Rewarded>();
    ads->_rewardInter = scene.CreateObject("RewardedInterstitial", adsObject)->AddComponent<RewardedInterstitial>();
    ads->_banner = scene.CreateObject("Banner", adsObject)->AddComponent<BannerAd>();
    ads->_rectBanner = scene.CreateObject("RectBanner", adsObject)->AddComponent<BannerAd>();
    ads->_appOpen = scene.CreateObject("AppOpen", adsObject)->AddComponent<AppOpen>();

    // The countdown before a rewarded interstitial: hidden until an offer opens it.
    ads->RewardPanel = BuildLayout(scene, content, "ad_panels", canvas).Get<RewardedInterPanel>("RewardedInterPanel");

    // Notifications: the device calls clear everything at start, then the manager schedules.
    GameObject* notes = scene.CreateObject("Notifications");
    notes->AddComponent<UnityNotificationManager>();
    auto* service = notes->AddComponent<LocalNotificationService>();
    notes->AddComponent<NotificationManager>()->manager = service;
}

}  // namespace hv
