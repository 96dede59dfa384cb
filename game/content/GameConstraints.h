#pragma once
// The one home of the game's save-key names and of the storage row's id. Each key's value
// equals its field name, as the save format has always had it. Composed keys are these
// prefixes followed directly by decimal ids, without separators. The content checks read
// the same names, so a product (whose name is its storage stack key) never meets a key.
namespace hv {

struct GameConstraints {
    // The slot-set id of the storage row, and so the SlotID and cell ParentID of every
    // item and cell in it; designer slot sets never use it.
    static constexpr int StorageId = 100;

    // Balances, progress and energy.
    static constexpr const char* GameVersion = "GameVersion";  // + version number
    static constexpr const char* ClearAllPref = "ClearAllPref";
    static constexpr const char* Coins = "Coins";
    static constexpr const char* Gems = "Gems";
    static constexpr const char* Energy = "Energy";
    static constexpr const char* Level = "Level";
    static constexpr const char* LevelProgression = "LevelProgression";
    static constexpr const char* TotalLevelProgression = "TotalLevelProgression";
    static constexpr const char* ItemsCreationCount = "ItemsCreationCount";
    static constexpr const char* CanUserBuyFreeRecharge = "CanUserBuyFreeRecharge";
    static constexpr const char* ReduceTimeEnergy = "ReduceTimeEnergy";
    static constexpr const char* TimerEnergy = "TimerEnergy";
    static constexpr const char* FirstTimeEXPRewardClaim = "FirstTimeEXPRewardClaim";

    // The board.
    static constexpr const char* SetItems = "SetItems";                // + board id + slot-set id
    static constexpr const char* ThrowerTimeSave = "ThrowerTimeSave";  // + the item's four indices
    static constexpr const char* RewardQueue = "GetRewardItemStore";
    static constexpr const char* LessEnergy = "LessEnergy";
    static constexpr const char* ThrownItemsFromWholeLine = "MergeHanadAnimationSaveData";
    static constexpr const char* StorageCellsBought = "RewardAdCount";
    static constexpr const char* StorageCellTutorial = "INVENTORYNEWCELLTUTORIAL";
    static constexpr const char* StorageIndex = "INVENTORYINDEX";
};

}  // namespace hv
