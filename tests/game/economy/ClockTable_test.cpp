// The wall clock as players move it: forward and back, while the app is closed, in the
// background or open, across time zones, and for a long absence. Energy (one point every
// 30 s on the fixture content, measured with the local clock, never more than 100 by
// regeneration) and the recharge of a used-up tapped thrower (measured in UTC) must stay
// within their rules, and a clock moved back must never pay anything.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "../throwers/ThrowerTestSupport.h"
#include "EconomyTestSupport.h"
#include "game/board/BoardQueries.h"

namespace hv::test {
namespace {

constexpr double kHour = 3600, kDay = 86400;
constexpr int kZone = 3600;  // seconds of time-zone offset per hour

// One thing that happens to the clock.
struct Move {
    enum Kind { Closed, Away, Open } kind;
    double seconds;                // how far the clock moves (negative: back)
    std::optional<int> zone = {};  // the time-zone offset found afterwards, when it changes
};

struct ClockCase {
    const char* name;
    int startEnergy;
    std::vector<Move> moves;
    int energy;  // energy of the main grid afterwards
};

// Applies one move to a running game; Closed leaves it started again.
void Apply(GameFixture& game, const Move& m) {
    auto clock = [&]() -> FakeClock& { return static_cast<FakeClock&>(game.engine().clock()); };
    switch (m.kind) {
        case Move::Closed:
            game.CloseFor(m.seconds, m.zone);
            game.Start();
            break;
        case Move::Away:
            game.engine().Focus(false);
            game.engine().Pause(true);
            clock().Shift(m.seconds);
            if (m.zone) clock().SetOffset(*m.zone);
            game.engine().Pause(false);
            game.engine().Focus(true);
            break;
        case Move::Open:
            clock().Shift(m.seconds);
            if (m.zone) clock().SetOffset(*m.zone);
            break;
    }
    game.Frames(1);
}

class EnergyClock : public EconomyTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(EnergyClock, StaysWithinItsRules) {
    const ClockCase& c = GetParam();
    GameFixture game;
    game.Start();
    SetEnergy(0, c.startEnergy);
    game.Frames(1);
    for (const Move& m : c.moves) {
        Apply(game, m);
        for (int grid = 0; grid < 2; ++grid) {
            EXPECT_GE(Wallet().EnergyOf(grid), 0);
            EXPECT_LE(Wallet().EnergyOf(grid), 100);  // nothing here pays a reward
        }
        EXPECT_GE(Energy().timeleft, 0.0f);
        EXPECT_LE(Energy().timeleft, Energy().totaltime);
    }
    EXPECT_EQ(Wallet().EnergyOf(0), c.energy);
    EXPECT_EQ(Wallet().EnergyOf(1), 100);  // the side board stays full throughout
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EnergyClock,
    ::testing::Values(
        ClockCase{"ForwardWhileClosed", 50, {{Move::Closed, 300}}, 60},
        ClockCase{"BackWhileClosed", 50, {{Move::Closed, -kHour}}, 50},
        ClockCase{"BackAYearWhileClosed", 50, {{Move::Closed, -365 * kDay}}, 50},
        // A clock set back and then an hour later is all the game can see of an hour
        // passing: that hour is paid, once, and the step back paid nothing.
        ClockCase{"BackThenForwardWhileClosed", 50, {{Move::Closed, -kHour}, {Move::Closed, 300}}, 60},
        ClockCase{"ForwardWhileAway", 40, {{Move::Away, 95}}, 44},  // ceil(95 / 30)
        ClockCase{"BackWhileAway", 50, {{Move::Away, -600}}, 50},
        ClockCase{"BackWhileOpenThenAway", 50, {{Move::Open, -kHour}, {Move::Away, 0}}, 50},
        ClockCase{"BackWhileOpenThenClosed", 50, {{Move::Open, -kHour}, {Move::Closed, 0}}, 50},
        // The local clock is the measure: a zone further east reads as time gone by, one
        // further west as a clock set back.
        ClockCase{"ZoneEastWhileClosed", 50, {{Move::Closed, 0, 2 * kZone}}, 100},
        ClockCase{"ZoneWestWhileClosed", 50, {{Move::Closed, 0, -5 * kZone}}, 50},
        ClockCase{"ZoneWestWhileAway", 50, {{Move::Away, 60, -8 * kZone}}, 50},
        // Still hours behind the last saved moment: nothing yet.
        ClockCase{"ZoneWestWhileOpenThenClosed", 50, {{Move::Open, 0, -8 * kZone}, {Move::Closed, 60}}, 50},
        ClockCase{"LongAbsence", 0, {{Move::Closed, 45 * kDay}}, 100},
        ClockCase{"TenYearsAway", 3, {{Move::Closed, 3650 * kDay}}, 100},
        ClockCase{"LongAbsenceThenBack", 0, {{Move::Closed, 45 * kDay}, {Move::Closed, -45 * kDay}}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The recharge of a used-up tapped thrower (life 30, 180 s to recharge on the fixture
// content) across the same kinds of clock moves.
struct ThrowerCase {
    const char* name;
    std::vector<Move> moves;
    bool recharged;
};

class ThrowerClock : public ThrowerPlay, public ::testing::WithParamInterface<ThrowerCase> {};

TEST_P(ThrowerClock, RechargeStaysWithinItsRules) {
    const ThrowerCase& c = GetParam();
    MergeInfo* thrower = Place(0, 0, -1, 4);
    ASSERT_NE(thrower, nullptr);
    Tap(thrower);
    Tap(thrower);  // the first throw also starts its recharge key
    thrower->merge.ThrowerCurrentLife = 1;
    Tap(thrower);
    ASSERT_EQ(thrower->merge.ThrowerCurrentLife, 0);
    const Vector2 where = CellWorldPosition(*thrower->Slot);
    const float fill = thrower->merge.ThrowerEnergyFillTime;
    ASSERT_GT(fill, 60.0f);
    for (const Move& m : c.moves) {
        Apply(game, m);
        thrower = nullptr;
        for (MergeInfo* v : MergeManager::Instance->ItemsOf(0))
            if (v->merge.Identity() == ProductRef{0, 0, -1, 4} && CellWorldPosition(*v->Slot) == where) thrower = v;
        ASSERT_NE(thrower, nullptr);
        // The clock never shows more than a whole recharge still to go.
        EXPECT_GE(thrower->merge.TimeLeft, 0.0f) << "recharge in debt after a clock set back";
        EXPECT_LE(thrower->merge.TimeLeft, fill);
    }
    game.Frames(2);
    EXPECT_EQ(thrower->merge.ThrowerCurrentLife, c.recharged ? 30 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ThrowerClock,
    ::testing::Values(ThrowerCase{"ForwardLessThanARechargeWhileClosed", {{Move::Closed, 100}}, false},
                      ThrowerCase{"ForwardAWholeRechargeWhileClosed", {{Move::Closed, 200}}, true},
                      ThrowerCase{"BackWhileClosed", {{Move::Closed, -kHour}}, false},
                      // As with energy, what follows a step back is measured from there.
                      ThrowerCase{"BackThenForwardAWholeRecharge", {{Move::Closed, -kHour}, {Move::Closed, 200}}, true},
                      ThrowerCase{"BackWhileOpenThenClosed", {{Move::Open, -kHour}, {Move::Closed, 100}}, false},
                      // Recharge is measured in UTC: a time zone is no time at all.
                      ThrowerCase{"ZoneEastWhileClosed", {{Move::Closed, 0, 10 * kZone}}, false},
                      ThrowerCase{"ZoneWestWhileClosed", {{Move::Closed, 0, -10 * kZone}}, false},
                      ThrowerCase{"LongAbsence", {{Move::Closed, 45 * kDay}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hv::test
