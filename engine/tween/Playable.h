#pragma once
// What tweens and sequences have in common: timing (duration, delay, loops), easing,
// callbacks, an optional target, and the play/pause/rewind/complete/kill state machine.
//
// Lifecycle: created by a factory in Tweens and handed to the TweenManager, which ticks it
// every frame. After its delay it begins (a tween reads its start values then), plays its
// loops, completes, and is dropped. Added to a Sequence it is no longer ticked on its own:
// the sequence moves it to a time instead, forwards or backwards. Game code never holds a
// Playable; it holds a handle, which stays safe after the playable is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

namespace hv {

class Sequence;
class TweenManager;

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

class Playable : public std::enable_shared_from_this<Playable> {
public:
    virtual ~Playable() = default;
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Settings. A playable inside a sequence keeps the timing it had when it was added.
    void SetDelay(double seconds);
    void SetLoops(int loops, LoopType type);  // -1 loops forever; 0 is taken as 1
    void SetEase(Ease e) {
        Settle();
        ease_ = e;
    }
    void SetUnscaled(bool unscaled) {
        Settle();
        unscaled_ = unscaled;
    }
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    void SetTarget(const Object* target);
    void SetId(std::string id) { Extra().id = std::move(id); }
    void SetOnStart(std::function<void()> fn) { Extra().onStart = std::move(fn); }
    void SetOnUpdate(std::function<void()> fn) {
        Settle();
        Extra().onUpdate = std::move(fn);
    }
    void SetOnComplete(std::function<void()> fn) { Extra().onComplete = std::move(fn); }

    double delay() const { return delay_; }
    double duration() const { return duration_; }  // one loop
    double totalDuration() const;                  // every loop; infinite when looping forever
    double elapsed() const;                        // since it began, delay excluded
    int loops() const { return loops_; }
    int completedLoops() const;
    bool unscaled() const { return unscaled_; }
    bool hasTarget() const { return targetId_ != 0; }
    std::uint64_t targetId() const { return targetId_; }
    const std::string& id() const;
    bool nested() const { return nested_; }

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const;
    bool IsComplete() const { return complete_; }

    // Control. While a playable is in a sequence only Kill applies to it; the sequence
    // decides where it is. Calls made from the playable's own callbacks take effect when
    // the callback returns, except Kill, which stops it at once.
    void Play();
    void Pause() {
        Settle();
        if (!nested_) paused_ = true;
    }
    void Rewind();    // back to the start values and the start of the delay, paused
    void Restart();   // Rewind, then Play
    void Complete();  // jump to the end values and call OnComplete
    void Kill(bool complete = false);

    // Kills this playable if its target has this id, or whatever nested in it does.
    // Returns how many were killed.
    virtual int KillByTarget(std::uint64_t targetId, bool complete);
    // Whether this or something nested in it animates that target.
    virtual bool Animates(std::uint64_t targetId) const;

    // Frame step of a top-level playable: the delay, then playback.
    virtual void Tick(double seconds);

protected:
    Playable() = default;

    // Reads start values; called once, when playback first reaches the start.
    virtual void Begin() {}
    // Shows the state at `local` seconds into loop number `loop` (0..duration).
    virtual void Render(int loop, double local, bool fire) = 0;
    // Called when forward playback passes from one loop into the next.
    virtual void OnLoopWrap() {}
    // Called after a rewind, so a sequence can fire its time-zero callbacks again.
    virtual void OnRewound() {}
    // Whether crossing a loop boundary has effects of its own (callbacks inside a
    // sequence), so loops must be walked one by one instead of jumped over.
    virtual bool WalksLoops() const { return false; }

    bool TargetLost() const;
    // Whether this has nothing left to play for: its own target is gone, or (a sequence)
    // everything it animates is.
    virtual bool Lost() const { return TargetLost(); }
    bool backwards(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
    void MarkKilled() { killed_ = true; }

    double duration_ = 0;
    Ease ease_ = kDefaultEase;
    // A built-in move or scale of a transform, which the TweenManager may step itself.
    bool movesTransform_ = false;

private:
    friend class Sequence;
    friend class TweenManager;

    // While the TweenManager steps this playable itself (see TweenManager::Update) its time
    // lives there; anything that reads or changes the playback state takes it back first.
    void Settle() {
        if (lane_) LeaveLane();
    }
    void LeaveLane();

    // Moves playback to `t` seconds after the start (loops included), rendering on the
    // way; with `fire`, callbacks run as they are reached.
    void Goto(double t, bool fire);
    // Goto for a playable already checked against Lost in this call.
    void Advance(double t, bool fire);
    void GotoEnd(bool fire);
    void RunPending();
    bool begun() const { return begun_; }

    bool killed_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool nested_ = false;
    bool begun_ = false;
    bool rendered_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;
    int loop_ = 0;
    double elapsed_ = 0;
    double delayLeft_ = 0;
    // Ticks may only move the time up to (not including) steadyEnd_ within the loop that
    // began at loopStart_, without anything else to do; below zero, they may not.
    double steadyEnd_ = -1;
    double loopStart_ = 0;
    double invDuration_ = 0;
    double delay_ = 0;
    Ref<Object> target_;
    std::uint64_t targetId_ = 0;

    // Settings most tweens never use, kept apart so they cost nothing when unset.
    struct Extras {
        std::string id;
        std::function<void()> onStart, onUpdate, onComplete;
    };
    Extras& Extra();
    std::unique_ptr<Extras> extras_;
    std::weak_ptr<Playable> parent_;

    // Re-entry from the playable's own callbacks: requests wait until it is done.
    int busy_ = 0;
    enum class Pending { None, Rewind, Restart, Complete, KillComplete };
    Pending pending_ = Pending::None;

    TweenManager* lane_ = nullptr;  // set while the manager steps this itself
    std::uint32_t laneSlot_ = 0;    // where, in the manager's list
};

}  // namespace hv
