/*
 * Starts the app-analytics service and passes events to it: Start asks for the dependencies, the
 * callback fills a shared Answer, and Update takes it on the main thread and sets ready, which
 * LogEvent tests.
 */
#include "game/services/AppAnalyticsForwarder.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/CustomAnaltyics.h"
#include "game/services/KeptService.h"

namespace hv {

AppAnalyticsForwarder* AppAnalyticsForwarder::Instance = nullptr;

void AppAnalyticsForwarder::Awake() {
    if (Instance && Instance != this) {
        RemoveSecondCopy(*this);
        return;
    }
    Instance = this;
    scene()->DontDestroyOnLoad(gameObject());
    if (!service) service = CustomAnaltyics::MakeFileService("app");
}

void AppAnalyticsForwarder::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AppAnalyticsForwarder::Start() {
    if (!service) return;
    // Shared with the callback, which may outlive this component.
    auto answer = std::make_shared<Answer>();
    answer_ = answer;
    service->CheckDependencies([answer](bool available, std::string status) {
        {
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->available = available;
            answer->status = std::move(status);
        }
        answer->done.store(true);
    });
}

void AppAnalyticsForwarder::Update() {
    if (!answer_ || !answer_->done.load()) return;
    // Moving the answer out makes the handling below run once. This reference is declared before
    // the lock, so the mutex is unlocked before it can be freed.
    auto answer = std::move(answer_);
    answer_.reset();
    std::lock_guard<std::mutex> lock(answer->mutex);
    if (answer->available) {
        service->SetCollectionEnabled(true);
        ready = true;
    } else {
        Log::Write("Could not resolve all app analytics dependencies: " + answer->status);
    }
}

void AppAnalyticsForwarder::LogEvent(const std::string& name) {
    // Written to the log even when the service does not get the event.
    Log::Write("<color=red>" + name + "</color>");
    if (!ready || !service) return;
    service->LogEvent(name);
}

}  // namespace hv
