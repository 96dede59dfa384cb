// The game killed at random moments while it keeps going to the background (each time
// saving every slot set and flushing the store): whatever moment the kill lands on, the
// next start finds one complete save, the one before the kill or the one it was writing,
// never slot sets from two different saves.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "../game/support/GameFixture.h"
#include "app/driver/Session.h"
#include "app/tools/SoakPlayer.h"
#include "engine/core/Random.h"
#include "engine/json/JsonRecord.h"
#include "game/board/GameKeys.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/Merge.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"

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
    Session session(SessionOptions{folder, FixtureContentDir(), seed});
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
    EXPECT_EQ(seen.items, store.GetInt(kItems, -1)) << "slot sets from more than one save (generation "
                                                    << seen.generation << ")";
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

}  // namespace
}  // namespace hv::test
