#pragma once
// What the game asks of a remote-configuration service: defaults by key, a fetch that runs
// in the background with a cache lifetime, activation of what was fetched, one value by key
// and the result of the last fetch. Defaults apply to every key until a fetch has been
// activated; a failed fetch changes nothing.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::int64_t fetchTimeUtcMillis = 0;  // when the values in use were fetched
    std::int64_t throttledEndTimeUtcMillis = 0;
};

struct ConfigValue {
    std::string StringValue;
    double DoubleValue = 0;
    bool fromDefault = true;
};

// A fetch running in the background. Its state is set once, from the worker's thread.
class FetchTask {
public:
    enum class State { Running, Completed, Faulted, Canceled };
    State state() const { return state_.load(); }
    bool IsCompleted() const { return state() != State::Running; }
    bool IsFaulted() const { return state() == State::Faulted; }
    bool IsCanceled() const { return state() == State::Canceled; }
    void Finish(State s) {
        state_.store(s);
        state_.notify_all();
    }
    // Blocks until the task has finished. Only for a task whose worker ends by itself (it
    // sets answerAfterSeconds); one that waits for someone else's answer would never return.
    void Wait() const { state_.wait(State::Running); }

    // Game seconds after the request at which the game takes the answer, waiting for the
    // worker then if it must, so the answer lands at the same frame whatever the worker's
    // speed. Negative: the answer is taken in the first frame it is there.
    double answerAfterSeconds = -1;
    // What the worker has to say (whole log lines). The game writes them when it takes the
    // answer, so they stand at the same place in the log on every run.
    std::vector<std::string> notes;

private:
    std::atomic<State> state_{State::Running};
};

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    virtual void SetDefaults(const std::map<std::string, double>& defaults) = 0;
    // Starts a fetch unless values younger than `cacheSeconds` are at hand; `nowUtcMillis`
    // is the game's wall clock at the call (a worker must not read the game's clock).
    virtual std::shared_ptr<FetchTask> FetchAsync(double cacheSeconds, std::int64_t nowUtcMillis) = 0;
    // Puts the fetched values in force; false when there was nothing new.
    virtual bool Activate() = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual ConfigInfo Info() const = 0;
};

}  // namespace hv
