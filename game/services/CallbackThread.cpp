#include "game/services/CallbackThread.h"

#include <algorithm>

namespace hv {

CallbackThread::CallbackThread() : thread_([this] { Run(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackThread::Post(std::function<void()> fn, double delaySeconds) {
    auto due = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        jobs_.push_back({due, nextOrder_++, std::move(fn)});
    }
    wake_.notify_all();
}

void CallbackThread::Drain() {
    auto now = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] {
        if (stop_) return true;
        if (running_) return false;
        return std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= now; });
    });
}

void CallbackThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > std::chrono::steady_clock::now()) {
            // A copy: the wait lets go of the lock, and a job posted meanwhile may move the
            // list, which would leave a reference into it dangling.
            const auto due = next->due;
            idle_.notify_all();
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> fn = std::move(next->fn);
        jobs_.erase(next);
        running_ = true;
        lock.unlock();
        fn();
        fn = nullptr;
        lock.lock();
        running_ = false;
    }
    idle_.notify_all();
}

}  // namespace hv
