#include "game/economy/TimerSaveScript.h"

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/core/Log.h"

namespace hv::test {
namespace {

TEST(TimerSaveScript, StoresASignedLocalMarkedMomentAndMeasuresSecondsSinceIt) {
    GameFixture game;
    Engine& e = game.Start();
    auto& clock = static_cast<FakeClock&>(e.clock());
    clock.Set(1'800'000'000'000, 3600);
    TimerSaveScript::savedate("ThrowerTimeSave00-13");
    std::string text = e.prefs().GetString("ThrowerTimeSave00-13");
    EXPECT_EQ(text.front(), '-');
    clock.Shift(12.9);
    EXPECT_EQ(TimerSaveScript::checkdate("ThrowerTimeSave00-13"), 12);  // truncated toward zero
    // A time-zone change does not move recharge times.
    clock.SetOffset(-5 * 3600);
    EXPECT_EQ(TimerSaveScript::checkdate("ThrowerTimeSave00-13"), 12);
    clock.SetOffset(9 * 3600);
    EXPECT_EQ(TimerSaveScript::checkdate("ThrowerTimeSave00-13"), 12);
    // The clock set back gives a negative time, which the recharge reads as not yet.
    clock.Shift(-100);
    EXPECT_EQ(TimerSaveScript::checkdate("ThrowerTimeSave00-13"), -87);
}

TEST(TimerSaveScript, MissingAndDamagedMomentsReadAsTheFirstTickOfYearOne) {
    GameFixture game;
    Engine& e = game.Start();
    auto& clock = static_cast<FakeClock&>(e.clock());
    clock.Set(1'800'000'000'000, 7200);
    // From tick 1 of year 1 to the local clock now.
    const std::int64_t sinceYearOne = (621'355'968'000'000'000LL + 1'800'007'200'000LL * 10'000 - 1) / 10'000'000;
    EXPECT_EQ(TimerSaveScript::checkdate("ThrowerTimeSave9999"), sinceYearOne);
    e.prefs().SetString("ThrowerTimeSave1", "12ab");
    Log::Clear();
    EXPECT_EQ(TimerSaveScript::checkdate("ThrowerTimeSave1"), sinceYearOne);
    EXPECT_TRUE(Log::Contains("does not parse"));
}

}  // namespace
}  // namespace hv::test
