#include "game/services/CustomAnaltyics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/AppAnalyticsForwarder.h"
#include "game/services/KeptService.h"
#include "game/services/ServiceSettings.h"

namespace hv {

CustomAnaltyics* CustomAnaltyics::instance = nullptr;

namespace {
std::shared_ptr<EventLogFile> FileFor(const std::string& service) {
    Engine* e = Engine::Current();
    std::filesystem::path folder = e ? e->prefs().folder() : std::filesystem::path{};
    AnalyticsSettings s = ServiceSettings::ForCurrentGame().analytics;
    return std::make_shared<EventLogFile>(folder.empty() ? folder : folder / ("analytics-" + service + ".jsonl"),
                                          s.maxFileBytes, s.keepFiles);
}
}  // namespace

std::shared_ptr<JsonLinesAnalytics> CustomAnaltyics::MakeFileService(const std::string& service) {
    return std::make_shared<JsonLinesAnalytics>(service, FileFor(service));
}

void CustomAnaltyics::Awake() {
    if (instance && instance != this) {
        RemoveSecondCopy(*this);
        return;
    }
    instance = this;
    scene()->DontDestroyOnLoad(gameObject());
    // Each service is created only when unset, so one assigned before Awake is kept.
    if (!social) social = std::make_shared<SocialSdk>(FileFor("social"));
    if (!progressAnalytics) progressAnalytics = MakeFileService("game");
    if (!attribution) attribution = MakeFileService("attribution");

    // An SDK that is already up only needs activating; the flag, OnSocialInit and its delayed
    // registration are all skipped on this path.
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    // The SDK may answer from its own thread; the answer is handled in the next frame.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // The callback holds the flag and not `this`, so an answer that comes after this component is
    // gone writes only to memory the callback still shares.
    socialAnswered_ = answered;
    social->Init([answered] { answered->store(true); }, [](bool) {});
}

void CustomAnaltyics::Start() { progressAnalytics->Initialize(); }

void CustomAnaltyics::Update() {
    if (socialAnswered_ && socialAnswered_->load()) {
        // Dropping the flag first makes the answer count once; later frames find a null pointer.
        socialAnswered_.reset();
        OnSocialInit();
    }
}

void CustomAnaltyics::OnSocialInit() {
    if (social->IsInitialized()) {
        social->ActivateApp();
    } else {
        Log::Write("Failed to Initialize the Social SDK");
    }
    social->SetAdvertiserTrackingEnabled(true);
    social->SetAutoLogAppEventsEnabled(true);
    Invoke([this] { RegisterAppForNetworkAttribution(); }, 1.0);
}

void CustomAnaltyics::OnDestroy() {
    // A second copy being destroyed must leave the first copy's pointer alone.
    if (instance == this) instance = nullptr;
}

void CustomAnaltyics::ToAppAnalytics(const std::string& name) {
    if (AppAnalyticsForwarder::Instance) AppAnalyticsForwarder::Instance->LogEvent(name);
}

void CustomAnaltyics::CustomEvent(const std::string& eventName) {
    if (social->IsInitialized()) social->LogAppEvent(eventName);
    progressAnalytics->DesignEvent(eventName);
    attribution->SendEvent(eventName, {{"af_product_", eventName}});
    ToAppAnalytics(eventName);
}

void CustomAnaltyics::CustomEvent(const std::string& eventName, int eventValue) {
    // CustomEvent("coins", 5) logs "coins_5" to the social SDK and the app-analytics forwarder,
    // while progress analytics gets "coins" with the value 5 and attribution gets "coins" with the
    // parameter coins = "5".
    std::string withValue = eventName + "_" + std::to_string(eventValue);
    if (social->IsInitialized()) social->LogAppEvent(withValue);
    progressAnalytics->DesignEvent(eventName, static_cast<float>(eventValue));
    attribution->SendEvent(eventName, {{eventName, std::to_string(eventValue)}});
    ToAppAnalytics(withValue);
}

void CustomAnaltyics::GameStartAnaltyics(int level) {
    // Level 7 becomes "T_S_7", except for attribution, which gets a fixed event name and carries
    // the level as a parameter.
    std::string name = "T_S_" + std::to_string(level);
    if (social->IsInitialized()) social->LogAppEvent(name);
    progressAnalytics->ProgressionEvent(ProgressionStatus::Start, name);
    attribution->SendEvent("level_start", {{"af_level", std::to_string(level)}});
    ToAppAnalytics(name);
}

void CustomAnaltyics::LevelCompleteAnaltyics(int level) {
    std::string name = "L_" + std::to_string(level) + "_C";
    if (social->IsInitialized()) social->LogAppEvent(name);
    progressAnalytics->ProgressionEvent(ProgressionStatus::Complete, name);
    attribution->SendEvent("level_complete", {{"af_level", std::to_string(level)}});
    ToAppAnalytics(name);
}

}  // namespace hv
