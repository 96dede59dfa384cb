#pragma once
// The names of the main preference keys; each value equals its field name. Composed keys
// are these prefixes followed directly by decimal ids, without separators.
namespace hv {

struct GameConstraints {
    static constexpr const char* GameVersion = "GameVersion";
    static constexpr const char* Coins = "Coins";
    static constexpr const char* Gems = "Gems";
    static constexpr const char* Energy = "Energy";
    static constexpr const char* Level = "Level";
    static constexpr const char* LevelProgression = "LevelProgression";
    static constexpr const char* TotalLevelProgression = "TotalLevelProgression";
    static constexpr const char* SetItems = "SetItems";
    static constexpr const char* ItemsCreationCount = "ItemsCreationCount";
    static constexpr const char* CanUserBuyFreeRecharge = "CanUserBuyFreeRecharge";
    static constexpr const char* ReduceTimeEnergy = "ReduceTimeEnergy";
    static constexpr const char* TimerEnergy = "TimerEnergy";
};

}  // namespace hv
