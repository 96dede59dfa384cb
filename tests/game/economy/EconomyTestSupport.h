#pragma once
// The real game scene for economy tests, with the outward ports recorded: sounds,
// currency sounds, analytics events, queued reward items. The recorders are bound before
// any scene is built, so the scene's own hookup leaves these ports to them; their tokens
// go with the test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/AnalyticsSink.h"
#include "game/board/GameKeys.h"
#include "game/board/SoundPlayer.h"
#include "game/economy/CurrencyAnimations.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/CurrencyManagerScript.h"
#include "game/economy/CurrencySoundPlayer.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/progression/RewardQueueSink.h"
#include "game/progression/XPItemManager.h"

namespace hv::test {

struct QueuedItem {
    int grid;
    ProductRef item;
};

class EconomyTest : public ::testing::Test,
                    private SoundPlayer,
                    private CurrencySoundPlayer,
                    private AnalyticsSink,
                    private RewardQueueSink {
protected:
    void SetUp() override {
        soundPort_ = Port<SoundPlayer>::Bind(*this);
        currencySoundPort_ = Port<CurrencySoundPlayer>::Bind(*this);
        analyticsPort_ = Port<AnalyticsSink>::Bind(*this);
        queuePort_ = Port<RewardQueueSink>::Bind(*this);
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

private:
    void Play(const std::string& s) override { sounds.push_back(s); }
    void PlayFor(int positionid) override { currencySounds.push_back(positionid); }
    void Event(const std::string& e) override { events.push_back(e); }
    void QueueRewardItem(int g, const ProductRef& r) override { queued.push_back({g, r}); }

    Port<SoundPlayer>::Token soundPort_;
    Port<CurrencySoundPlayer>::Token currencySoundPort_;
    Port<AnalyticsSink>::Token analyticsPort_;
    Port<RewardQueueSink>::Token queuePort_;
};

}  // namespace hv::test
