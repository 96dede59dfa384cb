/*
 * Drives the wallet in a real game scene and compares what it holds, what it has stored and what
 * the header shows. Amounts go in directly, through the reward router or through the XP manager,
 * and a close followed by a new start shows what survives in the store. The open grid, set through
 * GridID, decides which energy is shown and rewarded. Because the header is refreshed separately
 * from the wallet, tests run frames or ask for a refresh before they read its labels.
 */
#include "game/economy/GameCurrencyHandler.h"

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/board/MergeManager.h"
#include "game/board/PrefEncodings.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/EnergyButtonHandler.h"
#include "game/economy/ProductCounter.h"
#include "game/economy/TimeManager.h"
#include "game/progression/XPPopUp.h"
#include "game/shell/UIManagerScript.h"

namespace hv::test {
namespace {

using WalletTest = EconomyTest;

// Round trip through the store: four amounts are written by one run and must be found by the next.
// Grid 1 is left untouched and has to come back as 100.
TEST_F(WalletTest, LoadsStoredAmountsAndFillsTheHeaderShortlyAfterStart) {
    GameFixture game;
    game.Start();
    Wallet().AddToCoins(120);
    Wallet().AddToGems(7);
    Wallet().AddToXP(40);
    SetEnergy(0, 63);
    game.Close();

    // This start builds a new wallet, so the values below can only come from the store. Wallet()
    // looks the instance up on each call; a reference kept from before Close() must not be used
    // here.
    game.Start();
    EXPECT_EQ(Wallet().Coins, 120);
    EXPECT_EQ(Wallet().Gems, 7);
    EXPECT_EQ(Wallet().XP, 40);
    EXPECT_EQ(Wallet().Energy, (std::vector<int>{63, 100}));
    // The header is filled 0.1 s after the wallet starts, not at once.
    EXPECT_EQ(HeaderText(Header().CoinText), "");
    // Seven frames at 60 a second are about 0.117 s, just past the 0.1 s delay.
    game.Frames(7);
    EXPECT_EQ(HeaderText(Header().CoinText), "120");
    EXPECT_EQ(HeaderText(Header().GemText), "7");
    EXPECT_EQ(HeaderText(Header().EXPPointText), "40");
    EXPECT_EQ(HeaderText(Header().EXPLevelText), "1");
    EXPECT_EQ(HeaderText(Header().EnergyText), "63");
    // The filler shows XP as a share of the level's threshold: 40 of 100.
    EXPECT_FLOAT_EQ(Header().XPFiller->fillAmount, 0.4f);
}

TEST_F(WalletTest, AddsStopAtZeroAndAreStoredAtOnce) {
    GameFixture game;
    Engine& e = game.Start();
    struct Case {
        const char* what;
        std::function<void(int)> add;
        std::function<int()> amount;
        std::function<int()> stored;
    };
    // The lambdas take an amount and pass it to one currency each, so the same steps run on four
    // currencies. Energy uses grid 1 here, leaving grid 0 at 100 for the check after the loop.
    const Case cases[] = {
        {"coins", [](int a) { Wallet().AddToCoins(a); }, [] { return Wallet().Coins; },
         [] { return Keys().GetCoins(); }},
        {"gems", [](int a) { Wallet().AddToGems(a); }, [] { return Wallet().Gems; }, [] { return Keys().GetGems(); }},
        {"xp", [](int a) { Wallet().AddToXP(a); }, [] { return Wallet().XP; }, [] { return Keys().GetXP(); }},
        {"energy", [](int a) { Wallet().AddToEnergy(a, 1); }, [] { return Wallet().Energy[1]; },
         [] { return Keys().GetEnergy().at(1); }},
    };
    for (const Case& c : cases) {
        // Brings any starting balance to 30: coins go up from 0, while energy comes down from 100
        // by adding -70.
        c.add(30 - c.amount());
        ASSERT_EQ(c.amount(), 30) << c.what;
        c.add(-50);  // spending more than owned leaves 0, never a negative balance
        EXPECT_EQ(c.amount(), 0) << c.what;
        // Read back through the keys with no frame run in between, so a store that waited for a
        // later frame would fail here.
        EXPECT_EQ(c.stored(), 0) << c.what;
        c.add(12);
        EXPECT_EQ(c.amount(), 12) << c.what;
        EXPECT_EQ(c.stored(), 12) << c.what;
    }
    // A reward far beyond the int range saturates rather than wrapping negative.
    Wallet().AddToCoins(INT_MAX);
    // The first add already starts from the 12 left by the loop and passes the limit; this one
    // starts at the limit itself.
    Wallet().AddToCoins(INT_MAX);
    EXPECT_EQ(Wallet().Coins, INT_MAX);
    // Energy has no upper bound in the wallet; the array is always stored whole.
    Wallet().AddToEnergy(150, 0);
    // Grid 0 went from 100 to 250, and the 12 is what the loop left on grid 1.
    EXPECT_EQ(prefs::GetIntArray(e.prefs(), "Energy"), (std::vector<int>{250, 12}));
}

// Valid grids are 0 and 1. One index above and one below the range must change neither grid, and
// reading a missing grid gives 0 instead of going outside the array.
TEST_F(WalletTest, EnergyOfAGridThatDoesNotExistIsIgnored) {
    GameFixture game;
    game.Start();
    // Cleared so that the message checked below must come from these calls and not from starting
    // the scene.
    Log::Clear();
    Wallet().AddToEnergy(5, 2);
    Wallet().AddToEnergy(5, -1);
    EXPECT_EQ(Wallet().Energy, (std::vector<int>{100, 100}));
    EXPECT_EQ(Wallet().EnergyOf(7), 0);
    EXPECT_TRUE(Log::Contains("Energy for grid 2 ignored"));
}

TEST_F(WalletTest, DamagedEnergyArrayStartsBothGridsAtTheStartEnergyAndIsRewrittenWhole) {
    GameFixture game;
    game.Start();
    // A copy, because the values are compared after this game has been closed.
    const std::vector<int> start = GameKeys::instance->StartEnergy;
    game.Close();
    Log::Clear();
    Engine& e = game.Start([](PrefStore& p) { p.SetString("Energy", "AQAAAA"); });  // 1 + 3 bytes: not whole ints
    EXPECT_EQ(Wallet().Energy, start) << "a damaged array must not empty both grids";
    EXPECT_TRUE(Log::Contains("Saved energy has 0 of 2 grid values"));
    // Checked before any frame or add, so the repair has to be written during the start itself.
    EXPECT_EQ(prefs::GetIntArray(e.prefs(), "Energy"), start) << "written back whole at once";
    game.Frames(2);
    Wallet().AddToEnergy(10, 1);
    // Only grid 1 was changed, yet both values must be in the store; the expected pair is taken
    // from the live wallet.
    EXPECT_EQ(prefs::GetIntArray(e.prefs(), "Energy"), (std::vector<int>{Wallet().Energy[0], Wallet().Energy[1]}));
}

TEST_F(WalletTest, HeaderShowsAndRewardsGoToTheOpenGrid) {
    GameFixture game;
    game.Start();
    SetEnergy(1, 40);
    // From here rewards and the energy label follow grid 1: 40 + 15 = 55, with grid 0 still at
    // 100.
    UIManagerScript::Instance->GridID = 1;
    CurrencyManagerScript::Instance->CurrencyAddFunction(RewardName::Energy, 15);
    EXPECT_EQ(Wallet().Energy, (std::vector<int>{100, 55}));
    EXPECT_EQ(HeaderText(Header().EnergyText), "55");
    UIManagerScript::Instance->GridID = 0;
    Wallet().UpdateUI();
    EXPECT_EQ(HeaderText(Header().EnergyText), "100");
}

// The rows depend on their order: the expected amounts are running totals. Spending 80 with 50
// coins owned leaves 0, and a kind outside the known names credits nothing, just like None.
TEST_F(WalletTest, RewardRouterTable) {
    GameFixture game;
    game.Start();
    struct Case {
        RewardName kind;
        int amount;
        int coins, gems, xp, energy0;
    };
    // Applied in order on one wallet; a negative amount spends.
    const Case cases[] = {
        {RewardName::Crowns, 50, 50, 0, 0, 100},         {RewardName::Gems, 5, 50, 5, 0, 100},
        {RewardName::EXP, 20, 50, 5, 20, 100},           {RewardName::Energy, 30, 50, 5, 20, 130},
        {RewardName::Crowns, -80, 0, 5, 20, 130},        {RewardName::None, 99, 0, 5, 20, 130},
        {static_cast<RewardName>(9), 99, 0, 5, 20, 130},
    };
    for (const Case& c : cases) {
        // Overwritten before each row, since a row that leaves the coins alone, such as the gems
        // one, could otherwise pass on the text of the row before.
        Header().CoinText->text = "stale";
        CurrencyManagerScript::Instance->CurrencyAddFunction(c.kind, c.amount);
        EXPECT_EQ(Wallet().Coins, c.coins) << static_cast<int>(c.kind);
        EXPECT_EQ(Wallet().Gems, c.gems);
        EXPECT_EQ(Wallet().XP, c.xp);
        EXPECT_EQ(Wallet().Energy[0], c.energy0);
        // Every kind, None included, refreshes the header.
        EXPECT_EQ(HeaderText(Header().CoinText), std::to_string(c.coins));
    }
}

TEST_F(WalletTest, XPFullDisplayStartsOnceAndEndsBelowTheThreshold) {
    GameFixture game;
    game.Start();
    // Lets the delayed first fill of the header happen before the idle state is checked.
    game.Frames(7);
    auto& header = Header();
    GameObject* icon = header.XpIcon->gameObject();
    XPPopUp* popup = header._XPPopupScript.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->XPCompleteButton->activeSelf());
    EXPECT_EQ(header.XpIcon->sprite, header.BlueXP);

    // XP goes from 0 to exactly 100, so reaching the threshold is enough; it need not be passed.
    XPItemManager::instance->IncreaseXP(100);  // threshold 100 reached
    EXPECT_TRUE(Wallet().OneTimeAnimate);
    EXPECT_TRUE(popup->XPCompleteButton->activeSelf());
    EXPECT_TRUE(header.XPLevelCompleteEffect->activeSelf());
    EXPECT_TRUE(header.XPEffectParticle->activeSelf());
    EXPECT_TRUE(header.EXPTutorialHand->activeSelf());
    EXPECT_EQ(header.XpIcon->sprite, header.GoldXP);
    EXPECT_TRUE(header.xpIconPulsing());
    // Refreshes while full neither restart the pulse nor play the sound again.
    for (int i = 0; i < 5; ++i) {
        Wallet().UpdateUI();
        XPItemManager::instance->IncreaseXP(3);
        game.Frames(10);
    }
    // The five rounds added 15 XP and 50 frames on top of a full bar, and the sound count has
    // stayed at one.
    EXPECT_EQ(Count("XpBarFill"), 1);
    EXPECT_GT(icon->transform().localScale().x, 1.0f);
    // Together with the 50 frames of the loop this makes 130, about 2.17 s since the bar filled.
    game.Frames(80);  // the particle burst hides itself after 2 s
    EXPECT_FALSE(header.XPEffectParticle->activeSelf());

    // Claiming has to undo the whole display, including the icon's scale, which the pulse may have
    // left above 1.
    XPItemManager::instance->ClaimXPReward();
    EXPECT_FALSE(Wallet().OneTimeAnimate);
    EXPECT_FALSE(popup->XPCompleteButton->activeSelf());
    EXPECT_EQ(header.XpIcon->sprite, header.BlueXP);
    EXPECT_FALSE(header.xpIconPulsing());
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);

    // Full again: the display starts a second time, with its sound once more.
    XPItemManager::instance->IncreaseXP(200);
    // The count runs over the whole test, so 2 means exactly one more sound since the claim.
    EXPECT_EQ(Count("XpBarFill"), 2);
}

TEST_F(WalletTest, XPTutorialHandOnlyUntilTheFirstLevelRewardIsClaimed) {
    GameFixture game;
    game.Start();
    Keys().SetEXPPanelRewardClaim();
    XPItemManager::instance->IncreaseXP(100);
    // Shows that the full display did start; without this, a hidden hand could just mean that
    // nothing had happened.
    EXPECT_TRUE(Wallet().OneTimeAnimate);
    EXPECT_FALSE(Header().EXPTutorialHand->activeSelf());
}

TEST_F(WalletTest, CollectibleAmountsComeFromTheKindsTables) {
    GameFixture game;
    game.Start();
    const auto& a = game.content().amounts;
    // The first argument picks the table (1 XP, 2 gems, 3 coins, 4 energy), the second the entry
    // in it. Expected values are read from the fixture content, so changing its numbers does not
    // break the test.
    EXPECT_EQ(Wallet().GetCurrencyAmount(1, 2), a.XPItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor[2]);
    EXPECT_EQ(Wallet().GetCurrencyAmount(2, 0),
              a.GemItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor[0]);
    EXPECT_EQ(Wallet().GetCurrencyAmount(3, 5),
              a.CoinItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor[5]);
    EXPECT_EQ(Wallet().GetCurrencyAmount(4, 1), a.EnergyItemManager.AmountIncreaseFactor[1]);
    // Kinds outside 1 to 4 have no table and give a flat 4.
    EXPECT_EQ(Wallet().GetCurrencyAmount(0, 1), 4);
    EXPECT_EQ(Wallet().GetCurrencyAmount(7, 1), 4);
    // A level past the table pays nothing instead of reading beyond it.
    EXPECT_EQ(Wallet().GetCurrencyAmount(3, 99), 0);
    EXPECT_EQ(Wallet().GetCurrencyAmount(3, -1), 0);
}

TEST_F(WalletTest, ProductCheckCountsEveryEntryOnTheOpenGrid) {
    GameFixture game;
    game.Start();
    struct Counts : ProductCounter {
        // Mutable because the counter's method is const but has to record each question.
        mutable std::vector<std::pair<std::string, int>> asked;
        int HowManyItemAvailable(const std::string& name, int grid) const override {
            asked.push_back({name, grid});
            return name == "Rusty Bolt" ? 3 : 0;
        }
    } board;
    // Declared after the board, so the token is destroyed first and the port is released while the
    // board still exists.
    auto bound = Port<ProductCounter>::Bind(board);
    const auto& asked = board.asked;
    auto need = [](ProductRef ref, int amount) {
        ProductRequiredData d;
        d.productIDsData = ref;
        d.ProductAmount = amount;
        return d;
    };
    const ProductRef bolt{0, 0, -1, 0};
    auto* router = CurrencyManagerScript::Instance;
    // With nothing required, the check passes.
    EXPECT_TRUE(router->ProductIsGreater({}));
    // Entries are compared one by one with the 3 bolts on the board, not added up: 2 and 3 both
    // pass although together they ask for 5. In the next list the 4 alone causes the refusal.
    std::vector<ProductRequiredData> enough{need(bolt, 2), need(bolt, 3)};
    EXPECT_TRUE(router->ProductIsGreater(enough));
    std::vector<ProductRequiredData> tooMany{need(bolt, 2), need(bolt, 4)};
    EXPECT_FALSE(router->ProductRequiredCheck(tooMany));
    std::vector<ProductRequiredData> unknown{need({9, 9, 9, 9}, 1)};
    EXPECT_FALSE(router->ProductIsGreater(unknown));
    UIManagerScript::Instance->GridID = 1;
    // The result does not matter here; the call is made to see which grid the counter is asked
    // about.
    router->ProductIsGreater(enough);
    EXPECT_EQ(asked.back(), (std::pair<std::string, int>{"Rusty Bolt", 1}));
}

TEST_F(WalletTest, HeaderButtonsOpenAndCloseTheXPPopUpWithTheClickSound) {
    GameFixture game;
    game.Start();
    struct Panel : EnergyButtonHandler {
        int asked = 0;
        void LessEnergyBtn() override { ++asked; }
    } panel;
    auto bound = Port<EnergyButtonHandler>::Bind(panel);
    const int& lessEnergyAsked = panel.asked;
    GameObject* popup = Header()._XPPopupScript->gameObject();
    Header().XpPopUpOpen();
    EXPECT_TRUE(popup->activeSelf());
    // One press does two things: it passes the request to the bound handler and closes the popup.
    Header().LessEnergyButton();
    EXPECT_EQ(lessEnergyAsked, 1);
    EXPECT_FALSE(popup->activeSelf());
    Header().XpPopUpOpen();
    Header().XpPopUpClose();
    EXPECT_FALSE(popup->activeSelf());
    // One click for each of the four calls: open, less energy, open, close.
    EXPECT_EQ(Count("ClickSound"), 4);
}

TEST_F(WalletTest, TearingDownClearsEveryInstance) {
    {
        // The inner scope destroys the game before the checks below. The two checks inside it show
        // that instances were set, so null afterwards is a real change.
        GameFixture game;
        game.Start();
        EXPECT_NE(GameCurrencyHandler::instance, nullptr);
        EXPECT_NE(PopUpPanelScript::Instance, nullptr);
    }
    // Compared directly, because helpers such as Wallet() dereference the pointer. An instance
    // left set would point into a destroyed scene when the next test runs.
    EXPECT_EQ(GameCurrencyHandler::instance, nullptr);
    EXPECT_EQ(CurrencyHeaderScript::instance, nullptr);
    EXPECT_EQ(CurrencyManagerScript::Instance, nullptr);
    EXPECT_EQ(EnergyItemManager::instance, nullptr);
    EXPECT_EQ(XPItemManager::instance, nullptr);
    EXPECT_EQ(CurrencyAnimations::Instance, nullptr);
    EXPECT_EQ(PopUpPanelScript::Instance, nullptr);
    EXPECT_EQ(TimeManager::instance, nullptr);
    EXPECT_EQ(CurrencyAnimationHandler::instance, nullptr);
}

}  // namespace
}  // namespace hv::test
