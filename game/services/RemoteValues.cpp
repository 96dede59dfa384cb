#include "game/services/RemoteValues.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/KeptService.h"
#include "game/services/ServiceSettings.h"
#include "game/services/UrlRemoteConfig.h"

namespace hv {

RemoteValues* RemoteValues::_instance = nullptr;
bool RemoteValues::is_initialized = false;
std::int64_t RemoteValues::Time1ForAds = 0;

namespace {
std::int64_t NowUtc() {
    Engine* e = Engine::Current();
    return e ? e->clock().UtcMillis() : 0;
}

double GameSeconds() {
    Engine* e = Engine::Current();
    return e ? e->time().unscaledTime : 0;
}
}  // namespace

RemoteValues* RemoteValues::Instance() {
    if (_instance) return _instance;
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    GameObject* holder = e->scene().CreateObject("RemoteValues");
    auto* created = holder->AddComponent<RemoteValues>();
    // While a scene is being built Awake comes later; the holder is the instance already.
    if (!_instance) _instance = created;
    e->scene().DontDestroyOnLoad(holder);
    return _instance;
}

void RemoteValues::Awake() {
    if (_instance && _instance != this) {
        RemoveSecondCopy(*this);
        return;
    }
    _instance = this;
    scene()->DontDestroyOnLoad(gameObject());
}

void RemoteValues::OnDestroy() {
    // A removed copy must leave the static state alone, since the kept holder still uses it.
    if (_instance != this) return;
    _instance = nullptr;
    is_initialized = false;
    Time1ForAds = 0;
}

void RemoteValues::log(const std::string& text) { Log::Write("RemoteConfig::" + text); }

void RemoteValues::setTime1ForAds() { Time1ForAds = NowUtc(); }

void RemoteValues::iniliaze() {
    if (is_initialized) return;
    if (!service) {
        Engine* e = Engine::Current();
        std::filesystem::path folder = e ? e->prefs().folder() : std::filesystem::path{};
        service = std::make_shared<UrlRemoteConfig>(ServiceSettings::ForCurrentGame().remoteValues, folder);
    }
    defaults = {{"AdDelay", AdDelay}, {"FirstAdLvl", FirstAdLvl}, {"FreeThrowerCharge", FreeThrowerChargeValue}};
    service->SetDefaults(defaults);
    setTime1ForAds();
    FetchDataAsync();
    is_initialized = true;
}

void RemoteValues::FetchDataAsync() {
    log("Fetching data...");
    // Values younger than 60 seconds spare a new fetch.
    fetch_ = service->FetchAsync(60, NowUtc());
    fetchStartedAt_ = GameSeconds();
}

void RemoteValues::Update() {
    if (!fetch_) return;
    if (fetch_->answerAfterSeconds >= 0) {
        // The answer is taken at the first frame past its time, not when the worker is done.
        if (GameSeconds() < fetchStartedAt_ + fetch_->answerAfterSeconds) return;
        // On a made-up clock (the driver, tests) the frame waits for a late worker, so a
        // replay takes the answer at the same frame; on the real clock a slow server must
        // not hold up play, and the answer comes in a later frame.
        Engine* e = Engine::Current();
        bool realClock = e && dynamic_cast<SystemClock*>(&e->clock()) != nullptr;
        if (!fetch_->IsCompleted() && !realClock) fetch_->Wait();
    }
    if (!fetch_->IsCompleted()) return;
    // fetch_ is emptied before the answer is handled, so it is handled once, and a fetch started
    // during the handling would not be overwritten.
    auto task = std::move(fetch_);
    fetch_.reset();
    // notes is a plain vector without a lock, so it is read only after the state has left Running.
    for (const std::string& line : task->notes) Log::Write(line);
    FetchComplete(*task);
}

// The task's state only picks the first log line; what happens next follows from the service's
// Info().
void RemoteValues::FetchComplete(const FetchTask& task) {
    // Cancelled and faulted are tested first because IsCompleted is true for them too.
    if (task.IsCanceled()) {
        log("Fetch canceled.");
    } else if (task.IsFaulted()) {
        log("Fetch encountered an error.");
    } else if (task.IsCompleted()) {
        log("Fetch completed successfully!");
    }
    ConfigInfo info = service->Info();
    int offset = Engine::Current() ? Engine::Current()->clock().OffsetSeconds() : 0;
    char when[32];
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            // From here on GetValue can answer with fetched values instead of the defaults.
            service->Activate();
            FormatIsoDateTime(info.fetchTimeUtcMillis, offset, when);
            log(std::string("Remote data loaded and ready (last fetch time ") + when + ").");
            break;
        case LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Throttled:
                    FormatIsoDateTime(info.throttledEndTimeUtcMillis, offset, when);
                    log(std::string("Fetch throttled until ") + when);
                    break;
                case FetchFailureReason::Error:
                    log("Fetch failed for unknown reason");
                    break;
                case FetchFailureReason::Invalid:
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            log("Latest Fetch call still pending.");
            break;
    }
}

ConfigValue RemoteValues::getRemoteValue(const std::string& key) {
    // Without a service the result is an empty string and 0.
    ConfigValue v = service ? service->GetValue(key) : ConfigValue{};
    log("Getting Remote Value for Key: " + key + " Value:" + v.StringValue);
    return v;
}

int RemoteValues::GetFreeFillThrowerValue() {
    // The service only keeps values it checked (finite, not negative, bounded), so the
    // truncation below is always in range.
    if (is_initialized) return static_cast<int>(getRemoteValue("FreeThrowerCharge").DoubleValue);
    return FreeThrowerChargeValue;
}

int RemoteValues::AdsStartShowing() {
    // The fraction is cut off: 8.9 gives 8.
    if (is_initialized) return static_cast<int>(getRemoteValue("FirstAdLvl").DoubleValue);
    return FirstAdLvl;
}

// Answers whether the delay has passed, and a true answer also restarts it, so ask only when an ad
// is to be shown. The comparison is strict: with a delay of 5, 5,000 ms gives false and 5,001 ms
// gives true.
bool RemoteValues::isDealayCompleteForAds() {
    if (!is_initialized || !_instance) return false;
    std::int64_t now = NowUtc();
    double seconds = static_cast<double>(now - Time1ForAds) / 1000.0;
    if (seconds > _instance->getRemoteValue("AdDelay").DoubleValue) {
        Time1ForAds = now;
        return true;
    }
    return false;
}

}  // namespace hv
