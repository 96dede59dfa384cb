#include "game/services/ScheduledNotification.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hv {
namespace {

using nlohmann::ordered_json;

NotificationSchedule WithTexts(const std::string& a, const std::string& b) {
    NotificationSchedule s;
    s.nextId = 7;
    s.channels.push_back({a, b, "d", 4, true, false, true, false});
    ScheduledNotification n;
    n.id = 6;
    n.source = "channel";
    n.channel = a;
    n.title = b;
    n.body = a + b;
    n.fireUtcMillis = std::numeric_limits<std::int64_t>::min();
    n.offsetSeconds = -3600;
    n.repeatSeconds = std::numeric_limits<std::int64_t>::max();
    n.badgeNumber = -1;
    n.Reschedule = true;
    s.scheduled.push_back(n);
    s.scheduled.push_back(ScheduledNotification{});
    return s;
}

TEST(NotificationScheduleTest, WritesWhatTheJsonLibraryWrites) {
    std::string controls;
    for (int b = 0; b < 0x20; ++b) controls += static_cast<char>(b);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"ID", "Time to Renovate Your Kingdom!"},
        {"", ""},
        {controls, "\x7f quotes \" back\\slash /slash"},
        {"caf\xc3\xa9 \xe2\x9c\xa8 \xf0\x9f\x8f\xb0", "\xf4\x8f\xbf\xbf \xed\x9f\xbf \xee\x80\x80"},
        // Not UTF-8: a stray continuation, overlong forms, a surrogate, past U+10FFFF, cut short.
        {"\x80", "a\xc0\x80"},
        {"\xe0\x80\xaf", "\xed\xa0\x80"},
        {"\xf4\x90\x80\x80", "\xf5"},
        {"ok \xe2\x9c", "\xc3"},
    };
    EXPECT_EQ(NotificationSchedule{}.ToText(), NotificationSchedule{}.LibraryText());
    for (const auto& [a, b] : texts) {
        const NotificationSchedule s = WithTexts(a, b);
        EXPECT_EQ(s.ToText(), s.LibraryText()) << ::testing::PrintToString(a) << " " << ::testing::PrintToString(b);
    }
}

}  // namespace
}  // namespace hv
