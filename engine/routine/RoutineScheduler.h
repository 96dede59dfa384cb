#pragma once
// Runs the timed routines of one scene. Each routine is owned by a component; the
// scheduler drops it when the owner is hidden, disabled or destroyed.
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
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int running_ = 0;  // >0 while a routine body may be executing: frames are freed only after
    void Compact();
};

}  // namespace hv
