#pragma once
// Settings of the local service providers (ads, remote values, analytics, notifications),
// read from settings.json in the save folder. Every member is optional: a missing file
// gives the defaults below, and a file or member that cannot be read is reported in the
// log once and replaced by its default, so a typo never stops the game.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hv {

struct AdNetworkSettings {
    double initSeconds = 0.5;               // how long the network takes to start up
    double loadSeconds = 1.0;               // how long a load takes to answer
    std::vector<std::string> failingUnits;  // unit ids that never fill; every other one fills
    double interstitialSeconds = 5;         // countdown before the close button appears
    double videoSeconds = 15;               // how long a rewarded video runs
};

struct RemoteValuesSettings {
    std::string url;             // http, https or file; empty: defaults only
    double timeoutSeconds = 10;  // whole download, connection included
    double connectTimeoutSeconds = 5;
    std::int64_t maxBytes = 64 * 1024;  // a larger document is refused
    double answerSeconds = 0.5;         // game time after the request at which its answer is taken
};

struct AnalyticsSettings {
    std::int64_t maxFileBytes = 1024 * 1024;  // an event file is rotated before it grows past this
    int keepFiles = 3;                        // rotated copies kept beside the live file
};

struct NotificationSettings {
    bool desktop = true;  // show due reminders on the desktop while the game runs
};

struct ServiceSettings {
    AdNetworkSettings ads;
    RemoteValuesSettings remoteValues;
    AnalyticsSettings analytics;
    NotificationSettings notifications;

    static constexpr const char* kFileName = "settings.json";

    // Reads `folder`/settings.json. An empty folder (a store kept in memory) gives defaults.
    static ServiceSettings Load(const std::filesystem::path& folder);
    // The settings of the running game (the folder of Engine::Current()'s store), read
    // once per engine: every service of a start asks for its part, and one look at the
    // folder (and one report of a file that cannot be read) serves them all. A new engine
    // (the next start) reads the file again. No engine: the defaults.
    static ServiceSettings ForCurrentGame();
    // The same rules on a document already in memory, for tests and tools.
    static ServiceSettings Parse(const std::string& text);
};

}  // namespace hv
