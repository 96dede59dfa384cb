#pragma once
// A seeded, random but legal player for long unattended runs. It plays the real game
// scene through a headless session the way a person would: goes from the map to the board
// and back, taps and double taps on items and throwers, places queued rewards with the
// item-use buttons, drags between cells (merges, moves, storage moves), waits, trips to
// the background, quits and reopens after the clock moved forward or back, and time-zone
// changes. After every step it checks the board's bookkeeping:
//   - every item view is in exactly one place: one cell (landed or in flight) or the pool;
//   - the number of items changes only by what the step could do: a merge, a throw, a
//     bonus, a queued reward, a collection, the removal of a used-up thrower;
//   - no balance and no grid's energy is below 0;
//   - storage stack counts agree with the storage row;
//   - after a quit, the reopened board is the board that was saved.
// The same seed gives the same run, so a failure is replayed by running that seed again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace hv {

struct SoakOptions {
    std::uint64_t seed = 1;
    long long actions = 1000;
    long long maxFrames = 0;  // also stop once this many frames were played (0: no limit)
    // A new game on a fresh save every this many actions (0: one game). The board has no
    // way to sell, so a long game ends up full of items at the top of their chains, where
    // throws are refused and merges run out; a fresh game keeps long runs playing.
    long long actionsPerGame = 10000;
    std::filesystem::path contentDir;  // empty: the shipped content
    std::filesystem::path saveDir;     // required; the run writes nothing outside it
    std::ostream* progress = nullptr;  // a line every `progressEvery` actions, when set
    long long progressEvery = 10000;
    // Called after each action, before its checks: a test's hand in the game, to show the
    // checks catch a change that no action explains.
    std::function<void(long long action)> afterEachAction;
};

struct SoakReport {
    long long actions = 0;                      // actions played
    long long checks = 0;                       // invariant checks passed
    long long reopenChecks = 0;                 // saved-and-reopened boards compared
    long long games = 0;                        // games begun on a fresh save
    long long frames = 0;                       // game frames stepped
    std::map<std::string, long long> byAction;  // actions played, by kind
    std::map<std::string, long long> effects;   // merges, throws, collections, ... seen
    std::map<std::string, long long> idle;      // actions that found nothing to act on, by kind
    std::vector<std::string> failures;          // the first broken invariant, with the steps before it
    bool ok() const { return failures.empty(); }
};

class SoakPlayer {
public:
    explicit SoakPlayer(SoakOptions options);
    // Plays the whole run; stops at the first broken invariant.
    SoakReport Run();

private:
    SoakOptions options_;
};

// One line for people: actions, checks, effects, and the failure if any.
void PrintSoakReport(const SoakReport& report, std::ostream& out);

}  // namespace hv
