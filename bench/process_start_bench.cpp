// What a start of the game binary costs the machine, as processor time (user and system)
// of whole processes: the dynamic loader, static set-up and the command's own work. Three
// programs are started in turn, so load on the machine falls on all of them alike:
// the smallest SDL program linked the same way, `hearthvale help`, and `hearthvale drive`
// with a script that starts the game and quits, as a start finds things when the content
// did not change since the last one (the content from the cache) and when it did (no
// usable cache: the files are read). Reported as ratios between them.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

// Starts `argv` with its output thrown away (and `extraEnv`, "NAME=value" entries, put
// before the environment) and returns its processor time in seconds, or a negative number
// when it could not start or did not end with status 0.
double RunCpuSeconds(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> envp;
    for (const std::string& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The game writes its content cache only once the program file and the content have been
// left alone for two seconds; right after a build, wait for that.
void WaitUntilSettled(const char* binary) {
    struct stat st {};
    if (::stat(binary, &st) != 0) return;
    const auto changed = std::chrono::system_clock::from_time_t(std::max(st.st_mtime, st.st_ctime));
    const auto settled = changed + std::chrono::seconds(3);
    if (std::chrono::system_clock::now() < settled) std::this_thread::sleep_until(settled);
}

void BM_ProcessStart(benchmark::State& state) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("hv-start-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    const std::filesystem::path script = work / "start-quit.txt";
    std::ofstream(script) << "start\nquit\n";
    // A cache folder of the benchmark's own, so that the player's is left alone; and one
    // that cannot be made (under a file), for starts that find no cache.
    const std::string cached = "XDG_CACHE_HOME=" + (work / "cache").string();
    const std::string uncached = "XDG_CACHE_HOME=/dev/null";
    struct Program {
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    const std::vector<Program> programs = {
        {{HV_SDL_BASELINE_BINARY}, {}},
        {{HV_GAME_BINARY, "help"}, {}},
        {{HV_GAME_BINARY, "drive", script.string()}, {cached}},
        {{HV_GAME_BINARY, "drive", script.string()}, {uncached}},
    };
    WaitUntilSettled(HV_GAME_BINARY);
    bool ok = RunCpuSeconds(programs[2].args, programs[2].env) >= 0;  // makes the cache
    double cpu[4] = {0, 0, 0, 0};
    // The order turns by one each round, so that each program follows each of the others
    // equally often. The system finishes part of a process's teardown in whatever runs next
    // on that core and charges it there; in a fixed order the SDL program always came after
    // the heaviest start and `help` after the lightest, and the SDL program measured dearer
    // than `help`, which does all it does and more.
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t i = (round + k) % programs.size();
            const double s = RunCpuSeconds(programs[i].args, programs[i].env);
            if (s < 0) ok = false;
            cpu[i] += s;
        }
        ++round;
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    if (!ok) {
        state.SkipWithError("a program did not start or did not end well");
        return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["help_vs_sdl_baseline"] = cpu[1] / cpu[0];
    state.counters["drive_start_quit_vs_help"] = cpu[2] / cpu[1];
    state.counters["drive_without_cache_vs_help"] = cpu[3] / cpu[1];
    state.counters["sdl_baseline_frame_share"] = cpu[0] / n / kFrameBudgetSeconds;
    state.counters["help_frame_share"] = cpu[1] / n / kFrameBudgetSeconds;
    state.counters["drive_start_quit_frame_share"] = cpu[2] / n / kFrameBudgetSeconds;
    state.counters["drive_without_cache_frame_share"] = cpu[3] / n / kFrameBudgetSeconds;
}
// Each iteration starts four processes. A single start varies by a third on a shared
// machine; three hundred rounds (about ten seconds) keep the ratios within a few hundredths.
BENCHMARK(BM_ProcessStart)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
