/*
 * Plays the service's side of a fetch. FetchAsync hands out a task, Succeed or Fail ends it, and
 * values pass from `fetched` to `active` only through Activate, so GetValue shows nothing new
 * before that.
 */
#include "game/services/ScriptedRemoteConfig.h"

#include <charconv>
#include <cmath>

namespace hv {

std::shared_ptr<FetchTask> ScriptedRemoteConfig::FetchAsync(double cacheSeconds, std::int64_t nowUtcMillis) {
    ++fetches;
    lastCacheSeconds = cacheSeconds;
    lastFetchAt = nowUtcMillis;
    info.lastFetchStatus = LastFetchStatus::Pending;
    running = std::make_shared<FetchTask>();
    return running;
}

void ScriptedRemoteConfig::Succeed(std::map<std::string, double> values) {
    fetched = std::move(values);
    info.lastFetchStatus = LastFetchStatus::Success;
    // The time of the request, not of the answer; Fail leaves it as it was.
    info.fetchTimeUtcMillis = lastFetchAt;
    // The status is set before the task ends, so code reacting to the end already sees it.
    if (running) running->Finish(FetchTask::State::Completed);
}

void ScriptedRemoteConfig::Fail(FetchFailureReason reason) {
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = reason;
    if (running) running->Finish(FetchTask::State::Faulted);
}

bool ScriptedRemoteConfig::Activate() {
    active = fetched;
    return true;
}

ConfigValue ScriptedRemoteConfig::GetValue(const std::string& key) const {
    ConfigValue v;
    if (auto it = active.find(key); it != active.end()) {
        v.DoubleValue = it->second;
        v.fromDefault = false;
    } else if (auto d = defaults.find(key); d != defaults.end()) {
        v.DoubleValue = d->second;
    } else {
        return v;
    }
    // Whole values print without a fraction, 5.0 as "5"; others get the shortest text that reads
    // back equal, 0.25 as "0.25". The limit keeps the cast within long long.
    if (std::floor(v.DoubleValue) == v.DoubleValue && std::fabs(v.DoubleValue) < 1e15) {
        v.StringValue = std::to_string(static_cast<long long>(v.DoubleValue));
        return v;
    }
    char buf[64];
    v.StringValue.assign(buf, std::to_chars(buf, buf + sizeof buf, v.DoubleValue).ptr);
    return v;
}

}  // namespace hv
