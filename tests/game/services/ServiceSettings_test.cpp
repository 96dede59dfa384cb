#include "game/services/ServiceSettings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hv {
namespace {

TEST(ServiceSettingsTest, UnreadableDocumentsGiveTheDefaultsWithOneLogLine) {
    // The valid loadSeconds of 3 ahead of the deep nesting must not leak into the result, since
    // the document is refused as a whole.
    const std::string deep =
        R"({"ads": {"loadSeconds": 3, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    for (const std::string& text : {std::string("{ broken"), std::string("[1]"), deep}) {
        Log::Clear();
        ServiceSettings s = ServiceSettings::Parse(text);
        EXPECT_EQ(s.ads.loadSeconds, AdNetworkSettings{}.loadSeconds) << text.substr(0, 40);
        EXPECT_EQ(
            Log::Lines(),
            (std::vector<std::string>{"Service settings: settings.json is not a JSON object; using the defaults"}));
    }
}

TEST(ServiceSettingsTest, ReadsGoodMembersAndReplacesBadOnes) {
    auto dir = std::filesystem::temp_directory_path() / "hv-settings-read";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ServiceSettings::kFileName)
        << R"({"ads": {"initSeconds": 2, "loadSeconds": 0.5, "videoSeconds": -1}, "remoteValues": {"url": "file:///x"}, "notifications": 3})";
    Log::Clear();
    ServiceSettings s = ServiceSettings::Load(dir);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(s.ads.initSeconds, 2);
    EXPECT_EQ(s.ads.loadSeconds, 0.5);
    EXPECT_EQ(s.ads.videoSeconds, AdNetworkSettings{}.videoSeconds);
    EXPECT_EQ(s.remoteValues.url, "file:///x");
    EXPECT_TRUE(Log::Contains("Service settings: ads.videoSeconds must be a number"));
    EXPECT_TRUE(Log::Contains("Service settings: notifications must be an object"));
}

// The services of one start share one reading of the file (a broken one is reported
// once), and the next start reads it anew even when its engine takes the same place in
// memory as the last one, as a reopened game's usually does.
TEST(ServiceSettingsTest, TheRunningGameReadsTheFileOncePerEngine) {
    auto dir = std::filesystem::temp_directory_path() / "hv-settings-per-engine";
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& text) { std::ofstream(dir / ServiceSettings::kFileName) << text; };
    EXPECT_EQ(ServiceSettings::ForCurrentGame().ads.loadSeconds, AdNetworkSettings{}.loadSeconds);  // no engine
    write(R"({"ads": {"loadSeconds": 2, "videoSeconds": "long"}})");
    {
        Engine engine(std::make_unique<FakeClock>(), std::make_unique<PrefStore>(dir));
        Log::Clear();
        EXPECT_EQ(ServiceSettings::ForCurrentGame().ads.loadSeconds, 2);
        write(R"({"ads": {"loadSeconds": 3}})");
        EXPECT_EQ(ServiceSettings::ForCurrentGame().ads.loadSeconds, 2);
        EXPECT_EQ(Log::Count(), 1u);
    }
    for (double expected : {3.0, 4.0}) {
        Engine engine(std::make_unique<FakeClock>(), std::make_unique<PrefStore>(dir));
        EXPECT_EQ(ServiceSettings::ForCurrentGame().ads.loadSeconds, expected);
        write(R"({"ads": {"loadSeconds": 4}})");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hv
