#include "game/board/GameKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/PrefEncodings.h"
#include "game/content/GameConstraints.h"
#include "game/services/RemoteValues.h"

namespace hv {

GameKeys* GameKeys::instance = nullptr;

PrefStore& GameKeys::Store() { return Engine::Current()->prefs(); }

void RunOneTimeWipe(PrefStore& store) {
    if (store.HasKey(GameConstraints::ClearAllPref)) return;
    if (store.salvaged()) {
        // The mark may have been in the damaged part of the save: what survived is the
        // player's progress, not an earlier installation's leftovers.
        Log::Write("ClearAllPref is missing from a damaged save; the values that survived are kept");
        store.SetInt(GameConstraints::ClearAllPref, 1);
        return;
    }
    // The mark must follow DeleteAll, which would erase it as well; in the other order each start
    // would wipe the save again.
    store.DeleteAll();
    store.SetInt(GameConstraints::ClearAllPref, 1);
}

void GameKeys::Awake() {
    instance = this;
    // The wipe has to come before Initialization, or it would delete the start values and the
    // version mark just written.
    RunOneTimeWipe(Store());
    Initialization();
}

void GameKeys::OnDestroy() {
    // Clears the pointer only while it still refers to this object, so a newer GameKeys that has
    // registered itself stays reachable.
    if (instance == this) instance = nullptr;
}

void GameKeys::Initialization() {
    // The presence of the key "GameVersion1" marks an initialised save; its value is not looked at
    // here.
    if (GameVersionHasKey(1)) return;
    // In a damaged save the version mark may be lost with its line while the balances
    // survived: then only the keys that are really missing get their start values.
    const bool salvaged = Store().salvaged();
    if (salvaged) Log::Write("GameVersion1 is missing from a damaged save; only missing values get their start values");
    // In a normal store the setter runs unconditionally. In a salvaged one, a surviving Coins of
    // 250 stays, while a missing Energy still gets its start values.
    auto start = [&](const char* key, auto set) {
        if (!salvaged || !Store().HasKey(key)) set();
    };
    SetGameVerionKey(1, 1);
    start(GameConstraints::Coins, [&] { SetCoins(StartCoins); });
    start(GameConstraints::Gems, [&] { SetGems(StartGems); });
    start(GameConstraints::LevelProgression, [&] { SetXP(0); });
    // This starts at StartEXPPointsRequired (100 by default), not at zero like the XP above.
    start(GameConstraints::TotalLevelProgression, [&] { SetTotalXP(StartEXPPointsRequired); });
    start(GameConstraints::Level, [&] { SetLevelNumber(1); });
    start(GameConstraints::Energy, [&] { SetEnergy(StartEnergy); });
    start(GameConstraints::CanUserBuyFreeRecharge, [&] { Store().SetInt(GameConstraints::CanUserBuyFreeRecharge, 0); });
}

static std::string VersionKey(int n) { return std::string(GameConstraints::GameVersion) + std::to_string(n); }

bool GameKeys::GameVersionHasKey(int n) const { return Store().HasKey(VersionKey(n)); }
void GameKeys::SetGameVerionKey(int n, int value) { Store().SetInt(VersionKey(n), value); }
int GameKeys::GetGameVersionKey(int n) const { return Store().GetInt(VersionKey(n), 0); }
void GameKeys::SetCoins(int v) { Store().SetInt(GameConstraints::Coins, v); }
int GameKeys::GetCoins() const { return Store().GetInt(GameConstraints::Coins, 0); }
void GameKeys::SetGems(int v) { Store().SetInt(GameConstraints::Gems, v); }
int GameKeys::GetGems() const { return Store().GetInt(GameConstraints::Gems, 0); }
void GameKeys::SetXP(int v) { Store().SetInt(GameConstraints::LevelProgression, v); }
int GameKeys::GetXP() const { return Store().GetInt(GameConstraints::LevelProgression, 0); }
void GameKeys::SetTotalXP(int v) { Store().SetInt(GameConstraints::TotalLevelProgression, v); }
int GameKeys::GetTotalXP() const { return Store().GetInt(GameConstraints::TotalLevelProgression, 0); }
void GameKeys::SetEnergy(const std::vector<int>& e) { prefs::SetIntArray(Store(), GameConstraints::Energy, e); }
std::vector<int> GameKeys::GetEnergy() const { return prefs::GetIntArray(Store(), GameConstraints::Energy); }
void GameKeys::SetLevelNumber(int v) { Store().SetInt(GameConstraints::Level, v); }
// Falls back to 1, the same level Initialization writes, so a missing key never reads as level 0.
int GameKeys::GetLevelNumber() const { return Store().GetInt(GameConstraints::Level, 1); }

// Manager 2 with set 5 gives "SetItems25". Saved sets are found only by this exact text, so
// changing the format would cut off existing saves.
std::string GameKeys::SetItemsKey(int managerid, int id) {
    return std::string(GameConstraints::SetItems) + std::to_string(managerid) + std::to_string(id);
}

bool GameKeys::HasKeyMySetItems(int managerid, int id) const { return Store().HasKey(SetItemsKey(managerid, id)); }

void GameKeys::SetMySetItems(int managerid, int id, const SetItems& items) {
    SetMySetItemsText(managerid, id, ToJsonText(items));
}

void GameKeys::SetMySetItemsText(int managerid, int id, const std::string& text) {
    Store().SetString(SetItemsKey(managerid, id), text);
}

std::uint64_t GameKeys::MySetItemsStamp(int managerid, int id) const {
    return Store().StringStamp(SetItemsKey(managerid, id));
}

// Returns false only when the key is missing, and then leaves *out untouched. Once the key exists
// the result is true, even if the text was unreadable and *out holds the backup's record or an
// empty one; only the log tells these cases apart.
bool GameKeys::GetMySetItems(int managerid, int id, SetItems* out) const {
    std::string key = SetItemsKey(managerid, id);
    if (!Store().HasKey(key)) return false;
    // Parsing goes into a local first, so a failed parse cannot leave half-read data in *out.
    SetItems parsed;
    if (FromJsonText(Store().GetString(key), parsed)) {
        *out = std::move(parsed);
        return true;
    }
    // The designer's start items would hand out again parts that were merged long ago, so
    // a set that does not parse takes the previous copy's record, or else starts empty.
    const auto backup = Store().BackupValue(key);
    // get_if yields null when the backup value is not a string, so such a value counts as having
    // no previous copy.
    const std::string* text = backup ? std::get_if<std::string>(&*backup) : nullptr;
    if (text && FromJsonText(*text, parsed)) {
        Log::Write("Saved slot set " + key + " does not parse; the previous copy's record is used");
        *out = std::move(parsed);
    } else {
        Log::Write("Saved slot set " + key + " does not parse and has no readable previous copy; the set starts empty");
        *out = SetItems{};
    }
    return true;
}

void GameKeys::SetItemsCreationCount(int v) { Store().SetInt(GameConstraints::ItemsCreationCount, v); }
int GameKeys::GetItemsCreationCount() const { return Store().GetInt(GameConstraints::ItemsCreationCount, 99); }

// Counts one used refill; CanUserRechargeFree compares this running total with the limit.
void GameKeys::FreeRechargeCollected() {
    Store().SetInt(GameConstraints::CanUserBuyFreeRecharge,
                   Store().GetInt(GameConstraints::CanUserBuyFreeRecharge, 0) + 1);
}

bool GameKeys::CanUserRechargeFree() const {
    // The number of free refills is a remote value; without the remote holder in the
    // scene the designer's number stands.
    const int limit = RemoteValues::_instance ? RemoteValues::_instance->GetFreeFillThrowerValue() : FreeRechargeLimit;
    // The comparison is strict: with a limit of 1, a count of 0 allows a refill, and after one
    // FreeRechargeCollected 1 < 1 refuses the next. A limit of 0 allows none.
    return Store().GetInt(GameConstraints::CanUserBuyFreeRecharge, 0) < limit;
}

void GameKeys::SetReducedTimeEnergy(const std::string& v) { Store().SetString(GameConstraints::ReduceTimeEnergy, v); }
std::string GameKeys::GetReducedTimeEnergy() const { return Store().GetString(GameConstraints::ReduceTimeEnergy, "0"); }
bool GameKeys::HasKeyTimerEnergy() const { return Store().HasKey(GameConstraints::TimerEnergy); }
void GameKeys::SetTimerEnergy(float v) { Store().SetFloat(GameConstraints::TimerEnergy, v); }
float GameKeys::GetTimerEnergy() const { return Store().GetFloat(GameConstraints::TimerEnergy, 0); }

void GameKeys::SetEXPPanelRewardClaim() {
    Store().SetInt(GameConstraints::FirstTimeEXPRewardClaim, 1);
    // Unlike the plain setters, this asks for a flush straight away, because a lost flag would
    // read as unclaimed again.
    Store().RequestFlush();
}
bool GameKeys::GetEXPRewardClaimStatus() const {
    return Store().GetInt(GameConstraints::FirstTimeEXPRewardClaim, 0) == 1;
}

void GameKeys::SideTaskDataSave(int sidetaskid, int subtask) {
    // Task 3 with subtask 2 is stored as "SideTaskDataSave32". SideTaskStatus builds the same text
    // by itself, so both must change together.
    prefs::SetBool(Store(), "SideTaskDataSave" + std::to_string(sidetaskid) + std::to_string(subtask), true);
    Store().RequestFlush();
}
bool GameKeys::SideTaskStatus(int sidetaskid, int subtask) const {
    return prefs::GetBool(Store(), "SideTaskDataSave" + std::to_string(sidetaskid) + std::to_string(subtask));
}

}  // namespace hv
