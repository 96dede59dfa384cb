#include "game/economy/EnergyItemManager.h"

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "game/board/MergeManager.h"
#include "game/economy/TimeManager.h"
#include "game/shell/UIManagerScript.h"

namespace hv::test {
namespace {

using EnergyTest = EconomyTest;

constexpr int kSecond = 60;  // frames

bool TimerShown() { return CurrencyHeaderScript::instance->EnergyTimer->activeSelf(); }

TEST_F(EnergyTest, FullGridsKeepTheTimerIdleAndHidden) {
    GameFixture game;
    game.Start();
    game.Frames(10);
    EXPECT_FALSE(Energy().Allow);
    EXPECT_FALSE(TimerShown());
    EXPECT_FLOAT_EQ(Energy().timeleft, Energy().totaltime);
    EXPECT_TRUE(Keys().HasKeyTimerEnergy());
}

TEST_F(EnergyTest, SpendingStartsTheCountdownAndAPointComesBackEveryInterval) {
    GameFixture game;
    game.Start();
    Energy().ConsumeEnergy(0);
    EXPECT_EQ(Wallet().Energy[0], 99);
    EXPECT_EQ(HeaderText(Header().EnergyText), "99");
    EXPECT_TRUE(Energy().Allow);
    EXPECT_TRUE(TimerShown());
    // 0.6 s into the interval the countdown reads 29.4 s: minutes and seconds, two digits each.
    game.Frames(36);
    EXPECT_NEAR(Energy().timeleft, 29.4f, 0.02f);
    EXPECT_EQ(HeaderText(Header().EnergyTimerText), "00:29");
    game.Frames(30 * kSecond - 36 + 2);
    // With grid 1 already full, the point brings grid 0 to 100 and regeneration stops.
    EXPECT_EQ(Wallet().Energy, (std::vector<int>{100, 100}));
    EXPECT_FALSE(Energy().Allow);
    EXPECT_FALSE(TimerShown());
    EXPECT_EQ(HeaderText(Header().EnergyText), "100");
}

TEST_F(EnergyTest, RewardsGoBeyondOneHundredButRegenerationDoesNot) {
    GameFixture game;
    game.Start();
    Energy().AddEnergyReward(nullptr, 50, 0);
    SetEnergy(1, 90);
    EXPECT_EQ(Wallet().Energy, (std::vector<int>{150, 90}));
    game.Frames(30 * kSecond + 2);
    EXPECT_EQ(Wallet().Energy, (std::vector<int>{150, 91}));
    // The open grid is above 100, so its countdown is not shown although grid 1 regenerates.
    EXPECT_TRUE(Energy().Allow);
    EXPECT_FALSE(TimerShown());
    UIManagerScript::Instance->GridID = 1;
    game.Frames(1);
    EXPECT_TRUE(TimerShown());
}

TEST_F(EnergyTest, ThrowsAreRefusedOnlyWhenTheOpenGridIsEmpty) {
    GameFixture game;
    game.Start();
    SetEnergy(0, 1);
    EXPECT_TRUE(MergeManager::Instance->LessEnergyCheck());
    Energy().ConsumeEnergy(0);
    EXPECT_FALSE(MergeManager::Instance->LessEnergyCheck());
    Energy().ConsumeEnergy(0);  // the wallet stops at 0
    EXPECT_EQ(Wallet().Energy[0], 0);
    UIManagerScript::Instance->GridID = 1;
    EXPECT_TRUE(MergeManager::Instance->LessEnergyCheck());
}

// Energy catches up on reopening for the time the app was closed.
struct AwayCase {
    const char* name;
    int startEnergy;
    double awaySeconds;
    int expected;
};

class EnergyAwayTest : public EnergyTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(EnergyAwayTest, CatchesUpOnReopening) {
    const AwayCase& c = GetParam();
    GameFixture game;
    game.Start();
    SetEnergy(0, c.startEnergy);
    game.CloseFor(c.awaySeconds);
    game.Start();
    EXPECT_EQ(Wallet().Energy[0], c.expected);
    EXPECT_EQ(Wallet().Energy[1], 100);
    EXPECT_GE(Energy().timeleft, 0.0f);
    EXPECT_LE(Energy().timeleft, Energy().totaltime);
    game.Frames(1);
    EXPECT_EQ(HeaderText(Header().EnergyTimerText).find('-'), std::string::npos);  // never a negative countdown
}

INSTANTIATE_TEST_SUITE_P(Energy, EnergyAwayTest,
                         // Grid 1 stays full throughout, which must not hand out an extra point on the first
                         // frame after the catch-up.
                         ::testing::Values(AwayCase{"TenMinutesAtFifty", 50, 600, 70},  // ceil(600 / 30) = 20
                                           AwayCase{"ADayAtTen", 10, 86400, 100},       // capped at 100
                                           AwayCase{"PartOfAnInterval", 50, 20, 50},    // 30 - 20 s left: nothing yet
                                           AwayCase{"JustOverAnInterval", 50, 31,
                                                    52},  // counts from the whole time away
                                           AwayCase{"ClockSetBackWhileAway", 50, -3600, 50}),  // no time has passed
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyTest, ClockSetBackKeepsTheSavedCountdown) {
    GameFixture game;
    game.Start();
    SetEnergy(0, 50);
    game.Frames(10 * kSecond);
    Energy().OnApplicationFocus(false);  // going to the background saves the countdown
    float saved = Energy().timeleft;
    game.CloseFor(-7200);
    game.Start();
    EXPECT_EQ(Wallet().Energy[0], 50);
    EXPECT_NEAR(Energy().timeleft, saved, 0.02f);  // less the first frame
}

TEST_F(EnergyTest, RegainingFocusCatchesUpTheTimeInTheBackground) {
    GameFixture game;
    Engine& e = game.Start();
    SetEnergy(0, 40);
    e.Focus(false);
    static_cast<FakeClock&>(e.clock()).Shift(95);
    e.Focus(true);
    EXPECT_EQ(Wallet().Energy[0], 44);  // ceil(95 / 30)
    EXPECT_FLOAT_EQ(Energy().timeleft, Energy().totaltime);
}

TEST_F(EnergyTest, DamagedSavedMomentGivesNoEnergy) {
    GameFixture game;
    game.Start();
    SetEnergy(0, 20);
    game.Close();
    game.Start([](PrefStore& p) { p.SetString("ReduceTimeEnergy", "yesterday"); });
    EXPECT_EQ(Wallet().Energy[0], 20);
}

TEST_F(EnergyTest, IdleFramesKeepTheSavedCountdownAndMomentCurrent) {
    // Full grids save the countdown and its moment every frame; frames that would write
    // what the store holds skip the writing, which must never leave a stale value behind.
    GameFixture game;
    Engine& e = game.Start();
    game.Frames(2);
    const std::string first = Keys().GetReducedTimeEnergy();
    game.Frames(kSecond + 1);
    EXPECT_NE(Keys().GetReducedTimeEnergy(), first) << "the moment moves on with the clock";
    EXPECT_EQ(Keys().GetReducedTimeEnergy(), TimeManager::instance->GetWhatToTimeSave());
    // Another writer takes the values away within the same second: the next frame writes
    // them again.
    e.prefs().DeleteKey("TimerEnergy");
    e.prefs().DeleteKey("ReduceTimeEnergy");
    game.Frames(1);
    EXPECT_FLOAT_EQ(Keys().GetTimerEnergy(), Energy().totaltime);
    EXPECT_EQ(Keys().GetReducedTimeEnergy(), TimeManager::instance->GetWhatToTimeSave());
}

}  // namespace
}  // namespace hv::test
