#pragma once
// A started game on the fixture content with the board open, and the player's hands:
// taps and drags through the pointer queue, plus placing an item the way the board does.
#include <functional>

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "game/board/BoardQueries.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/economy/GameCurrencyHandler.h"

namespace hv::test {

class ThrowerPlay : public ::testing::Test {
protected:
    explicit ThrowerPlay(std::function<void(GameContent&)> change = {}) : game(std::move(change)) {}
    void SetUp() override { Begin(); }

    void Begin() {
        // Past the tutorial's merge-hand lesson, so thrown items are drawn from the whole line.
        game.Start([](PrefStore& p) {
            p.SetInt("ClearAllPref", 1);
            p.SetInt("MergeHanadAnimationSaveData", 1);
        });
        game.Frames(5);
    }
    void Pointer(PointerPhase p, Vector2 at) {
        game.engine().input().Queue({p, at});
        game.Frames(1);
    }
    // A tap, then time for the item to settle: a release sends it home for 0.35 s and a
    // press meanwhile is ignored.
    void Tap(MergeInfo* v, Vector2 releaseOffset = {}) {
        Vector2 at = v->transform().position().xy();
        Pointer(PointerPhase::Down, at);
        Pointer(PointerPhase::Up, at + releaseOffset);
        game.Frames(25);
    }
    void Drag(MergeInfo* from, MergeInfo* to) {
        Vector2 a = from->transform().position().xy(), b = to->transform().position().xy();
        Pointer(PointerPhase::Down, a);
        for (int i = 1; i <= 6; ++i) Pointer(PointerPhase::Move, a + (b - a) * (static_cast<float>(i) / 6));
        Pointer(PointerPhase::Move, b);
        game.Frames(2);
        Pointer(PointerPhase::Up, b);
        game.Frames(40);
    }
    MergeInfo* Place(int main, int line, int type, int level, int grid = 0) {
        auto before = MergeManager::Instance->FindEmptySlot(grid);
        MergeManager::Instance->SecondItemThrower(main, line, type, level, nullptr, grid);
        game.Frames(40);
        for (ItemSlotInfo* c : before)
            if (!c->slotInfo.Empty) return c->MergeItemStore.get();
        return nullptr;
    }
    void SetEnergy(int amount, int grid = 0) {
        auto* wallet = GameCurrencyHandler::instance;
        wallet->AddToEnergy(amount - wallet->EnergyOf(grid), grid);
    }
    int Energy(int grid = 0) const { return GameCurrencyHandler::instance->EnergyOf(grid); }
    // Items of a product on a grid, the thrower's own line excluded by identity.
    int CountOf(ProductRef identity, int grid = 0) const {
        int n = 0;
        for (MergeInfo* v : MergeManager::Instance->ItemsOf(grid))
            if (v->merge.Identity() == identity) ++n;
        return n;
    }
    int ItemCount(int grid = 0) const { return static_cast<int>(MergeManager::Instance->ItemsOf(grid).size()); }

    GameFixture game;
};

}  // namespace hv::test
