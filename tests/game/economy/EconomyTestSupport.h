#pragma once
// The real game scene for economy tests, with the outward hooks recorded: sounds,
// currency sounds, analytics events, queued reward items. Hooks are static, so every
// test starts and ends with them cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/GameKeys.h"
#include "game/economy/CurrencyAnimations.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/CurrencyManagerScript.h"
#include "game/economy/EconomyHooks.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/RewardQueueHook.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/progression/XPItemManager.h"

namespace hv::test {

struct QueuedItem {
    int grid;
    ProductRef item;
};

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override { Hook(); }
    void TearDown() override {
        EconomyHooks::Reset();
        RewardQueueHook::queueRewardItem = {};
        PopUpPanelScript::hooks = {};
    }
    void Hook() {
        EconomyHooks::Reset();
        EconomyHooks::playSound = [this](const std::string& s) { sounds.push_back(s); };
        EconomyHooks::playCurrencySound = [this](int p) { currencySounds.push_back(p); };
        EconomyHooks::customEvent = [this](const std::string& e) { events.push_back(e); };
        RewardQueueHook::queueRewardItem = [this](int g, const ProductRef& r) { queued.push_back({g, r}); };
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (auto& s : sounds) n += s == sound;
        return n;
    }

    static GameCurrencyHandler& Wallet() { return *GameCurrencyHandler::instance; }
    static EnergyItemManager& Energy() { return *EnergyItemManager::instance; }
    static CurrencyHeaderScript& Header() { return *CurrencyHeaderScript::instance; }
    static GameKeys& Keys() { return *GameKeys::instance; }
    static std::string HeaderText(const Ref<Text>& label) { return label ? label->text : "<none>"; }
    // Sets one grid's energy the way gameplay does: through the wallet, then the status check.
    static void SetEnergy(int grid, int value) {
        Wallet().AddToEnergy(value - Wallet().EnergyOf(grid), grid);
        Energy().CheckStatus();
    }
    // Sets level, threshold and XP in the store and the wallet.
    static void SetProgress(int level, int threshold, int xp) {
        Keys().SetLevelNumber(level);
        Keys().SetTotalXP(threshold);
        Wallet().AddToXP(xp - Wallet().XP);
    }

    std::vector<std::string> sounds;
    std::vector<int> currencySounds;
    std::vector<std::string> events;
    std::vector<QueuedItem> queued;
};

}  // namespace hv::test
