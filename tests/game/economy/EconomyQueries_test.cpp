/*
 * Checks the wallet dump against a game in a known state: amounts set first, then a gem payout
 * caught in mid-flight, so that owned and pending values differ.
 */
#include "game/economy/EconomyQueries.h"

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"

namespace hv::test {
namespace {

using WalletDumpTest = EconomyTest;

TEST_F(WalletDumpTest, NamesTheAmountsTheCountdownAndTheFlights) {
    EXPECT_TRUE(DumpWallet().is_null());  // no game running
    GameFixture game;
    game.Start();
    Wallet().AddToCoins(25);
    SetEnergy(0, 50);
    game.Frames(36);
    CurrencyAnimations::Instance->_CurrencyAnimationzzz({{true, RewardName::Gems, 4, "gem"}}, false, false, nullptr);
    auto j = DumpWallet();
    EXPECT_EQ(j["Coins"], 25);
    // The 4 gems are still flying: 36 frames have run, none since the payout began, so they show
    // as one pending credit and not yet as an amount.
    EXPECT_EQ(j["Gems"], 0);
    EXPECT_EQ(j["XP"], 0);
    EXPECT_EQ(j["Level"], 1);
    EXPECT_EQ(j["TotalLevelProgression"], 100);
    EXPECT_EQ(j["Energy"], nlohmann::ordered_json::array({50, 100}));
    EXPECT_EQ(j["EnergyCountdown"]["running"], true);
    EXPECT_EQ(j["EnergyCountdown"]["shown"], true);
    EXPECT_EQ(j["EnergyCountdown"]["text"], "00:29");
    EXPECT_EQ(j["Flights"]["payout"], 5);
    EXPECT_EQ(j["Flights"]["pendingCredits"], 1);
}

}  // namespace
}  // namespace hv::test
