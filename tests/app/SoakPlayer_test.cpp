// The random player on the fixture content: short runs whose checks must all hold, a
// planted fault the checks must catch, and the board fault the player first found.
#include "app/tools/SoakPlayer.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../game/support/GameFixture.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/economy/GameCurrencyHandler.h"

namespace hv::test {
namespace {

class SoakRun : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("hv-soak-test-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    SoakOptions Options(long long actions) const {
        SoakOptions o;
        o.seed = GetParam();
        o.actions = actions;
        o.contentDir = FixtureContentDir();
        o.saveDir = folder_;
        return o;
    }
    std::filesystem::path folder_;
};

TEST_P(SoakRun, TwoThousandActionsKeepEveryInvariant) {
    const SoakReport r = SoakPlayer(Options(2000)).Run();
    std::ostringstream text;
    PrintSoakReport(r, text);
    ASSERT_TRUE(r.ok()) << text.str();
    EXPECT_EQ(r.actions, 2000);
    EXPECT_EQ(r.checks, 2001);  // the start, then every action
    // The run must have played the game, not only walked past it.
    EXPECT_GT(r.effects.count("merge") ? r.effects.at("merge") : 0, 100) << text.str();
    EXPECT_GT(r.effects.count("throw") ? r.effects.at("throw") : 0, 100) << text.str();
    EXPECT_GT(r.effects.count("collection") ? r.effects.at("collection") : 0, 0) << text.str();
    EXPECT_GT(r.reopenChecks, 10) << text.str();
}

TEST_P(SoakRun, AnItemTakenBehindTheGamesBackIsReported) {
    SoakOptions o = Options(400);
    o.afterEachAction = [](long long action) {
        if (action != 150) return;
        MergeManager* mm = MergeManager::Instance;
        std::vector<MergeInfo*> items = mm->ItemsOf(0);
        ASSERT_FALSE(items.empty());
        mm->DisableThisItem(items.front(), items.front()->Slot.get());
    };
    const SoakReport r = SoakPlayer(o).Run();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.actions, 151);
    EXPECT_NE(r.failures[0].find("with no cause"), std::string::npos) << r.failures[0];
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakRun, ::testing::Values(1u, 7u));

// Carrying a selected collectible over a full cell and letting go is a drag that found no
// cell: the item goes back and nothing is paid.
TEST(SoakFindings, ADraggedCollectibleLetGoOverAFullCellIsNotCollected) {
    GameFixture game;
    game.Start([](PrefStore& p) {
        p.SetInt("ClearAllPref", 1);
        p.SetInt("MergeHanadAnimationSaveData", 0);  // thrown items at type 0, level 0: XP
    });
    game.Frames(5);
    MergeManager* mm = MergeManager::Instance;
    auto empty = mm->FindEmptySlot(0);
    mm->SecondItemThrower(2, 1, 0, 0, nullptr, 0);
    game.Frames(40);
    MergeInfo* xp = nullptr;
    for (ItemSlotInfo* c : empty)
        if (!c->slotInfo.Empty) xp = c->MergeItemStore.get();
    ASSERT_NE(xp, nullptr);
    ASSERT_TRUE(xp->merge.AMIXP());
    // A full board, so the way to the nearest item of another kind crosses no empty cell.
    while (mm->checkEmptySlotAvailable(0)) mm->SecondItemThrower(0, 0, 0, 0, nullptr, 0);
    game.Frames(40);
    MergeInfo* other = nullptr;
    float nearest = 1e9f;
    for (MergeInfo* v : mm->ItemsOf(0)) {
        const float d = Vector3::Distance(v->transform().position(), xp->transform().position());
        if (v != xp && !v->MyEquivalent(*xp) && d < nearest) {
            nearest = d;
            other = v;
        }
    }
    ASSERT_NE(other, nullptr);
    ASSERT_LT(nearest, 1.2f);  // a neighbour

    auto pointer = [&](PointerPhase p, Vector2 at) {
        game.engine().input().Queue({p, at});
        game.Frames(1);
    };
    const Vector2 a = xp->transform().position().xy(), b = other->transform().position().xy();
    pointer(PointerPhase::Down, a);  // the first tap selects
    pointer(PointerPhase::Up, a);
    game.Frames(25);
    ASSERT_TRUE(xp->selected());
    const int before = GameCurrencyHandler::instance->XP;
    pointer(PointerPhase::Down, a);
    for (int i = 1; i <= 6; ++i) pointer(PointerPhase::Move, a + (b - a) * (static_cast<float>(i) / 6));
    game.Frames(2);
    pointer(PointerPhase::Up, b);
    game.Frames(40);
    EXPECT_EQ(GameCurrencyHandler::instance->XP, before);
    EXPECT_FALSE(mm->inPool(xp));
    EXPECT_EQ(xp->Slot->MergeItemStore.get(), xp);
}

}  // namespace
}  // namespace hv::test
