#pragma once
// A scripted remote-configuration service for tests: a fetch stays running until the test
// answers it with values or a failure.
#include <map>
#include <memory>
#include <string>

#include "game/services/RemoteConfigService.h"

namespace hv {

class ScriptedRemoteConfig final : public RemoteConfigService {
public:
    void SetDefaults(const std::map<std::string, double>& d) override { defaults = d; }
    std::shared_ptr<FetchTask> FetchAsync(double cacheSeconds, std::int64_t nowUtcMillis) override;
    bool Activate() override;
    ConfigValue GetValue(const std::string& key) const override;
    ConfigInfo Info() const override { return info; }

    // Answers the running fetch.
    void Succeed(std::map<std::string, double> values);
    void Fail(FetchFailureReason reason = FetchFailureReason::Error);

    std::map<std::string, double> defaults;
    std::map<std::string, double> active;
    std::map<std::string, double> fetched;
    ConfigInfo info;
    std::shared_ptr<FetchTask> running;
    int fetches = 0;
    double lastCacheSeconds = -1;
    std::int64_t lastFetchAt = 0;
};

}  // namespace hv
