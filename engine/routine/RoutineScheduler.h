#pragma once
// Runs the timed routines of one scene. Each routine is owned by a component; the
// scheduler drops it when the owner is hidden, disabled or destroyed, also when that
// happens while the routine runs up to its first wait.
//
// When waits count: a wait that begins in frame F is first looked at in the routine step
// of frame F + 1, wherever in F it began (input, a fixed step, Update, a routine, a tween
// callback, LateUpdate, or between frames). So NextFrame always resumes in the next
// frame's routine step, and WaitSeconds(s) counts the frame times from F + 1 on: a routine
// started from Update takes as many frames as one started from LateUpdate.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace hv {

class Component;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
public:
    // The frame number waits are stamped with (the engine's frame count); without one,
    // every routine step is taken as a new frame.
    void SetFrameCounter(const std::int64_t* frame) { frame_ = frame; }

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAllOwnedBy(const Component* owner);
    // One routine step: advances waits by the frame's scaled and unscaled times and
    // resumes those that are due. Routines started during the step wait for the next one.
    void Step(double deltaTime, double unscaledDeltaTime);
    std::size_t Count() const;
    bool IsRunning(RoutineHandle h) const;
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine routine;
        RoutineState* state;
        std::int64_t since;  // the frame its current wait began in
    };
    std::int64_t Now() const { return frame_ ? *frame_ : steps_; }
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    const std::int64_t* frame_ = nullptr;
    std::int64_t steps_ = 0;
    int running_ = 0;  // >0 while a routine body may be executing: frames are freed only after
    void Compact();
};

}  // namespace hv
