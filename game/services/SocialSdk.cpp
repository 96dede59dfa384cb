/*
 * Holds Init's callback until CompleteInit runs it, at once or later; events go to the file only
 * after a successful start.
 */
#include "game/services/SocialSdk.h"

namespace hv {

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    pending_ = std::move(onInitComplete);
    if (answersAtOnce_) CompleteInit(true);
}

void SocialSdk::CompleteInit(bool succeeded) {
    // Set before the callback, so events logged from inside it are accepted. The callback runs
    // after a failure too.
    initialized_ = succeeded;
    if (auto done = std::move(pending_)) done();
    pending_ = nullptr;
}

void SocialSdk::ActivateApp() {
    ++activations;
    if (file_) file_->Append("social", "activate_app", nlohmann::ordered_json::object());
}

void SocialSdk::LogAppEvent(const std::string& name) {
    if (!initialized_) return;  // like the real SDK: nothing is logged before it is up
    if (file_) file_->Append("social", name, nlohmann::ordered_json::object());
}

}  // namespace hv
