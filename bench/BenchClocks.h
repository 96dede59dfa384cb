#pragma once
// The two clocks a benchmark that touches the disk reports side by side: processor time
// of this process (what the game's own work costs, whatever else the machine runs) and
// wall time (what a frame waits, file syncs included, which processor time never shows).
#include <chrono>
#include <ctime>

namespace hv::bench {

inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both clocks read together, and the time since a mark on each.
struct Mark {
    double cpu = CpuSeconds();
    double wall = WallSeconds();
};

}  // namespace hv::bench
