#pragma once
// The wallet: coins, gems, XP and the energy of each board grid. Every change is written
// to the preference store at once through the store facade; amounts never go below 0,
// and the wallet never refuses a spend (callers that must not overspend compare first).
// Created with the game scene: it loads the stored amounts when it is created and fills
// the header once, 0.1 s after it starts. None of the adds refreshes the header; callers
// call UpdateUI, directly or when their animation lands.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/WalletEnergy.h"

namespace hv {

class GameKeys;
struct AmountTables;

class GameCurrencyHandler : public ComponentOf<GameCurrencyHandler>, private WalletEnergy {
public:
    static GameCurrencyHandler* instance;
    // Grids that hold energy: 0 the main board, 1 the side-task board.
    static constexpr int kGridCount = 2;

    int Coins = 0;
    int Gems = 0;
    int XP = 0;
    std::vector<int> Energy = std::vector<int>(kGridCount, 0);
    bool OneTimeAnimate = false;  // the XP-full display has been started

    // Designer-set.
    Ref<GameKeys> GK;
    const AmountTables* amounts = nullptr;  // the collectible managers' amount tables

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void AddToCoins(int amount);
    void AddToGems(int amount);
    void AddToXP(int amount);
    void AddToEnergy(int amount, int gridid);
    void UpdateUI();
    int GetCurrencyAmount(int index, int mergelevel) const;

    // Energy of one grid; 0 for a grid that holds none.
    int EnergyOf(int gridid) const override;
    // The grid whose board is open (its energy is the one shown and spent).
    static int OpenGridID();
    // The stored level and the XP needed for the next one.
    int LevelNumber() const;
    int XPNeeded() const;

private:
    Port<WalletEnergy>::Token port_;  // the board asks the wallet's energy through it
};

}  // namespace hv
