#pragma once
// The one analytics facade: callers name an event and it goes to the four services at once,
// each in its fixed form (the social SDK's app-event log only while that SDK is initialised;
// the app-analytics service through its forwarder). It also brings up the social SDK and
// the progress-analytics service.
//
// Lifecycle: the first facade keeps living across scene loads and sets `instance`; a second
// destroys itself. Callers check `instance` before calling. Destroying it clears `instance`.
#include <atomic>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/AnalyticsServices.h"
#include "game/services/JsonLinesAnalytics.h"
#include "game/services/SocialSdk.h"

namespace hv {

class CustomAnaltyics : public ComponentOf<CustomAnaltyics> {
public:
    static CustomAnaltyics* instance;

    // The services; the shipped file-writing ones when unset.
    std::shared_ptr<SocialSdk> social;
    std::shared_ptr<ProgressAnalyticsService> progressAnalytics;
    std::shared_ptr<AttributionService> attribution;

    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, int eventValue);
    void GameStartAnaltyics(int level);
    void LevelCompleteAnaltyics(int level);
    void RegisterAppForNetworkAttribution() {}

    // The shipped provider for one service, writing analytics-<service>.jsonl in the save
    // folder with the cap and rotation from the settings (nowhere without a save folder).
    static std::shared_ptr<JsonLinesAnalytics> MakeFileService(const std::string& service);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ToAppAnalytics(const std::string& name);
    void OnSocialInit();

    std::shared_ptr<std::atomic<bool>> socialAnswered_;
};

}  // namespace hv
