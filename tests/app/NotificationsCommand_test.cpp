#include "app/tools/NotificationsCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "game/services/ScheduledNotification.h"

namespace hv {
namespace {

struct NotificationsCommandTest : ::testing::Test {
    // A folder of its own for each test: tests run side by side, several builds too, and
    // one test's clean-up must not take away another's save.
    std::filesystem::path dir;
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hv-notifications-command-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    int Run(std::vector<std::string> args, std::string* out, std::string* err = nullptr) {
        std::ostringstream o, e;
        int rc = RunNotificationsCommand(args, o, e);
        *out = o.str();
        if (err) *err = e.str();
        return rc;
    }
};

TEST_F(NotificationsCommandTest, ListsTheScheduleSoonestFirstInLocalTime) {
    NotificationSchedule s;
    ScheduledNotification daily;
    daily.channel = "ID";
    daily.title = "Hey!";
    daily.body = "Time to Renovate Your Kingdom!";
    // 1'800'086'400 s is 2027-01-16T08:00:00Z; the offset of 3600 s makes it 09:00:00+01:00 in the
    // listing.
    daily.fireUtcMillis = 1'800'086'400'000;
    daily.offsetSeconds = 3600;
    daily.repeatSeconds = 86400;
    ScheduledNotification soon = daily;
    soon.channel = "game_channel0";
    soon.body = "Come Back, Your Energy is Full!";
    soon.fireUtcMillis = 1'800'000'060'000;
    soon.repeatSeconds = 0;
    // The later one goes in first, so the expected order can only come from sorting.
    s.scheduled = {daily, soon};
    ASSERT_TRUE(s.Write(dir));
    std::string out;
    ASSERT_EQ(Run({"--save", dir.string()}, &out), 0);
    EXPECT_EQ(out, "2 scheduled in " + dir.string() +
                       "\n"
                       "2027-01-15T09:01:00+01:00  [game_channel0]  Hey! Come Back, Your Energy is Full!\n"
                       "2027-01-16T09:00:00+01:00  [ID]  Hey! Time to Renovate Your Kingdom!  (every 1 d)\n");
}

TEST_F(NotificationsCommandTest, EmptyDamagedAndBadCommandLines) {
    std::string out, err;
    EXPECT_EQ(Run({"--save", dir.string()}, &out), 0);
    EXPECT_EQ(out, "Nothing is scheduled in " + dir.string() + "\n");
    // An array is valid JSON but not an object: damaged data gives status 1, whereas a bad command
    // line gives 2.
    std::ofstream(dir / NotificationSchedule::kFileName) << "[]";
    EXPECT_EQ(Run({"--save=" + dir.string()}, &out, &err), 1);
    EXPECT_NE(err.find("not a JSON object"), std::string::npos);
    EXPECT_EQ(Run({"--bogus"}, &out, &err), 2);
    EXPECT_NE(err.find("usage"), std::string::npos);
    EXPECT_EQ(Run({"--save"}, &out, &err), 2);
}

}  // namespace
}  // namespace hv
