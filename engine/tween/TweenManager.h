#pragma once
// Runs every tween and sequence of the engine. The engine ticks it once a frame, after the
// timed routines, with the frame's scaled and real time, and kills everything at teardown.
// Tweens are not owned by a scene: they keep running while their target is hidden, and
// end quietly when their target is destroyed.
//
// Callbacks run from inside Update may start, kill or complete any tween, the running one
// included: the list is walked by index, kills only mark, and the dead are dropped once the
// walk is over. Tweens started during Update get their first tick next frame.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace hv {

class Object;
class Playable;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<Playable> p);
    void Update(double deltaTime, double unscaledDeltaTime);

    // Kill every tween and sequence whose target is `target` (the exact object: a
    // GameObject and its components are different targets), including those nested in
    // sequences. With `complete` each jumps to its end and calls OnComplete first.
    // Returns how many were killed.
    int Kill(const Object* target, bool complete = false);
    // The same for tweens and sequences given that id with SetId (not nested ones).
    int KillById(std::string_view id, bool complete = false);
    void KillAll(bool complete = false);

    bool IsTweening(const Object* target) const;
    // Tweens and sequences that are still active, each sequence counted once.
    std::size_t ActiveCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<Playable>> playables_;
    int walking_ = 0;  // >0 while the list is walked: removal waits
};

}  // namespace hv
