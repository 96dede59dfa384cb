/*
 * Lays children and callbacks out on one sorted timeline and plays it by moving a position along
 * it. The building calls go through Place or PlaceCallback to Add, which grows the duration; once
 * playback has begun they are refused. From then on the base class calls Render, which maps loop
 * time to a timeline position, and MoveTo brings the children to it and runs the callbacks
 * crossed. position_ remembers the last place shown, and so decides which callbacks are new.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace hv {

Sequence::Sequence() {
    // A sequence's elements carry their own easing; easing the whole timeline again is
    // the exception.
    ease_ = Ease::Linear;
}

bool Sequence::Accepts(const Playable* p) const {
    if (begun()) {
        Log::Write("Tween sequence has already started; elements can no longer be added");
        return false;
    }
    // Null is what a handle gives once its tween is gone; it is skipped without a log entry.
    if (!p) return false;
    if (p == this || p->nested() || p->begun() || !p->IsActive()) {
        Log::Write("Tween can't join a sequence: it is this sequence, in another one, started or killed");
        return false;
    }
    return true;
}

void Sequence::Append(std::shared_ptr<Playable> p) {
    if (Accepts(p.get())) Place(duration_, std::move(p));
}

void Sequence::Join(std::shared_ptr<Playable> p) {
    if (Accepts(p.get())) Place(lastStart_, std::move(p));
}

void Sequence::Insert(double at, std::shared_ptr<Playable> p) {
    if (Accepts(p.get())) Place(std::max(0.0, at), std::move(p));
}

void Sequence::AppendCallback(std::function<void()> fn) {
    if (!begun() && fn) PlaceCallback(duration_, std::move(fn));
}

void Sequence::InsertCallback(double at, std::function<void()> fn) {
    if (!begun() && fn) PlaceCallback(std::max(0.0, at), std::move(fn));
}

// Adds no element, only length. After a 0.5 s interval, Append starts at the end of the gap, while
// Join starts at its beginning.
void Sequence::AppendInterval(double seconds) {
    if (begun() || seconds <= 0) return;
    lastStart_ = duration_;
    duration_ += seconds;
}

void Sequence::Place(double at, std::shared_ptr<Playable> p) {
    if (p->loops() < 0) {
        // A timeline needs an end; a child looping forever would never let it reach it.
        Log::Write("Tween looping forever was added to a sequence; it plays once there");
        // Must come before nested_ is set, since SetLoops ignores nested playables, and before the
        // length is read, which would be infinite.
        p->SetLoops(1, LoopType::Restart);
    }
    const double start = at + p->delay();
    const double length = p->totalDuration();
    p->nested_ = true;
    p->paused_ = false;
    p->parent_ = weak_from_this();
    // Keeps the time before the child's delay: placed at 0.5 with a 0.2 s delay, the child starts
    // at 0.7, but a Join after it is placed at 0.5.
    lastStart_ = at;
    Add(Element{start, length, std::move(p), nullptr});
}

void Sequence::PlaceCallback(double at, std::function<void()> fn) {
    lastStart_ = at;
    Add(Element{at, 0, nullptr, std::move(fn)});
}

void Sequence::Add(Element e) {
    duration_ = std::max(duration_, e.start + e.length);
    auto pos = std::upper_bound(elements_.begin(), elements_.end(), e.start,
                                [](double s, const Element& x) { return s < x.start; });
    elements_.insert(pos, std::move(e));
}

// A match on the sequence itself kills the whole timeline and counts as one. Otherwise the search
// goes into the children; killed ones keep their place and MoveTo skips them.
int Sequence::KillByTarget(std::uint64_t id, bool complete) {
    if (!IsActive()) return 0;
    if (targetId() != 0 && targetId() == id) {
        Kill(complete);
        return 1;
    }
    int n = 0;
    for (auto& e : elements_)
        if (e.child) n += e.child->KillByTarget(id, complete);
    return n;
}

bool Sequence::Animates(std::uint64_t id) const {
    if (!IsActive()) return false;
    if (targetId() != 0 && targetId() == id) return true;
    for (const auto& e : elements_)
        if (e.child && e.child->Animates(id)) return true;
    return false;
}

bool Sequence::Lost() const {
    if (TargetLost()) return true;
    int tweens = 0, live = 0;
    CountTweens(tweens, live);
    // A timeline of callbacks and intervals alone has no tweens to lose, so it keeps playing.
    return tweens > 0 && live == 0;
}

void Sequence::CountTweens(int& tweens, int& live) const {
    for (const auto& e : elements_) {
        if (!e.child) continue;
        if (auto* nested = dynamic_cast<const Sequence*>(e.child.get())) {
            // Counted apart so that a nested sequence whose own target is gone still adds its
            // tweens to the total, but none of them as live.
            int t = 0, l = 0;
            nested->CountTweens(t, l);
            tweens += t;
            if (!nested->TargetLost()) live += l;
            continue;
        }
        ++tweens;
        if (!e.child->TargetLost()) ++live;
    }
}

void Sequence::Render(int loop, double local, bool fire) {
    // Mirrored before easing: 0.5 s into a backward loop of 2 s is position 1.5, which OutQuad
    // then turns into 1.875.
    double p = backwards(loop) ? duration_ - local : local;
    if (ease_ != Ease::Linear && duration_ > 0) p = duration_ * Evaluate(ease_, static_cast<float>(p / duration_));
    MoveTo(p, fire);
}

void Sequence::OnLoopWrap() {
    // A yoyo's next loop starts where this one ended, so nothing is reset.
    if (loopType_ != LoopType::Restart) return;
    // Back to the start values without running anything on the way, so the next loop
    // plays (and calls) everything afresh.
    MoveTo(0, false);
    // MoveTo left this at 0, where callbacks at time zero would count as already run.
    position_ = -1;
}

void Sequence::OnRewound() { position_ = -1; }

void Sequence::MoveTo(double p, bool fire) {
    const double from = position_;
    position_ = p;
    // Index loops and a re-check of killed after every step: a callback may kill this
    // sequence, or start and kill other tweens, while we are in here. The element list
    // itself cannot change once playback has begun.
    if (p >= from) {
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            if (!IsActive()) return;
            Element& e = elements_[i];
            if (e.start > p) break;
            if (e.callback) {
                // Forwards the start of the step is excluded and its end included; backwards it is
                // the reverse. A callback at 1.0 runs on arriving there and not again when a yoyo
                // turns back from it.
                if (fire && e.start > from) e.callback();
                continue;
            }
            Playable* c = e.child.get();
            if (!c->IsActive()) continue;
            // A child already passed is held at its end: start 0.2, length 0.3 and position 0.9
            // give 0.3, so it finishes even if one frame jumps over it.
            c->Goto(std::min(p - e.start, e.length), fire);
        }
    } else {
        for (std::size_t i = elements_.size(); i-- > 0;) {
            if (!IsActive()) return;
            Element& e = elements_[i];
            if (e.callback) {
                if (fire && e.start < from && e.start >= p) e.callback();
                continue;
            }
            Playable* c = e.child.get();
            // A child that never began has nothing to undo, and Goto would make it read its start
            // values now.
            if (!c->IsActive() || !c->begun()) continue;
            c->Goto(std::clamp(p - e.start, 0.0, e.length), fire);
        }
    }
}

}  // namespace hv
