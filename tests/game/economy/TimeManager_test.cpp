#include "game/economy/TimeManager.h"

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"

namespace hv::test {
namespace {

TEST(TimeManagerFormat, MinutesAndSecondsWithTwoDigitsEach) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{29.4f, "00:29"},
                          {30, "00:30"},
                          {0, "00:00"},
                          {59.99f, "00:59"},
                          {61, "01:01"},
                          {3599, "59:59"},
                          {3600, "00:00"},
                          {3725, "02:05"},
                          // A countdown a frame past its end never shows a negative time.
                          {-0.01f, "00:00"},
                          {-5, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(TimeManager::TimeInProperFormat(c.seconds), c.text) << c.seconds;
}

TEST(TimeManagerClock, SavesLocalWholeSecondsAndMeasuresFromThem) {
    GameFixture game;
    Engine& e = game.Start();
    auto& clock = static_cast<FakeClock&>(e.clock());
    TimeManager* tm = TimeManager::instance;
    ASSERT_NE(tm, nullptr);
    clock.Set(1'800'000'000'000, 0);
    std::string saved = tm->GetWhatToTimeSave();
    EXPECT_EQ(saved, "0000063935596800");  // 16 digits, zero-padded
    clock.Shift(90.7);
    EXPECT_EQ(tm->reduceTime(saved), 90);
    // Local time: a time zone east of the saved one reads as time gone by.
    clock.SetOffset(3600);
    EXPECT_EQ(tm->reduceTime(saved), 3690);
    clock.Shift(-7200);
    EXPECT_EQ(tm->reduceTime(saved), 0);
    EXPECT_EQ(tm->reduceTime("not a time"), 0);
    EXPECT_GT(tm->reduceTime("0"), 60'000'000'000LL);
}

}  // namespace
}  // namespace hv::test
