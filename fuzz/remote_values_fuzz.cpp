// The remote values document as a server (or anyone between it and us) may send it, and
// the copy of the last good one kept in the save folder. Only finite numbers from 0 to
// the largest allowed value may come out of a document, and those must survive being
// written as a document again; a damaged cache may cost a download, nothing more.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "fuzz/FixtureContent.h"
#include "game/services/UrlRemoteConfig.h"

namespace {

using Values = std::map<std::string, double>;

void CheckDocument(const std::string& text) {
    Values values;
    std::string error;
    if (!hv::UrlRemoteConfig::ParseDocument(text, values, &error)) {
        if (error.empty() || !values.empty()) std::abort();
        return;
    }
    for (const auto& [key, v] : values)
        if (!std::isfinite(v) || v < 0 || v > hv::UrlRemoteConfig::kLargestValue) std::abort();
    nlohmann::json again = nlohmann::json::object();
    for (const auto& [key, v] : values) again[key] = v;
    Values back;
    if (!hv::UrlRemoteConfig::ParseDocument(again.dump(), back, nullptr) || back != values) std::abort();
}

// The cache is read when the service is made; a fetch within the cache lifetime answers
// from it, and with no URL set the built-in values answer otherwise.
void CheckCache(const std::string& text) {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("hv-remote-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    hv::fuzz::WriteFile(folder / hv::UrlRemoteConfig::kCacheFileName, text);
    hv::UrlRemoteConfig config(hv::RemoteValuesSettings{}, folder);
    config.SetDefaults({{"AdDelay", 5}, {"FirstAdLvl", 8}, {"FreeThrowerCharge", 15}});
    auto task = config.FetchAsync(/*cacheSeconds=*/3600, /*nowUtcMillis=*/1'800'000'000'000);
    if (!task) std::abort();
    if (!task->IsCompleted()) std::abort();  // no URL, so nothing may be left running
    config.Activate();
    for (const char* key : {"AdDelay", "FirstAdLvl", "FreeThrowerCharge", "Unknown"}) {
        hv::ConfigValue v = config.GetValue(key);
        if (!v.fromDefault &&
            (!std::isfinite(v.DoubleValue) || v.DoubleValue < 0 || v.DoubleValue > hv::UrlRemoteConfig::kLargestValue))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CheckDocument(text);
    CheckCache(text);
    hv::Log::Clear();
    return 0;
}
