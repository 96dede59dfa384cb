/*
 * Plays whole app starts on a fake clock and checks which notifications are scheduled, saved,
 * shown and dropped. A run wires two schedulers to one service and steps frames; the schedule is
 * then read from the service while the run lives, or from the file in the test's folder. That
 * folder outlives a run, so a second run on it acts as a restart of the app. Times are UTC
 * milliseconds, compared with a tolerance of 50 because calls happen on frame boundaries.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/LocalNotificationService.h"
#include "game/services/NotificationManager.h"
#include "game/services/UnityNotificationManager.h"
#include "game/services/_AndroidNotification.h"

namespace hv {
namespace {

constexpr std::int64_t kStart = 1'800'000'000'000;  // 2027-01-15T08:00:00Z

struct NotificationsFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        Log::Clear();
        // Named after the running test, so tests do not meet each other's saved schedules.
        dir = std::filesystem::temp_directory_path() /
              ("hv-notify-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // One app start: the scene's two schedulers and the service, then `seconds` of play.
    struct Run {
        Engine engine;
        LocalNotificationService* service = nullptr;
        std::vector<ScheduledNotification> shown;
        // Local time is an hour ahead of UTC. A mix-up of the two would move a fire time by
        // 3,600,000 ms, far outside the tolerance, and the offset itself comes back as
        // `offsetSeconds`.
        Run(const std::filesystem::path& dir, std::int64_t utc)
            : engine(std::make_unique<FakeClock>(utc, 3600), std::make_unique<PrefStore>(dir)) {
            Scene& s = engine.scene();
            // Holds back start-up code until the display callback and the manager's service are
            // set.
            s.BeginBuild();
            GameObject* root = s.CreateObject("Notifications");
            service = root->AddComponent<LocalNotificationService>();
            // Collects what would be shown on the device. The callback captures `this`, so a Run
            // must stay where it was constructed.
            service->display = [this](const ScheduledNotification& n) { shown.push_back(n); };
            root->AddComponent<NotificationManager>()->manager = service;
            root->AddComponent<UnityNotificationManager>();
            s.EndBuild();
        }
        void Play(double seconds) {
            // Adding a half rounds to the nearest frame, so a product just below a whole number
            // does not lose one: 1.5 seconds give 90 frames, 0.1 gives 6.
            for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Step(1.0 / 60);
        }
    };

    // Reads the file afresh, so it shows what was really saved and not what a live service holds
    // in memory.
    static std::vector<ScheduledNotification> OnDisk(const std::filesystem::path& dir) {
        NotificationSchedule s;
        std::string error;
        EXPECT_TRUE(NotificationSchedule::Read(dir, s, &error)) << error;
        return s.scheduled;
    }
};

TEST_F(NotificationsFixture, AStartSchedulesTheFourRemindersAndTheDailyOne) {
    {
        // The run ends with this block, so the checks below see what a closed app leaves behind.
        // Its 1.5 seconds take in the reminders sent one second after start.
        Run run(dir, kStart);
        run.Play(1.5);
        EXPECT_TRUE(Log::Contains("Notification scheuduled"));
    }
    auto list = OnDisk(dir);
    // Stops the test here if entries are missing, as the list is indexed up to 4 below.
    ASSERT_EQ(list.size(), 5u);
    // The daily one, sent on start straight to the device, on its own channel "ID".
    EXPECT_EQ(list[0].channel, "ID");
    EXPECT_EQ(list[0].source, "channel");
    EXPECT_EQ(list[0].body, "Time to Renovate Your Kingdom!");
    EXPECT_NEAR(static_cast<double>(list[0].fireUtcMillis), static_cast<double>(kStart + 24 * 3600'000LL), 50);
    EXPECT_EQ(list[0].repeatSeconds, 24 * 3600);
    EXPECT_EQ(list[0].smallIcon, "icon_0");
    EXPECT_EQ(list[0].largeIcon, "my_custom_large_icon_id");
    // The four reminders, one second after start, on the game channel.
    const std::int64_t lateCall = kStart + 1000;
    const std::pair<const char*, std::int64_t> expected[] = {{"Time to Renovate Your Kingdom!", 6'000},
                                                             {"Come Back, Your Energy is Full!", 60'000},
                                                             {"Let's Play and Merge More Items!", 24 * 3600'000LL},
                                                             {"Merge, Upgrade and Explore!", 36 * 3600'000LL}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Index 0 is the daily one. The list keeps the order of scheduling, not of firing: the
        // daily entry due in 24 hours stands before the reminder due in seconds.
        const auto& n = list[i + 1];
        EXPECT_EQ(n.title, "Hey!");
        EXPECT_EQ(n.body, expected[i].first);
        EXPECT_EQ(n.channel, "game_channel0");
        EXPECT_EQ(n.source, "manager");
        // For the first reminder this is 1000 + 6000, so 7 seconds after `kStart`.
        EXPECT_NEAR(static_cast<double>(n.fireUtcMillis), static_cast<double>(lateCall + expected[i].second), 50);
        EXPECT_EQ(n.repeatSeconds, 0);
        EXPECT_EQ(n.badgeNumber, -1);
        EXPECT_EQ(n.offsetSeconds, 3600);
    }
    NotificationSchedule s;
    NotificationSchedule::Read(dir, s, nullptr);
    // An unknown id gives a default channel, so a missing one shows up as a failed comparison
    // below.
    auto channel = [&](const std::string& id) {
        for (auto& c : s.channels)
            if (c.id == id) return c;
        return NotificationChannel{};
    };
    EXPECT_EQ(channel("game_channel0").name, "Default Game Channel");
    EXPECT_EQ(channel("ID").name, "Default Channel");
    EXPECT_EQ(channel("ID").importance, 4);
    EXPECT_TRUE(channel("ID").enableVibration);
    EXPECT_EQ(channel("ID").description, "Generic notifications");
}

TEST_F(NotificationsFixture, TwoStartsWithinAnHourLeaveOneSetTimedFromTheSecond) {
    { Run(dir, kStart).Play(1.5); }
    // By now the first run's two earliest reminders are overdue and its other three are still
    // ahead; the second start has to replace them all, or the count would exceed five.
    const std::int64_t second = kStart + 40 * 60'000;
    {
        Run run(dir, second);
        run.Play(1.5);
        EXPECT_EQ(run.service->schedule().scheduled.size(), 5u);
    }
    auto list = OnDisk(dir);
    ASSERT_EQ(list.size(), 5u);
    for (const auto& n : list) EXPECT_GT(n.fireUtcMillis, second) << n.body;
    // The check above would also pass for a daily entry left by the first run; this one would not,
    // as that entry is due 40 minutes earlier.
    EXPECT_NEAR(static_cast<double>(list[0].fireUtcMillis), static_cast<double>(second + 24 * 3600'000LL), 50);
}

TEST_F(NotificationsFixture, DueRemindersAreShownWhileTheGameRunsAndOneShotsAreDropped) {
    Run run(dir, kStart);
    // The first reminder is due at 7 seconds: one second until it is scheduled, then six more. At
    // 6.5 nothing may show; one second later it must.
    run.Play(6.5);
    EXPECT_TRUE(run.shown.empty());
    run.Play(1);
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].body, "Time to Renovate Your Kingdom!");
    EXPECT_EQ(run.service->schedule().scheduled.size(), 4u);
    // A day later (the app kept open): the daily one shows and moves on by a day.
    static_cast<FakeClock&>(run.engine.clock()).Shift(24 * 3600);
    run.Play(0.1);
    std::vector<std::string> bodies;
    for (auto& n : run.shown) bodies.push_back(n.body);
    // The rest fell due together and come in their time order.
    EXPECT_EQ(bodies, (std::vector<std::string>{"Time to Renovate Your Kingdom!", "Come Back, Your Energy is Full!",
                                                "Time to Renovate Your Kingdom!", "Let's Play and Merge More Items!"}));
    // Left are the daily entry, moved on, and the 36-hour reminder. The 60-second and 24-hour ones
    // were one-shots and are gone.
    ASSERT_EQ(run.service->schedule().scheduled.size(), 2u);
    EXPECT_EQ(run.service->schedule().scheduled[0].channel, "ID");
    // The next time is a day after the entry's due time, not after the moment it was shown; that
    // moment came some 7.5 seconds late, which the tolerance would not cover.
    EXPECT_NEAR(static_cast<double>(run.service->schedule().scheduled[0].fireUtcMillis),
                static_cast<double>(kStart + 48 * 3600'000LL), 50);
}

TEST_F(NotificationsFixture, AManagerThatGivesNoNotificationSchedulesNothing) {
    // No frame is stepped in this test, so the start-up reminders seen in the other tests do not
    // add to the counts.
    Engine engine(std::make_unique<FakeClock>(kStart, 0), nullptr);
    auto* service = engine.scene().CreateObject("Svc")->AddComponent<LocalNotificationService>();
    auto* manager = engine.scene().CreateObject("Mgr")->AddComponent<NotificationManager>();
    manager->manager = service;
    // Not initialised yet: the manager gives no new notification.
    manager->SendNotification("Hey!", "x", engine.clock().LocalMillis() + 1000);
    // The message is logged even though nothing was scheduled, so the log alone does not prove
    // success.
    EXPECT_TRUE(Log::Contains("Notification scheuduled"));
    EXPECT_TRUE(service->schedule().scheduled.empty());
    // From here on the manager gets a new notification, and the same kind of call adds an entry.
    service->Initialize({});
    manager->SendNotification("Hey!", "x", engine.clock().LocalMillis() + 1000, 3, true, "other");
    ASSERT_EQ(service->schedule().scheduled.size(), 1u);
    EXPECT_EQ(service->schedule().scheduled[0].channel, "other");
    EXPECT_EQ(service->schedule().scheduled[0].badgeNumber, 3);
    EXPECT_TRUE(service->schedule().scheduled[0].Reschedule);
}

TEST_F(NotificationsFixture, CancellingAChannelDropsOnlyItsNotificationsAndADamagedFileStartsEmpty) {
    {
        Engine engine(std::make_unique<FakeClock>(kStart, 0), nullptr);
        // The static calls below need no scheduler component in the scene; a live service is
        // enough for them.
        engine.scene().CreateObject("Svc")->AddComponent<LocalNotificationService>();
        UnityNotificationManager::ScheduleNotification("a", "t", "one", 2, TimeIdentifier::Minute, false);
        UnityNotificationManager::ScheduleNotification("b", "t", "two", 1, TimeIdentifier::Day, true);
        UnityNotificationManager::CancelSpecificNotifications("a");
        auto& list = LocalNotificationService::Instance->schedule().scheduled;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].body, "two");
        // One day with repeat on becomes 86,400 seconds.
        EXPECT_EQ(list[0].repeatSeconds, 86400);
        UnityNotificationManager::CancelAllNotifications();
        EXPECT_TRUE(LocalNotificationService::Instance->schedule().scheduled.empty());
    }
    // The engine's end has to clear the static instance before the next run builds its own
    // service.
    EXPECT_EQ(LocalNotificationService::Instance, nullptr);
    // The temporary stream closes at the end of the statement, so the damaged text is on disk
    // before the run is built.
    std::ofstream(dir / NotificationSchedule::kFileName) << "{ broken";
    Run run(dir, kStart);
    // No frame has been played yet: the file is read, and the damage reported, while the run is
    // being built.
    EXPECT_TRUE(Log::Contains("Notifications: notifications.json is damaged"));
    run.Play(1.5);
    // The run is still alive here, so the new schedule replaces the damaged file without waiting
    // for the app to close.
    EXPECT_EQ(OnDisk(dir).size(), 5u);
}

TEST_F(NotificationsFixture, ADeeplyNestedScheduleIsTakenAsDamaged) {
    // 200 KB of nesting: refused while parsing, before reading it could overflow the stack.
    std::ofstream(dir / NotificationSchedule::kFileName)
        << R"({"nextId": 4, "channels": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
    NotificationSchedule s;
    std::string error;
    EXPECT_FALSE(NotificationSchedule::Read(dir, s, &error));
    // The text gives `nextId` as 4 ahead of the nesting; a refused file must not leave such a
    // half-read value behind.
    EXPECT_EQ(s.nextId, NotificationSchedule{}.nextId);
    // A start on this file has to recover just as it does from plainly broken text, ending with
    // the usual five entries.
    Run run(dir, kStart);
    EXPECT_TRUE(Log::Contains("Notifications: notifications.json is damaged"));
    run.Play(1.5);
    EXPECT_EQ(OnDisk(dir).size(), 5u);
}

}  // namespace
}  // namespace hv
