// Peak memory of an hour of play: the random player plays the shipped content for an
// hour of game time (216,000 frames, with its quits, reopens and trips to the
// background), and the process's peak resident size is read before and after. Reported
// as the growth over the hour, as a ratio to the peak after the first start; a leak per
// action or per reopen would show here as a ratio well above 1.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/tools/SoakPlayer.h"

namespace {

double PeakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_HourOfPlayPeakMemory(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "hv-bench-soak-memory";
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        // A few actions first, so the baseline already holds one started game.
        hv::SoakOptions warm;
        warm.seed = 3;
        warm.actions = 5;
        warm.saveDir = folder;
        hv::SoakPlayer(warm).Run();
        const double before = PeakResidentMiB();
        std::filesystem::remove_all(folder);
        hv::SoakOptions o;
        o.seed = 3;
        o.actions = 1'000'000;
        o.maxFrames = 60 * 3600;
        o.saveDir = folder;
        const hv::SoakReport r = hv::SoakPlayer(o).Run();
        const double after = PeakResidentMiB();
        if (!r.ok()) state.SkipWithError(r.failures[0].c_str());
        state.counters["peak_MiB"] = after;
        state.counters["peak_MiB_at_start"] = before;
        state.counters["growth_ratio"] = after / before;
        state.counters["actions"] = static_cast<double>(r.actions);
        state.counters["reopens"] = static_cast<double>(r.reopenChecks);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HourOfPlayPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
