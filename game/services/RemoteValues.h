#pragma once
// The three remotely tunable values: free thrower refills, the first main task that may
// show interstitials, and the least time between two interstitials. iniliaze() registers
// the built-in values as the service's defaults and starts the one fetch of the launch;
// until then the built-in values answer, and interstitials never show.
//
// Lifecycle: Instance() creates the holder (kept across scene loads) when there is none;
// a second holder destroys itself. The fetch's answer is handled on the main thread at the
// first frame past the time its task names (on a made-up clock that frame waits for the
// worker, so replays match; on the real clock play is never held up by it). Destroying the holder clears the instance
// and the initialised flag, so the next engine starts afresh.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/RemoteConfigService.h"

namespace hv {

class RemoteValues : public ComponentOf<RemoteValues> {
public:
    static RemoteValues* _instance;
    static bool is_initialized;
    static std::int64_t Time1ForAds;  // UTC milliseconds

    // The holder; created in the current scene when there is none.
    static RemoteValues* Instance();

    // Designer-set start values.
    int AdDelay = 5;
    int FirstAdLvl = 8;
    int FreeThrowerChargeValue = 15;
    // The service; when none is set, the one configured by the settings file.
    std::shared_ptr<RemoteConfigService> service;

    std::map<std::string, double> defaults;

    void iniliaze();
    int GetFreeFillThrowerValue();
    int AdsStartShowing();
    static bool isDealayCompleteForAds();

    void FetchDataAsync();
    void FetchComplete(const FetchTask& task);
    ConfigValue getRemoteValue(const std::string& key);
    static void setTime1ForAds();
    static void log(const std::string& text);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<FetchTask> fetch_;
    double fetchStartedAt_ = 0;  // game seconds
};

}  // namespace hv
