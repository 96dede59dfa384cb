// The game killed at random moments while it keeps going to the background (each time
// saving every slot set and flushing the store): whatever moment the kill lands on, the
// next start finds one complete save, the one before the kill or the one it was writing,
// never slot sets from two different saves.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../game/support/GameFixture.h"
#include "app/driver/Session.h"
#include "app/tools/SoakPlayer.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/GameObject.h"
#include "game/board/BoardQueries.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/ItemStore.h"
#include "game/board/Merge.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/PrefEncodings.h"
#include "game/board/SetOfItemManager.h"
#include "game/content/GameConstraints.h"
#include "game/economy/GameCurrencyHandler.h"

namespace hv::test {
namespace {

// Written by the child into the same flush as the board it describes, so a reader can tell
// whether the slot sets on disk all come from that one save.
constexpr const char* kGeneration = "CrashTest.Generation";
constexpr const char* kItems = "CrashTest.Items";

int LiveItems() {
    MergeManager* mm = MergeManager::Instance;
    return static_cast<int>(mm->ItemsOf(0).size() + mm->ItemsOf(1).size());
}

// Plays until killed: each round changes the board (an item thrown in, or one taken away
// once the board is full), writes what the board now holds, and goes to the background
// and back. A byte on `beat` after the start and after every round lets the parent aim
// its kill into a round whatever the build's speed. Never returns.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& folder, std::uint64_t seed, int beat) {
    SessionOptions options;
    options.saveDir = folder;
    options.contentDir = FixtureContentDir();
    options.seed = seed;
    Session session(options);
    if (!session.Start()) ::_exit(3);
    auto tick = [beat] {
        const char b = 1;
        if (::write(beat, &b, 1) != 1) ::_exit(4);
    };
    tick();
    Random random(seed);
    PrefStore& prefs = session.engine().prefs();
    for (int generation = prefs.GetInt(kGeneration, 0) + 1;; ++generation) {
        MergeManager* mm = MergeManager::Instance;
        if (mm->checkEmptySlotAvailable(0) && random.Range(0, 4) != 0) {
            mm->SecondItemThrower(0, 0, 0, random.Range(0, 4), nullptr, 0);
        } else if (std::vector<MergeInfo*> items = mm->ItemsOf(0); !items.empty()) {
            MergeInfo* v = items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
            mm->DisableThisItem(v, v->Slot.get());
        }
        session.Frames(1);
        prefs.SetInt(kGeneration, generation);
        prefs.SetInt(kItems, LiveItems());
        session.Background();
        session.Foreground();
        tick();
    }
}

struct SaveSeen {
    int generation = 0;
    int items = 0;
};

// Reads the store as the next start would and checks that it is one whole save.
SaveSeen ExpectCompleteSave(const std::filesystem::path& folder, const GameContent& content) {
    PrefStore store(folder);
    SaveSeen seen{store.GetInt(kGeneration, 0), 0};
    if (seen.generation == 0) return seen;  // killed before its first save: nothing to check
    auto count = [&](int id, std::size_t cells, bool storage) {
        const std::string key = GameKeys::SetItemsKey(content.board.Id, id);
        SetItems set;
        ASSERT_TRUE(store.HasKey(key)) << key;
        ASSERT_TRUE(FromJsonText(store.GetString(key), set)) << key << " does not parse";
        ASSERT_EQ(set.merge.size(), set.Slot.size()) << key;
        if (!storage) {
            ASSERT_EQ(set.Slot.size(), cells) << key;
        }
        for (std::size_t i = 0; i < set.Slot.size(); ++i) {
            if (set.Slot[i].Empty) continue;
            if (!storage) ++seen.items;
            if (storage) {
                // Every item in the storage row has a stack of at least one.
                const ProductIDsData* p = content.catalogue.Product(set.merge[i].Identity());
                ASSERT_NE(p, nullptr) << key;
                EXPECT_GE(store.GetInt(p->ProductName, 0), 1) << p->ProductName;
            }
        }
    };
    for (const auto& grid : content.board.gridSlot)
        for (const auto& set : grid.SetOfItemManagers) count(set.id, set.itemPositionData.size(), false);
    count(content.board.SetOfItemManagerStore.id, 0, true);
    EXPECT_EQ(seen.items, store.GetInt(kItems, -1))
        << "slot sets from more than one save (generation " << seen.generation << ")";
    return seen;
}

TEST(CrashConsistency, KilledAtRandomMomentsTheGameReopensOnOneCompleteSave) {
    const GameContent content = LoadFixtureContent();
    const auto folder = std::filesystem::temp_directory_path() / ("hv-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Random random(20270115);
    constexpr int kKills = 40;
    int lastGeneration = 0, advanced = 0;
    for (int i = 0; i < kKills; ++i) {
        std::cout.flush();
        int beat[2];
        ASSERT_EQ(::pipe(beat), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(beat[0]);
            PlayUntilKilled(folder, static_cast<std::uint64_t>(i + 1), beat[1]);
        }
        ::close(beat[1]);
        // Wait for the start and up to three rounds, then kill a random moment later: in a
        // round's board change, its save, its flush, or between rounds.
        const int rounds = 1 + random.Range(0, 4);
        char b;
        for (int r = 0; r < rounds && ::read(beat[0], &b, 1) == 1; ++r) {
        }
        ::usleep(static_cast<useconds_t>(random.Range(0, 25'000)));
        ::kill(child, SIGKILL);
        ::close(beat[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);

        const SaveSeen seen = ExpectCompleteSave(folder, content);
        if (HasFatalFailure()) return;
        EXPECT_GE(seen.generation, lastGeneration) << "a kill took the save back past one that was complete";
        advanced += seen.generation > lastGeneration;
        lastGeneration = seen.generation;

        if (i % 10 == 9) {
            // Every so often, play on a copy of the killed save with the random player: the
            // board it opens must keep all its invariants.
            const auto copy = folder.string() + "-play";
            std::filesystem::remove_all(copy);
            std::filesystem::copy(folder, copy);
            SoakOptions o;
            o.seed = static_cast<std::uint64_t>(i);
            o.actions = 30;
            o.contentDir = FixtureContentDir();
            o.saveDir = copy;
            const SoakReport r = SoakPlayer(o).Run();
            EXPECT_TRUE(r.ok()) << (r.failures.empty() ? "" : r.failures[0]);
            std::filesystem::remove_all(copy);
        }
    }
    // Most kills must have landed after saves, or the test proved little.
    EXPECT_GE(advanced, kKills / 3) << "only " << advanced << " of " << kKills << " kills came after a new save";
    std::cout << "[          ] " << advanced << " of " << kKills << " kills came after a new save; last generation "
              << lastGeneration << '\n';
    std::filesystem::remove_all(folder);
}

// ---- Storage moves and the reward queue, killed without warning -----------------------------

// Items the child owns, written in the same frame as the enqueue that changes it: every
// other action only moves items between the board, the storage row and the queue.
constexpr const char* kTotal = "CrashTest.Total";

std::vector<ItemSlotInfo*> Cells(int grid, bool filled) {
    std::vector<ItemSlotInfo*> out;
    MergeManager* mm = MergeManager::Instance;
    auto add = [&](SetOfItemManager* set) {
        if (!set || !set->gameObject()->activeInHierarchy()) return;
        for (const auto& ref : set->slots) {
            ItemSlotInfo* c = ref.get();
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            MergeInfo* v = c->MergeItemStore.get();
            const bool has = v && !c->slotInfo.Empty;
            if (has != filled || (!filled && v)) continue;
            if (filled && (v->merge.IAmLock || v->merge.IAMCoverd || v->notready || v->MoveToOriginCheck)) continue;
            out.push_back(c);
        }
    };
    if (grid == -1) {
        add(mm->SetOfItemManagerStore.get());
    } else {
        for (const auto& set : mm->gridSlot[static_cast<std::size_t>(grid)].SetOfItemManagers) add(set.get());
    }
    return out;
}

// How many kills a run makes: a short run by default; CI asks for a few hundred.
int KillsAsked() {
    const char* asked = std::getenv("HV_CRASH_KILLS");
    return asked ? std::max(1, std::atoi(asked)) : 30;
}

// `kills` rounds of: fork a child running `work(seed, beat)` (which never returns and writes a
// byte to `beat` after each action), let it make a random number of actions, wait a random
// moment, kill it, and run `check` on the save it left. Counts in `afterActions` the kills
// that landed after more than one action; stops at the first failed check.
template <class Work, class Check>
void KillRounds(int kills, std::uint64_t seed, int& afterActions, Work work, Check check) {
    Random random(seed);
    for (int i = 0; i < kills; ++i) {
        std::cout.flush();
        int beat[2];
        ASSERT_EQ(::pipe(beat), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(beat[0]);
            work(static_cast<std::uint64_t>(i + 1), beat[1]);
        }
        ::close(beat[1]);
        const int actions = 1 + random.Range(0, 6);
        char b;
        int seen = 0;
        while (seen < actions && ::read(beat[0], &b, 1) == 1) ++seen;
        afterActions += seen > 1;
        ::usleep(static_cast<useconds_t>(random.Range(0, 4'000)));
        ::kill(child, SIGKILL);
        ::close(beat[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
        check();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after kill " << i;
            return;
        }
    }
}

int QueueLength(const std::vector<GridItemStore>& queue) {
    int n = 0;
    for (const auto& g : queue)
        for (const auto& list : g.allItemStore) n += static_cast<int>(list.itemstore.size());
    return n;
}

// Every item the game holds: board cells, storage stacks (by their counts) and the queue.
int LiveTotal(PrefStore& prefs) {
    MergeManager* mm = MergeManager::Instance;
    int n = static_cast<int>(mm->ItemsOf(0).size() + mm->ItemsOf(1).size());
    for (MergeInfo* v : mm->ItemsOf(-1)) n += prefs.GetInt(v->ProductName(), 0);
    return n + QueueLength(mm->gridItemStore);
}

void DragBetween(Session& session, const ItemSlotInfo& from, const ItemSlotInfo& to) {
    Engine& e = session.engine();
    const Vector2 a = CellWorldPosition(from), b = CellWorldPosition(to);
    e.input().Queue({PointerPhase::Down, a});
    session.Frames(1);
    for (int i = 1; i <= 4; ++i) {
        const float f = static_cast<float>(i) / 4;
        e.input().Queue({PointerPhase::Move, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}});
        session.Frames(1);
    }
    session.Frames(3);
    e.input().Queue({PointerPhase::Up, b});
    session.Frames(1);
}

// Stores items, takes them out, queues rewards and places them, until killed. A byte on
// `beat` after the start and after every action.
[[noreturn]] void MoveItemsUntilKilled(const std::filesystem::path& folder, std::uint64_t seed, int beat) {
    SessionOptions options;
    options.saveDir = folder;
    options.contentDir = FixtureContentDir();
    options.seed = seed;
    Session session(options);
    if (!session.Start()) ::_exit(3);
    session.Wait(4);  // the board is open and settled
    PrefStore& prefs = session.engine().prefs();
    MergeManager* mm = MergeManager::Instance;
    // Whatever the last run left is the starting point; it must already be on disk whole.
    mm->CommitBoard();
    prefs.SetInt(kTotal, LiveTotal(prefs));
    if (!prefs.Flush()) ::_exit(5);
    auto tick = [beat] {
        const char b = 1;
        if (::write(beat, &b, 1) != 1) ::_exit(4);
    };
    tick();
    Random random(seed);
    for (;;) {
        const int roll = random.Range(0, 8);
        std::vector<ItemSlotInfo*> boardFull = Cells(0, true), boardFree = Cells(0, false);
        std::vector<ItemSlotInfo*> storeFull = Cells(-1, true), storeFree = Cells(-1, false);
        auto pick = [&](const std::vector<ItemSlotInfo*>& v) {
            return v[static_cast<std::size_t>(random.Range(0, static_cast<int>(v.size())))];
        };
        if (roll < 3 && !boardFull.empty() && !(storeFree.empty() && storeFull.empty())) {
            // Into storage: an empty storage cell, or onto a stack.
            ItemSlotInfo* to =
                !storeFree.empty() && (storeFull.empty() || random.Range(0, 2)) ? pick(storeFree) : pick(storeFull);
            DragBetween(session, *pick(boardFull), *to);
        } else if (roll < 6 && !storeFull.empty() && !boardFree.empty()) {
            DragBetween(session, *pick(storeFull), *pick(boardFree));
        } else if (roll == 6) {
            mm->ItemStore(0, 0, 0, random.Range(0, 3), 0);
            prefs.SetInt(kTotal, prefs.GetInt(kTotal, 0) + 1);
            session.Frames(1);
        } else {
            mm->NewItemThrow(1, nullptr, 0);
            session.Frames(1);
        }
        session.Frames(random.Range(1, 25));  // move-backs and flights end
        tick();
    }
}

// Every product name of the catalogue, found by asking for each identity in a generous box.
std::set<std::string> ProductNames(const GameContent& content) {
    std::set<std::string> names;
    for (int main = 0; main < 8; ++main)
        for (int line = 0; line < 16; ++line)
            for (int type = -1; type < 12; ++type)
                for (int level = 0; level < 16; ++level)
                    if (const ProductIDsData* p = content.catalogue.Product({main, line, type, level}))
                        names.insert(p->ProductName);
    return names;
}

// Reads the store as the next start would: every item is in exactly one place, and every
// stack count has the storage cell that shows it.
void ExpectNothingLostOrDuplicated(const std::filesystem::path& folder, const GameContent& content,
                                   const std::set<std::string>& products) {
    PrefStore store(folder);
    if (!store.HasKey(kTotal)) return;  // killed before the first commit
    int total = 0;
    for (const auto& grid : content.board.gridSlot)
        for (const auto& set : grid.SetOfItemManagers) {
            SetItems items;
            ASSERT_TRUE(FromJsonText(store.GetString(GameKeys::SetItemsKey(content.board.Id, set.id)), items));
            for (const auto& slot : items.Slot) total += !slot.Empty;
        }
    SetItems storage;
    ASSERT_TRUE(FromJsonText(store.GetString(GameKeys::SetItemsKey(content.board.Id, 100)), storage));
    std::set<std::string> shown;
    for (std::size_t i = 0; i < storage.Slot.size() && i < storage.merge.size(); ++i) {
        if (storage.Slot[i].Empty) continue;
        const ProductIDsData* p = content.catalogue.Product(storage.merge[i].Identity());
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(shown.insert(p->ProductName).second) << p->ProductName << " stands in two storage cells";
        const int count = store.GetInt(p->ProductName, 0);
        EXPECT_GE(count, 1) << p->ProductName << " shows in storage without a stack";
        total += count;
    }
    for (const auto& [key, value] : store.values()) {
        if (const int* n = std::get_if<int>(&value); n && *n > 0 && products.count(key)) {
            EXPECT_TRUE(shown.count(key)) << key << ": a stack of " << *n << " that no storage cell shows";
        }
    }
    std::vector<GridItemStore> queue;
    if (store.HasKey("GetRewardItemStore")) {
        ASSERT_TRUE(ReadRewardQueue(store.GetString("GetRewardItemStore"), &queue));
    }
    total += QueueLength(queue);
    EXPECT_EQ(total, store.GetInt(kTotal, -1)) << "items lost or duplicated (board, storage and queue)";
}

TEST(CrashConsistency, KilledAroundStorageMovesAndQueueActionsNothingIsLostOrDuplicated) {
    const GameContent content = LoadFixtureContent();
    const std::set<std::string> products = ProductNames(content);
    const auto folder = std::filesystem::temp_directory_path() / ("hv-crash-storage-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const int kills = KillsAsked();
    int afterActions = 0;
    KillRounds(
        kills, 20270301, afterActions, [&](std::uint64_t seed, int beat) { MoveItemsUntilKilled(folder, seed, beat); },
        [&] { ExpectNothingLostOrDuplicated(folder, content, products); });
    if (HasFailure()) return;
    EXPECT_GE(afterActions, kills / 2) << "most kills must land after actions, or the test proved little";
    std::filesystem::remove_all(folder);
}

// ---- Throws and collectibles, killed without warning ----------------------------------------

// The wallet and the board as the child last committed them before its first action: from
// there on, energy goes only into throws (one each) and coins come only from collectibles.
constexpr const char* kEnergy0 = "CrashTest.Energy0";
constexpr const char* kCoins0 = "CrashTest.Coins0";
constexpr const char* kThrownWeight0 = "CrashTest.ThrownWeight0";
constexpr const char* kCoinItems0 = "CrashTest.CoinItems0";

// The working thrower the child taps, what it throws (the first kind of its line, level 0),
// and the coin collectible it collects (level 0, which pays 2 in the fixture).
constexpr ProductRef kThrower{0, 0, -1, 4};
constexpr ProductRef kCoin{2, 1, 2, 0};
constexpr int kCoinPays = 2;

// Thrown items weigh 2^level: a merge of two equal items keeps the weight, so the weight
// on the board grows by one exactly with each throw.
int Weight(const Merge& m) {
    return m.MainItemIndex == kThrower.MainThrowerIndex && m.ThrowerIndex == kThrower.ThrowerIndex &&
                   m.ItemTypeIndex == 0
               ? 1 << m.MergeLevelIndex
               : 0;
}
bool IsCoin(const Merge& m) { return m.Identity() == kCoin; }

struct BoardTally {
    int thrownWeight = 0;
    int coins = 0;
};

BoardTally TallyLive() {
    BoardTally t;
    for (MergeInfo* v : MergeManager::Instance->ItemsOf(0)) {
        t.thrownWeight += Weight(v->merge);
        t.coins += IsCoin(v->merge);
    }
    return t;
}

void TapCell(Session& session, const ItemSlotInfo& cell) {
    const Vector2 at = CellWorldPosition(cell);
    session.engine().input().Queue({PointerPhase::Down, at});
    session.Frames(1);
    session.engine().input().Queue({PointerPhase::Up, at});
    session.Frames(1);
    // A released item goes home before it takes the next press.
    for (int i = 0; i < 60; ++i) {
        const MergeInfo* v = cell.MergeItemStore.get();
        if (!v || !v->MoveToOriginCheck) break;
        session.Frames(1);
    }
}

// Throws from a working thrower, collects coins and merges thrown items, while other
// writers of the store ask for flushes of their own, until killed. A byte on `beat` after
// the start and after every action.
[[noreturn]] void ThrowAndCollectUntilKilled(const std::filesystem::path& folder, std::uint64_t seed, int beat) {
    SessionOptions options;
    options.saveDir = folder;
    options.contentDir = FixtureContentDir();
    options.seed = seed;
    Session session(options);
    if (!session.Start()) ::_exit(3);
    session.Wait(4);
    PrefStore& prefs = session.engine().prefs();
    MergeManager* mm = MergeManager::Instance;
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    if (!mm || !wallet) ::_exit(6);
    // Set-up, outside the accounting: energy far above the refill limit (so no energy comes
    // back while the child plays), room on the board, a thrower with throws left, coins.
    for (int grid = 0; grid < 2; ++grid)
        if (wallet->EnergyOf(grid) < 500) wallet->AddToEnergy(1000 - wallet->EnergyOf(grid), grid);
    if (mm->FindEmptySlot(0).size() < 12)
        for (MergeInfo* v : mm->ItemsOf(0))
            if (Weight(v->merge) > 0 || IsCoin(v->merge)) mm->DisableThisItem(v, v->Slot.get());
    auto workingThrower = [mm]() -> MergeInfo* {
        for (MergeInfo* v : mm->ItemsOf(0))
            if (v->merge.Identity() == kThrower && v->merge.ThrowerCurrentLife > 0 && !v->merge.IAmLock &&
                !v->merge.IAMCoverd && !v->notready)
                return v;
        return nullptr;
    };
    if (!workingThrower()) {
        for (MergeInfo* v : mm->ItemsOf(0))
            if (v->merge.Identity() == kThrower) mm->DisableThisItem(v, v->Slot.get());
        mm->SecondItemThrower(kThrower.MainThrowerIndex, kThrower.ThrowerIndex, kThrower.ItemTypeIndex,
                              kThrower.ItemMergeLevel, nullptr, 0);
    }
    for (int coins = TallyLive().coins; coins < 4; ++coins)
        mm->SecondItemThrower(kCoin.MainThrowerIndex, kCoin.ThrowerIndex, kCoin.ItemTypeIndex, kCoin.ItemMergeLevel,
                              nullptr, 0);
    session.Wait(1);  // flights land
    mm->CommitBoard();
    const BoardTally start = TallyLive();
    prefs.SetInt(kEnergy0, wallet->EnergyOf(0));
    prefs.SetInt(kCoins0, prefs.GetInt(GameConstraints::Coins, 0));
    prefs.SetInt(kThrownWeight0, start.thrownWeight);
    prefs.SetInt(kCoinItems0, start.coins);
    if (!prefs.Flush()) ::_exit(5);
    auto tick = [beat] {
        const char b = 1;
        if (::write(beat, &b, 1) != 1) ::_exit(4);
    };
    tick();
    Random random(seed);
    for (int round = 1;; ++round) {
        const int roll = random.Range(0, 6);
        std::vector<ItemSlotInfo*> coins, thrown;
        for (MergeInfo* v : mm->ItemsOf(0)) {
            if (v->notready || v->MoveToOriginCheck || v->merge.IAmLock || v->merge.IAMCoverd) continue;
            if (IsCoin(v->merge)) coins.push_back(v->Slot.get());
            if (Weight(v->merge) > 0 && v->merge.MergeLevelIndex < 2) thrown.push_back(v->Slot.get());
        }
        MergeInfo* thrower = workingThrower();
        if (roll < 3 && thrower && !mm->FindEmptySlot(0).empty()) {
            // Select, then the second tap throws.
            TapCell(session, *thrower->Slot.get());
            TapCell(session, *thrower->Slot.get());
        } else if (roll < 5 && !coins.empty()) {
            ItemSlotInfo* c = coins[static_cast<std::size_t>(random.Range(0, static_cast<int>(coins.size())))];
            TapCell(session, *c);
            TapCell(session, *c);
        } else {
            // Two equal thrown items: the merge records a discovery and asks for its flush.
            for (std::size_t a = 0; a < thrown.size(); ++a)
                for (std::size_t b = a + 1; b < thrown.size(); ++b)
                    if (thrown[a]->MergeItemStore->merge.SameIdentity(thrown[b]->MergeItemStore->merge)) {
                        DragBetween(session, *thrown[a], *thrown[b]);
                        a = b = thrown.size();
                    }
        }
        // Any other writer of the store: its flush carries whatever the frame holds.
        prefs.SetInt("CrashTest.Round", round);
        prefs.RequestFlush();
        session.Frames(random.Range(1, 25));
        tick();
    }
}

// Reads the store as the next start would: the energy spent is the items thrown, and the
// coins credited are the coins that left the board. Adds to `seen` what the save shows.
void ExpectWalletMatchesBoard(const std::filesystem::path& folder, const GameContent& content, BoardTally* seen) {
    PrefStore store(folder);
    if (!store.HasKey(kEnergy0)) return;  // killed before the first commit
    int weight = 0, coins = 0;
    for (const auto& set : content.board.gridSlot[0].SetOfItemManagers) {
        SetItems items;
        ASSERT_TRUE(FromJsonText(store.GetString(GameKeys::SetItemsKey(content.board.Id, set.id)), items));
        for (std::size_t i = 0; i < items.Slot.size() && i < items.merge.size(); ++i) {
            if (items.Slot[i].Empty) continue;
            weight += Weight(items.merge[i]);
            coins += IsCoin(items.merge[i]);
        }
    }
    const std::vector<int> energy = prefs::GetIntArray(store, GameConstraints::Energy);
    ASSERT_FALSE(energy.empty());
    const int thrown = weight - store.GetInt(kThrownWeight0, 0);
    const int collected = store.GetInt(kCoinItems0, 0) - coins;
    EXPECT_EQ(store.GetInt(kEnergy0, 0) - energy[0], thrown) << "energy spent and items thrown disagree";
    EXPECT_EQ(store.GetInt(GameConstraints::Coins, 0) - store.GetInt(kCoins0, 0), collected * kCoinPays)
        << "coins credited and collectibles gone disagree";
    seen->thrownWeight += thrown > 0;
    seen->coins += collected > 0;
}

TEST(CrashConsistency, KilledAroundThrowsAndCollectionsTheWalletMatchesTheBoard) {
    const GameContent content = LoadFixtureContent();
    const auto folder = std::filesystem::temp_directory_path() / ("hv-crash-throw-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const int kills = KillsAsked();
    int afterActions = 0;
    BoardTally saved;  // kills whose save holds a throw, a collection
    KillRounds(
        kills, 20270517, afterActions,
        [&](std::uint64_t seed, int beat) { ThrowAndCollectUntilKilled(folder, seed, beat); },
        [&] { ExpectWalletMatchesBoard(folder, content, &saved); });
    if (HasFailure()) return;
    EXPECT_GE(saved.thrownWeight, kills / 4) << "too few saves hold a throw";
    EXPECT_GE(saved.coins, kills / 4) << "too few saves hold a collection";
    EXPECT_GE(afterActions, kills / 2) << "most kills must land after actions, or the test proved little";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hv::test
