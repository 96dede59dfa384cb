// What the game makes of a save that came through damaged: the store kept what it could,
// and the game must neither throw that away nor hand out again what the player already has.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "engine/core/Log.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SetOfItemManager.h"

namespace hv::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, which DamageEntry then reports as a key not found.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Breaks the check of the entry line of `key`, as a flipped bit on the disk would.
void DamageEntry(const fs::path& file, const std::string& key) {
    std::string bytes = ReadBytes(file);
    // The spaces on both sides keep a key from matching inside a longer one, such as Level inside
    // TotalLevelProgression.
    const std::size_t line = bytes.find(" " + key + " ");
    // A failed ASSERT leaves only this helper; the calling test runs on with the file undamaged.
    ASSERT_NE(line, std::string::npos) << key;
    const std::size_t end = bytes.find('\n', line);
    // Whatever digit stands there changes: 0 becomes 1, and anything else becomes 0.
    bytes[end - 1] = bytes[end - 1] == '0' ? '1' : '0';  // the last digit of the entry's check
    WriteBytes(file, bytes);
}

// Looks the set up in the current MergeManager and returns a pointer the grid still owns, so the
// tests ask again after a restart instead of keeping it.
SetOfItemManager* Set(int grid, int index) {
    return MergeManager::Instance->gridSlot[static_cast<std::size_t>(grid)]
        .SetOfItemManagers[static_cast<std::size_t>(index)]
        .get();
}

int Filled(const SetOfItemManager* set) {
    int n = 0;
    for (const auto& c : set->slots) n += !c->slotInfo.Empty;
    return n;
}

int FilledOnGrid0() {
    int n = 0;
    for (const auto& s : MergeManager::Instance->gridSlot[0].SetOfItemManagers) n += Filled(s.get());
    return n;
}

// Takes one item off grid 0, so the board differs from the designer's start.
void RemoveOneItem() {
    // Needs at least one item on grid 0, since front() of an empty list is undefined.
    MergeInfo* v = MergeManager::Instance->ItemsOf(0).front();
    MergeManager::Instance->DisableThisItem(v, v->Slot.get());
}

TEST(SaveRecovery, ASalvagedSaveMissingItsMarksKeepsWalletAndBoard) {
    const std::vector<std::vector<std::string>> cases = {
        {"ClearAllPref"}, {"GameVersion1"}, {"ClearAllPref", "GameVersion1"}};
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.size() == 2 ? "both marks" : damaged[0]);
        GameFixture game;
        Engine& first = game.Start();
        const fs::path folder = first.prefs().folder();
        GameKeys::instance->SetCoins(500);
        GameKeys::instance->SetGems(7);
        RemoveOneItem();
        // Counted after the removal, so a board rebuilt from the start items would have more cells
        // filled than this and fail below.
        const int filled = FilledOnGrid0();
        game.Close();
        // With the backup gone, the next start has only the damaged main file to recover from.
        fs::remove(folder / PrefStore::kBackupName);
        for (const auto& key : damaged) DamageEntry(folder / PrefStore::kFileName, key);
        DamageEntry(folder / PrefStore::kFileName, "Gems");  // a value truly lost with them

        Engine& e = game.Start();
        ASSERT_TRUE(e.prefs().salvaged());
        EXPECT_EQ(GameKeys::instance->GetCoins(), 500) << "one damaged line reset the wallet";
        // The 7 gems saved above sat on a damaged line, so the start value is expected, while the
        // undamaged coins line keeps its 500.
        EXPECT_EQ(GameKeys::instance->GetGems(), GameKeys::instance->StartGems)
            << "a missing value gets its start value";
        EXPECT_EQ(FilledOnGrid0(), filled) << "the board was wiped and rebuilt from the designer's items";
        // Both marks must be present again after the start, including those whose lines were
        // damaged.
        EXPECT_TRUE(e.prefs().HasKey("ClearAllPref"));
        EXPECT_TRUE(GameKeys::instance->GameVersionHasKey(1));
    }
}

TEST(SaveRecovery, ASlotSetThatDoesNotParseTakesThePreviousCopyElseStartsEmpty) {
    GameFixture game;
    Engine& first = game.Start();
    const fs::path folder = first.prefs().folder();
    SetOfItemManager* set = Set(0, 2);
    const std::string key = GameKeys::SetItemsKey(MergeManager::Instance->Id, set->id);
    RemoveOneItem();
    const int saved = Filled(set);
    // With nothing in the set, the two outcomes compared below, kept and empty, would look alike.
    ASSERT_GT(saved, 0);
    game.Close();
    {
        // The main copy's record is cut short; the previous copy (the save just closed) is fine.
        PrefStore p(folder);
        p.SetString(key, "{\"merge\":[{\"MainItemIndex\":0");
        ASSERT_TRUE(p.Flush());
    }
    Log::Clear();
    game.Start();
    EXPECT_EQ(Filled(Set(0, 2)), saved);
    EXPECT_TRUE(Log::Contains("Saved slot set " + key + " does not parse; the previous copy's record is used"));
    game.Close();
    {
        PrefStore p(folder);
        p.SetString(key, "not json");
        ASSERT_TRUE(p.Flush());
        // The second flush pushes the first broken text into the previous copy, so neither copy
        // holds a readable record.
        p.SetString(key, "still not json");
        ASSERT_TRUE(p.Flush());
    }
    Log::Clear();
    game.Start();
    EXPECT_EQ(Filled(Set(0, 2)), 0) << "the designer's start items were handed out again";
    EXPECT_TRUE(Log::Contains("has no readable previous copy; the set starts empty"));
}

TEST(SaveRecovery, AQueueEntryMissingAMemberIsLoggedAndTheRestOfItsListKept) {
    GameFixture game;
    game.Start([](PrefStore& p) {
        // Marks the one-time wipe as done; otherwise the start would clear the queue prepared
        // here.
        p.SetInt("ClearAllPref", 1);
        p.SetString("GetRewardItemStore",
                    R"([{"allItemStore":[{"itemstore":[]},{"itemstore":[)"
                    R"({"GridID":0,"MainItemIndex":0,"ThrowerIndex":0,"ItemTypeIndex":0,"MergeLevelIndex":1},)"
                    R"({"GridID":0,"MainItemIndex":0,"ThrowerIndex":0,"ItemTypeIndex":0},)"
                    R"({"GridID":0,"MainItemIndex":0,"ThrowerIndex":0,"ItemTypeIndex":0,"MergeLevelIndex":2}]}]}])");
    });
    game.Frames(1);
    const auto& simple = MergeManager::Instance->gridItemStore[0].allItemStore[1].itemstore;
    // The middle one of the three entries lacks MergeLevelIndex and is dropped, which leaves
    // levels 1 and 2; the log counts entries from 0 and so names it entry 1.
    ASSERT_EQ(simple.size(), 2u);
    EXPECT_EQ(simple[0].MergeLevelIndex, 1);
    EXPECT_EQ(simple[1].MergeLevelIndex, 2);
    EXPECT_TRUE(Log::Contains("Reward queue entry 1 lacks one of"));
}

}  // namespace
}  // namespace hv::test
