#include "game/services/CallbackThread.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hv {

namespace {

// The worker's calls run only while the game thread waits for them in AdvanceTo, so the
// two threads take turns and never allocate at the same time. The C library would
// otherwise give the worker a heap of its own at its first allocation: 128 MB of address
// space reserved, trimmed to alignment and mapped in, paid at the first frame of every
// start. One heap for the process (the setting is the process's, and its only other
// thread, a remote-values download, allocates little) costs nothing in contention here.
void ShareTheHeapWithWorkers() {
#ifdef __GLIBC__
    static const bool once = [] { return mallopt(M_ARENA_MAX, 1) == 1; }();
    (void)once;
#endif
}

}  // namespace

CallbackThread::CallbackThread() = default;

CallbackThread::~CallbackThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CallbackThread::Post(std::function<void()> fn, double dueSeconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        jobs_.push_back({dueSeconds, nextOrder_++, std::move(fn)});
    }
    wake_.notify_all();
}

double CallbackThread::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

// The caller must hold mutex_.
bool CallbackThread::HasDueJob() const {
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= now_; });
}

void CallbackThread::AdvanceTo(double nowSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    now_ = std::max(now_, nowSeconds);
    if (!HasDueJob()) return;
    // The worker starts with the first call that falls due: a second thread costs a start
    // a good part of a millisecond of the kernel's time on some machines, and a run that
    // quits before then never pays it. Calls run only while this waits for them, so when
    // the worker starts changes nothing about when they run.
    if (!thread_.joinable()) {
        ShareTheHeapWithWorkers();
        thread_ = std::thread([this] { Run(); });
    }
    advancing_ = true;
    wake_.notify_all();
    idle_.wait(lock, [&] { return stop_ || (!running_ && !HasDueJob()); });
    advancing_ = false;
}

void CallbackThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        auto next = jobs_.end();
        for (auto it = jobs_.begin(); advancing_ && it != jobs_.end(); ++it) {
            if (it->due > now_) continue;
            // Earliest due first, then posting order: dues 2, 1, 1 at time 2 run second, third,
            // first.
            if (next == jobs_.end() || it->due < next->due || (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == jobs_.end()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        std::function<void()> fn = std::move(next->fn);
        jobs_.erase(next);
        running_ = true;
        lock.unlock();
        // Unlocked so the job can call Post.
        fn();
        // Releases the job's captures before AdvanceTo can return.
        fn = nullptr;
        lock.lock();
        running_ = false;
    }
    idle_.notify_all();
}

}  // namespace hv
