#pragma once
// A worker thread that runs posted calls after a delay, in due order. The local service
// providers answer through it so that their callbacks reach the game from another thread,
// exactly as a phone SDK's do; the game must cope with that, and tests prove it does.
//
// Lifecycle: the thread starts with the object and is stopped and joined by the destructor;
// calls still waiting then are dropped, not run.
#include <chrono>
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

    void Post(std::function<void()> fn, double delaySeconds = 0);
    // Blocks until every call due by now has run (tests use it to wait for an answer).
    void Drain();

private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        unsigned long long order;
        std::function<void()> fn;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;
    unsigned long long nextOrder_ = 0;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace hv
