#pragma once
// A worker thread that runs posted calls in due order, due by the game's clock rather than
// the machine's. The local service providers answer through it so that their callbacks
// reach the game from another thread, exactly as a phone SDK's do; the game must cope with
// that, and tests prove it does.
//
// Times are game seconds (the engine's unscaled time). A call runs on the worker once the
// game has been advanced past its due time, and AdvanceTo waits until every call due by
// then has run. So a callback's effect is in place at a frame fixed by the game's clock,
// never by how fast the machine or the thread happens to be, and a replay of the same
// frames sees the same answers at the same frames.
//
// Lifecycle: the thread starts when the game's time first reaches a posted call, so a run
// that ends before any call falls due never starts one; it is stopped and joined by the
// destructor, and calls still waiting then are dropped, not run.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hv {

class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Runs `fn` on the worker once the game time reaches `dueSeconds`. Calls due at the same
    // time run in the order they were posted.
    void Post(std::function<void()> fn, double dueSeconds);
    // The game's time is now `nowSeconds`: runs every call due by then (and those they post
    // that are due by then too) and returns when they are done.
    void AdvanceTo(double nowSeconds);
    // The latest time given to AdvanceTo.
    double now() const;

private:
    struct Job {
        double due;
        unsigned long long order;
        std::function<void()> fn;
    };
    bool HasDueJob() const;
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;
    unsigned long long nextOrder_ = 0;
    double now_ = 0;
    // Calls run only while AdvanceTo waits for them. A call posted already due would
    // otherwise run at once on the worker, racing the game thread, and land in this frame
    // or the next depending on the machine's speed.
    bool advancing_ = false;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace hv
