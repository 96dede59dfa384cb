#pragma once
// Runs every tween and sequence of the engine. The engine ticks it once a frame, after the
// timed routines, with the frame's scaled and real time, and kills everything at teardown.
// Tweens are not owned by a scene: they keep running while their target is hidden, and
// end quietly when their target is destroyed.
//
// Callbacks run from inside Update may start, kill or complete any tween, the running one
// included: the list is walked by index, kills only mark, and the dead are dropped once the
// walk is over. Tweens started during Update get their first tick next frame.
//
// A built-in move or scale in the middle of a loop, with nothing else to do until the
// loop's end (no delay, no update callback, not paused or nested), is stepped from a copy
// of what a step needs, kept beside the list: its time, both end values, the ease and the
// object. Such a step touches neither the tween nor its handle, and makes no call through
// a function object. At the loop's end, or as soon as anything reads or changes the tween's
// playback state, the time goes back to the tween and it takes the full step again. Steps
// run in list order either way, so writes and callbacks keep the order tweens were added in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace hv {

class GameObject;
class Object;
class Playable;
enum class TransformValue;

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
    friend class Playable;

    // The copy a steady built-in tween is stepped from. `alive` and `object` are the
    // tween's own handle of its object, read the same way.
    struct Steady {
        std::weak_ptr<Object> alive;
        GameObject* object = nullptr;
        double elapsed = 0, loopStart = 0, steadyEnd = 0, invDuration = 0;
        Vector3 from{}, end{};
        Ease ease{};
        TransformValue value{};
        bool backwards = false;
    };
    // How each entry of playables_ is stepped.
    enum Lane : std::uint8_t { kFull, kSteadyScaled, kSteadyUnscaled };

    // Hands playables_[i] to the steady step when it may take it.
    void EnterLane(std::size_t i);
    // Gives the time back to the tween and returns it to the full step.
    void LeaveLane(std::size_t i);
    double LaneElapsed(std::size_t i) const { return steady_[i].elapsed; }
    void Compact();

    std::vector<std::shared_ptr<Playable>> playables_;
    // Beside playables_, index for index.
    std::vector<std::uint8_t> lane_;
    std::vector<Steady> steady_;
    int walking_ = 0;  // >0 while the list is walked: removal waits
};

}  // namespace hv
