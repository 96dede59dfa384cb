#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace hv {

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    std::uint64_t id = nextId_++;
    RoutineState* state = routine.Prepare();
    // Listed before it first runs, so that hiding or destroying the owner before the first
    // wait (from the routine itself or from a call-in it sets off) stops it like any other.
    entries_.push_back(Entry{id, owner, std::move(routine), state, Now()});
    ++running_;
    state->current.resume();
    --running_;
    const bool done = state->done;
    if (!running_) Compact();
    return done ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle h) {
    for (auto& e : entries_)
        if (e.id == h.id) e.state->done = true;
    if (!running_) Compact();
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    bool any = false;
    for (auto& e : entries_)
        if (e.owner == owner) e.state->done = true, any = true;
    if (any && !running_) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    for (const auto& e : entries_)
        if (e.id == h.id) return !e.state->done;
    return false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += !e.state->done;
    return n;
}

void RoutineScheduler::Step(double dt, double udt) {
    ++steps_;
    const std::int64_t now = Now();
    ++running_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Index access: resuming may start new routines and grow the vector.
        RoutineState* s = entries_[i].state;
        if (s->done) continue;
        // A wait that began in this very frame (from input, a fixed step or Update) starts
        // counting next frame, as it would have had it begun after this step.
        if (entries_[i].since >= now) continue;
        // Its owner is destroyed at the end of this frame; like its Update, it runs no more.
        if (entries_[i].owner && entries_[i].owner->IsDestroying()) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::Seconds:
                s->remaining -= dt;
                due = s->remaining <= 1e-9;
                break;
            case WaitKind::Realtime:
                s->remaining -= udt;
                due = s->remaining <= 1e-9;
                break;
            case WaitKind::Until:
                due = !s->until || s->until();
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                due = true;
                break;
        }
        if (!due) continue;
        s->wait = WaitKind::None;
        s->until = nullptr;
        s->current.resume();
        entries_[i].since = now;
    }
    --running_;
    if (!running_) Compact();
}

void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.state->done; }),
                   entries_.end());
}

void RoutineScheduler::Clear() { entries_.clear(); }

}  // namespace hv
