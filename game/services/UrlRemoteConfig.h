#pragma once
// The remote-configuration service shipped: a small JSON object of numbers, e.g.
// {"AdDelay": 30, "FirstAdLvl": 5, "FreeThrowerCharge": 10}, downloaded from the URL in the
// settings (http, https or file) on a worker thread. No URL means the defaults only. A
// download's task asks the game to take its answer the settings' answerSeconds of game
// time after the request, so the frame it lands in does not depend on the network.
//
// The document is outside input: its size and the time it may take are bounded, redirects
// may not lead to local files, and a value that is not a number, is negative, not finite or
// absurdly large is ignored with a log line, so the default stays in force for that key. The
// last good document is kept in the save folder and reused while it is younger than the
// cache lifetime, so restarting the game does not download it again; it is written when the
// game activates the downloaded values.
//
// Lifecycle: one fetch at a time; destroying the service aborts a running download and
// waits for its thread.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/services/RemoteConfigService.h"
#include "game/services/ServiceSettings.h"

namespace hv {

class UrlRemoteConfig final : public RemoteConfigService {
public:
    static constexpr double kLargestValue = 1'000'000;
    static constexpr const char* kCacheFileName = "remote-values.json";

    // `cacheFolder` empty: nothing is kept between runs.
    UrlRemoteConfig(RemoteValuesSettings settings, std::filesystem::path cacheFolder);
    ~UrlRemoteConfig() override;
    UrlRemoteConfig(const UrlRemoteConfig&) = delete;
    UrlRemoteConfig& operator=(const UrlRemoteConfig&) = delete;

    void SetDefaults(const std::map<std::string, double>& defaults) override;
    std::shared_ptr<FetchTask> FetchAsync(double cacheSeconds, std::int64_t nowUtcMillis) override;
    bool Activate() override;
    ConfigValue GetValue(const std::string& key) const override;
    ConfigInfo Info() const override;

    // The values of a document that pass the checks. False (with `error`) when the
    // document is not a JSON object at all. The values left out are logged, or added to
    // `notes` when it is given.
    static bool ParseDocument(const std::string& text, std::map<std::string, double>& values, std::string* error,
                              std::vector<std::string>* notes = nullptr);

private:
    // The values of a parsed object that pass the checks; the rest are logged and left out.
    static bool TakeValues(const nlohmann::json& doc, std::map<std::string, double>& values,
                           std::vector<std::string>* notes);
    // Fetches the document at the settings' URL into `body`; the problem, or nothing.
    static std::string Transfer(const RemoteValuesSettings& settings, const std::atomic<bool>& abort,
                                std::string& body);
    void Download(std::shared_ptr<FetchTask> task, std::int64_t requestedAt);
    void Finish(const std::shared_ptr<FetchTask>& task, bool ok, std::map<std::string, double> values,
                std::int64_t fetchedAt, bool downloaded);
    void LoadCache();
    void SaveCache(const std::map<std::string, double>& values, std::int64_t fetchedAt) const;

    RemoteValuesSettings settings_;
    std::filesystem::path cacheFolder_;

    mutable std::mutex mutex_;
    std::map<std::string, double> defaults_;
    std::map<std::string, double> active_;
    std::map<std::string, double> fetched_;
    bool fetchedWaiting_ = false;
    bool fetchedDownloaded_ = false;  // fresh from the URL, not the kept copy
    std::int64_t fetchedAt_ = 0;
    ConfigInfo info_;
    std::map<std::string, double> cached_;
    std::int64_t cachedAt_ = -1;

    std::atomic<bool> running_{false};
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace hv
