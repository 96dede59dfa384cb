#pragma once
// The preference-store facade for the main keys: balances, XP, level, energy, slot sets
// and a few flags. Created with the game scene; on creation it registers `instance` and
// writes the first-launch values when the save has never been initialised.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/board/Merge.h"

namespace hv {

class PrefStore;

class GameKeys final : public ComponentOf<GameKeys> {
public:
    static GameKeys* instance;

    // Designer-set start values.
    int StartEXPPointsRequired = 100;
    int StartCoins = 0;
    int StartGems = 0;
    std::vector<int> StartEnergy{100, 100};
    // Number of free thrower refills when no remote values holder is in the scene.
    int FreeRechargeLimit = 1;

    void Awake() override;
    void OnDestroy() override;

    void Initialization();
    bool GameVersionHasKey(int n) const;
    void SetGameVerionKey(int n, int value);
    int GetGameVersionKey(int n) const;
    void SetCoins(int v);
    int GetCoins() const;
    void SetGems(int v);
    int GetGems() const;
    void SetXP(int v);
    int GetXP() const;
    void SetTotalXP(int v);
    int GetTotalXP() const;
    void SetEnergy(const std::vector<int>& energy);
    std::vector<int> GetEnergy() const;
    void SetLevelNumber(int v);
    int GetLevelNumber() const;
    bool HasKeyMySetItems(int managerid, int id) const;
    // False when the set has no key (its first launch). A saved text that does not parse
    // reads as the previous copy's record when that parses, else as an empty record.
    void SetMySetItems(int managerid, int id, const SetItems& items);
    // The same with the record's text already made (ToJsonText), and the stamp of the text
    // under the set's key (PrefStore::StringStamp).
    void SetMySetItemsText(int managerid, int id, const std::string& text);
    std::uint64_t MySetItemsStamp(int managerid, int id) const;
    // False when the key is missing or its text does not parse (logged).
    bool GetMySetItems(int managerid, int id, SetItems* out) const;
    void SetItemsCreationCount(int v);
    int GetItemsCreationCount() const;
    void FreeRechargeCollected();
    bool CanUserRechargeFree() const;
    void SetReducedTimeEnergy(const std::string& v);
    std::string GetReducedTimeEnergy() const;
    bool HasKeyTimerEnergy() const;
    void SetTimerEnergy(float v);
    float GetTimerEnergy() const;
    void SetEXPPanelRewardClaim();
    bool GetEXPRewardClaimStatus() const;
    void SideTaskDataSave(int sidetaskid, int subtask);
    bool SideTaskStatus(int sidetaskid, int subtask) const;

    static std::string SetItemsKey(int managerid, int id);

private:
    static PrefStore& Store();
};

// Runs once per installation, before the first-launch values are written: clears every
// key left by an earlier installation, then marks the wipe as done. A store salvaged from
// damaged files is never wiped: its missing mark is taken for a damaged line.
void RunOneTimeWipe(PrefStore& store);

}  // namespace hv
