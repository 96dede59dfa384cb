#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then is resumed by its owner's scene after
// the frame's Update calls, once its wait is over; a wait is counted from the next frame
// on, wherever in a frame it began (see RoutineScheduler). Waits: game seconds (scaled by the time
// scale), real seconds, the next frame, a condition, or another routine. A routine ends
// quietly when its owner is hidden or destroyed, or when it is stopped by handle.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hv {

enum class WaitKind { None, Seconds, Realtime, NextFrame, Until };

// Shared by a top-level routine and the routines it awaits.
struct RoutineState {
    std::coroutine_handle<> current;  // the innermost suspended frame, resumed next
    WaitKind wait = WaitKind::None;
    double remaining = 0;
    std::function<bool()> until;
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        RoutineState ownState;  // used when this is the top-level routine
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.state->current = p.continuation;
                    p.state->wait = WaitKind::None;
                    return p.continuation;
                }
                p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Routines run inside the frame loop; an escaping exception would end the game, so
        // it ends the routine instead.
        void unhandled_exception() { state->done = true; }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return bool(h_); }

    // Makes this a top-level routine, ready to run up to its first wait on the first
    // resume of its state's current frame.
    RoutineState* Prepare() {
        auto& p = h_.promise();
        p.state = &p.ownState;
        p.ownState.current = h_;
        return p.state;
    }

    // Awaiting another routine runs it inline; the awaiting routine continues when it ends.
    bool await_ready() const noexcept { return !h_; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& p = h_.promise();
        p.state = parent.promise().state;
        p.continuation = parent;
        p.state->current = h_;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<promise_type> h_;
};

namespace detail {
template <WaitKind K>
struct TimedWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto* s = h.promise().state;
        s->current = h;
        s->wait = K;
        s->remaining = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (scaled by the time scale).
inline detail::TimedWait<WaitKind::Seconds> WaitSeconds(double s) { return {s}; }
// Waits this many seconds of real time, whatever the time scale.
inline detail::TimedWait<WaitKind::Realtime> WaitRealtime(double s) { return {s}; }
// Waits until the next frame's routine step.
inline detail::TimedWait<WaitKind::NextFrame> NextFrame() { return {0}; }

struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto* s = h.promise().state;
        s->current = h;
        s->wait = WaitKind::Until;
        s->until = std::move(pred);
    }
    void await_resume() const noexcept {}
};

}  // namespace hv
