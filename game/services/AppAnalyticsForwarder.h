#pragma once
// Passes named events on to the app-analytics service once that service has found its
// dependencies; then it turns collection on. Events given to it before that are dropped,
// not queued: the service would have nowhere to put them. The dependency answer may come
// from another thread and is taken in the next frame.
//
// Lifecycle: one forwarder kept across scene loads, reachable through Instance (cleared when
// it is destroyed); it asks for the dependencies when it starts.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/AnalyticsServices.h"

namespace hv {

class AppAnalyticsForwarder : public ComponentOf<AppAnalyticsForwarder> {
public:
    static AppAnalyticsForwarder* Instance;

    std::shared_ptr<AppAnalyticsService> service;  // the shipped file service when unset
    bool ready = false;

    void LogEvent(const std::string& name);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Answer {
        std::mutex mutex;
        bool available = false;
        std::string status;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Answer> answer_;
};

}  // namespace hv
