#include "engine/tween/Playable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/tween/TweenManager.h"

namespace hv {

namespace {
// Frame times are sums of float-ish steps (thirty steps of 1/60 s are not exactly 0.5 s),
// so an end that is this close counts as reached.
constexpr double kSnap = 1e-6;
}  // namespace

Playable::Extras& Playable::Extra() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

const std::string& Playable::id() const {
    static const std::string kNone;
    return extras_ ? extras_->id : kNone;
}

void Playable::LeaveLane() { lane_->LeaveLane(laneSlot_); }

double Playable::elapsed() const { return lane_ ? lane_->LaneElapsed(laneSlot_) : elapsed_; }

void Playable::SetDelay(double seconds) {
    Settle();
    if (nested_) return;
    delay_ = std::max(0.0, seconds);
    if (!begun_) delayLeft_ = delay_;
}

void Playable::SetLoops(int loops, LoopType type) {
    Settle();
    if (nested_) return;
    loops_ = loops == 0 ? 1 : std::max(loops, -1);
    loopType_ = type;
    steadyEnd_ = -1;
}

void Playable::SetTarget(const Object* target) {
    Settle();
    target_ = Ref<Object>(const_cast<Object*>(target));
    targetId_ = target ? target->InstanceId() : 0;
}

double Playable::totalDuration() const {
    // An endless playable of zero length has no time to move through, so it counts as 0 seconds
    // long and can finish.
    if (loops_ < 0) return duration_ > 0 ? std::numeric_limits<double>::infinity() : 0;
    return duration_ * loops_;
}

// loop_ is a zero-based index: a finished playable of 3 loops rests at 2 and reports 3.
int Playable::completedLoops() const { return complete_ ? std::max(loops_, 1) : loop_; }

bool Playable::IsPlaying() const {
    if (killed_) return false;
    if (nested_) {
        auto p = parent_.lock();
        return p && p->IsPlaying();
    }
    return !paused_ && !complete_;
}

// The id tells a playable that never had a target from one whose target is gone; a null target_
// alone could mean either.
bool Playable::TargetLost() const {
    if (targetId_ == 0) return false;
    const Object* o = target_.get();
    return !o || o->IsDestroying();
}

void Playable::Play() {
    if (nested_ || killed_) return;
    paused_ = false;
}

void Playable::Rewind() {
    Settle();
    if (nested_ || killed_) return;
    if (busy_) {
        pending_ = Pending::Rewind;
        return;
    }
    if (begun_) Goto(0, false);
    if (killed_) return;
    steadyEnd_ = -1;
    OnRewound();
    loop_ = 0;
    elapsed_ = 0;
    complete_ = false;
    delayLeft_ = delay_;
    paused_ = true;
}

void Playable::Restart() {
    Settle();
    if (nested_ || killed_) return;
    if (busy_) {
        pending_ = Pending::Restart;
        return;
    }
    Rewind();
    paused_ = false;
}

void Playable::Complete() {
    Settle();
    if (nested_ || killed_) return;
    if (busy_) {
        pending_ = Pending::Complete;
        return;
    }
    GotoEnd(true);
    if (complete_ && autoKill_) killed_ = true;
}

void Playable::Kill(bool complete) {
    Settle();
    if (killed_) return;
    if (complete && !complete_) {
        if (busy_) {
            pending_ = Pending::KillComplete;
            return;
        }
        GotoEnd(true);
    }
    killed_ = true;
}

int Playable::KillByTarget(std::uint64_t id, bool complete) {
    if (killed_ || targetId_ == 0 || targetId_ != id) return 0;
    Kill(complete);
    return 1;
}

bool Playable::Animates(std::uint64_t id) const { return !killed_ && targetId_ != 0 && targetId_ == id; }

void Playable::Tick(double seconds) {
    Settle();
    if (killed_ || paused_ || complete_ || nested_) return;
    if (Lost()) {
        killed_ = true;
        return;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= seconds;
        if (delayLeft_ > 1e-9) return;
        // What is left of this frame after the delay already counts as playback.
        seconds = std::max(0.0, -delayLeft_);
        delayLeft_ = 0;
    }
    Advance(begun_ ? elapsed_ + seconds : seconds, true);
    if (complete_ && autoKill_) killed_ = true;
}

void Playable::Goto(double t, bool fire) {
    Settle();
    if (killed_) return;
    if (Lost()) {
        killed_ = true;
        return;
    }
    Advance(t, fire);
}

void Playable::Advance(double t, bool fire) {
    const double total = totalDuration();
    const bool finite = !std::isinf(total);
    t = std::max(t, 0.0);
    if (finite && t > total - kSnap) t = total;
    // Children that a sequence has passed get the same end time every frame and stop here, without
    // another onUpdate. rendered_ lets the very first call through, even at time 0.
    if (begun_ && rendered_ && t == elapsed_) return;

    ++busy_;
    if (!begun_) {
        begun_ = true;
        Begin();
        if (fire && extras_ && extras_->onStart && !killed_) extras_->onStart();
    }
    if (!killed_) {
        const int lastLoop = loops_ < 0 ? INT_MAX : loops_ - 1;
        int target = 0;
        if (duration_ > 0) {
            // With 3 loops of 0.5 s, t = 0.7 gives loop 1 at 0.2 s. At t = 1.5 the quotient is 3,
            // capped to loop 2, so the last loop shows its end rather than a fourth loop's start.
            // Comparing as doubles first keeps a huge quotient out of the int cast.
            const double k = std::floor(t / duration_ + kSnap);
            target = k >= static_cast<double>(lastLoop) ? lastLoop : static_cast<int>(k);
        }
        // Going from 0.5 to 2.25 with 1 s loops plays loops 0 and 1 to their ends, then shows loop
        // 2 at 0.25.
        if (WalksLoops() && t >= elapsed_) {
            while (loop_ < target && !killed_) {
                Render(loop_, duration_, fire);
                if (killed_) break;
                ++loop_;
                OnLoopWrap();
            }
        }
        if (!killed_) {
            loop_ = target;
            loopStart_ = target * duration_;
            const double local = std::clamp(t - loopStart_, 0.0, duration_);
            Render(loop_, local, fire);
            rendered_ = true;
            elapsed_ = t;
            // Until the next loop boundary or the end (with room to spare for rounding) a
            // tick only moves the time: the loop and every flag stay as they are.
            steadyEnd_ = -1;
            if (duration_ > 0 && !WalksLoops()) {
                invDuration_ = 1 / duration_;
                // Twice kSnap stays clear of the times Advance would snap to a boundary: a single
                // 0.5 s loop gives 0.499999 here, then 0.499998 from the total.
                steadyEnd_ = (loop_ + 1 - 2 * kSnap) * duration_;
                if (finite) steadyEnd_ = std::min(steadyEnd_, total - 2 * kSnap);
            }
        }
    }
    if (!killed_ && fire && extras_ && extras_->onUpdate) extras_->onUpdate();
    if (!killed_) {
        if (finite && t >= total) {
            if (!complete_) {
                complete_ = true;
                if (fire && extras_ && extras_->onComplete) extras_->onComplete();
            }
        } else {
            // Moving back from the end reopens the playable, so onComplete can run again when a
            // sequence replays it.
            complete_ = false;
        }
    }
    if (--busy_ == 0) RunPending();
}

void Playable::GotoEnd(bool fire) {
    Settle();
    if (killed_ || complete_) return;
    delayLeft_ = 0;
    steadyEnd_ = -1;
    if (!std::isinf(totalDuration())) {
        Goto(totalDuration(), fire);
        return;
    }
    // A playable that loops forever has no last loop: it ends on its end values, at the
    // end of the current forward pass.
    if (Lost()) {
        killed_ = true;
        return;
    }
    ++busy_;
    if (!begun_) {
        begun_ = true;
        Begin();
        if (fire && extras_ && extras_->onStart && !killed_) extras_->onStart();
    }
    if (!killed_) {
        if (backwards(loop_)) ++loop_;
        Render(loop_, duration_, fire);
        rendered_ = true;
    }
    if (!killed_) {
        complete_ = true;
        if (fire && extras_ && extras_->onComplete) extras_->onComplete();
    }
    if (--busy_ == 0) RunPending();
}

void Playable::RunPending() {
    const Pending p = pending_;
    // Cleared before acting, because the request may pass through Advance and reach this function
    // again.
    pending_ = Pending::None;
    switch (p) {
        case Pending::None:
            break;
        case Pending::Rewind:
            Rewind();
            break;
        case Pending::Restart:
            Restart();
            break;
        case Pending::Complete:
            Complete();
            break;
        case Pending::KillComplete:
            Kill(true);
            break;
    }
}

}  // namespace hv
