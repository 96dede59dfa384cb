#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/Playable.h"
#include "engine/tween/Tween.h"

namespace hv {

namespace {
// How many steady steps ahead an object is asked for.
constexpr std::size_t kAhead = 12;
}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() {
    // A handle may still lock a tween for a moment: it must not find its time here.
    for (std::size_t i = 0; i < playables_.size(); ++i)
        if (lane_[i] != kFull) LeaveLane(i);
}

void TweenManager::Add(std::shared_ptr<Playable> p) {
    if (!p) return;
    playables_.push_back(std::move(p));
    lane_.push_back(kFull);
    steady_.emplace_back();
}

void TweenManager::Update(double dt, double udt) {
    ++walking_;
    // Raw pointers stay valid even if a callback grows the vector: nothing is removed
    // until the walk ends. Indexes stay valid for the same reason.
    const std::size_t n = playables_.size();
    bool anyGone = false;
    const double steps[] = {0, dt, udt};  // by Lane
    // Only a full step runs callbacks, which may add to the lists; the steady step reads
    // them through these, taken again after every full step.
    const std::uint8_t* lanes = lane_.data();
    Steady* steady = steady_.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (const std::uint8_t lane = lanes[i]; lane != kFull) {
            // The objects lie wherever the heap put them: ask for one a few steps ahead so
            // its lines arrive while this one is written (its handle's count sits in the
            // same block, in front of it).
            if (i + kAhead < n && lanes[i + kAhead] != kFull) {
                const GameObject* ahead = steady[i + kAhead].object;
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->transform());
            }
            Steady& s = steady[i];
            const double seconds = steps[lane];
            GameObject* g = s.object;
            if (!s.alive.expired() && !g->IsDestroying()) {
                const double t = s.elapsed + seconds;
                if (seconds > 0 && t < s.steadyEnd) {
                    // The same arithmetic as the full step, so both give the same picture.
                    // steadyEnd stops short of the loop's end, so the local time is always
                    // within the loop and the reciprocal never costs a tween its end value.
                    s.elapsed = t;
                    float p = static_cast<float>((t - s.loopStart) * s.invDuration);
                    if (s.backwards) p = 1 - p;
                    // p is within 0..1 (see EnterLane), where the two usual curves need no
                    // clamping: the same values as Evaluate, for fewer steps.
                    const float eased = s.ease == Ease::OutQuad  ? p * (2 - p)
                                        : s.ease == Ease::Linear ? p
                                                                 : Evaluate(s.ease, p);
                    WriteTransformValue(g->transform(), s.value, Vector3::Lerp(s.from, s.end, eased));
                    continue;
                }
                // Time stood still: nothing to show, and the object is still there.
                if (seconds == 0) continue;
            }
            // A loop's end, a lost object or a step back: the full step decides.
            LeaveLane(i);
        }
        Playable* p = playables_[i].get();
        p->Tick(p->unscaled() ? udt : dt);
        if (!p->IsActive() || p->nested())
            anyGone = true;
        else if (p->movesTransform_)
            EnterLane(i);
        lanes = lane_.data();
        steady = steady_.data();
    }
    --walking_;
    // A walk that saw nothing end skips the pass over the list. Something a callback ended
    // behind the walk is dropped by a later one; until then it is inactive and ticks as a
    // no-op.
    if (anyGone || playables_.size() != n) Compact();
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const std::uint64_t id = target->InstanceId();
    int killed = 0;
    ++walking_;
    const std::size_t n = playables_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Playable* p = playables_[i].get();
        if (!p->nested()) killed += p->KillByTarget(id, complete);
    }
    --walking_;
    Compact();
    return killed;
}

int TweenManager::KillById(std::string_view id, bool complete) {
    int killed = 0;
    ++walking_;
    const std::size_t n = playables_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Playable* p = playables_[i].get();
        if (p->nested() || !p->IsActive() || p->id() != id) continue;
        p->Kill(complete);
        ++killed;
    }
    --walking_;
    Compact();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    ++walking_;
    const std::size_t n = playables_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Playable* p = playables_[i].get();
        if (!p->nested()) p->Kill(complete);
    }
    --walking_;
    Compact();
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const std::uint64_t id = target->InstanceId();
    return std::any_of(playables_.begin(), playables_.end(),
                       [id](const auto& p) { return !p->nested() && p->Animates(id); });
}

std::size_t TweenManager::ActiveCount() const {
    return std::count_if(playables_.begin(), playables_.end(),
                         [](const auto& p) { return !p->nested() && p->IsActive(); });
}

void TweenManager::EnterLane(std::size_t i) {
    auto* t = static_cast<Tween*>(playables_[i].get());
    // What the steady step leaves out: anything but moving the time within the loop.
    if (t->killed_ || t->paused_ || t->complete_ || t->nested_ || t->busy_ || t->delayLeft_ > 0) return;
    // Time from here on is past the loop's start, so a step's progress stays within 0..1.
    if (!(t->steadyEnd_ > t->elapsed_) || t->elapsed_ < t->loopStart_) return;
    if (t->extras_ && t->extras_->onUpdate) return;
    // The kill target may have been set to something else; then the full step checks both.
    if (t->targetId() != t->objectId_) return;
    GameObject* g = t->LiveObject();
    if (!g) return;
    Steady& s = steady_[i];
    s.alive = g->weak_from_this();
    s.object = g;
    s.elapsed = t->elapsed_;
    s.loopStart = t->loopStart_;
    s.steadyEnd = t->steadyEnd_;
    s.invDuration = t->invDuration_;
    s.from = t->from_;
    s.end = t->end_;
    s.ease = t->ease_;
    s.value = t->value_;
    s.backwards = t->backwards(t->loop_);
    lane_[i] = t->unscaled_ ? kSteadyUnscaled : kSteadyScaled;
    t->lane_ = this;
    t->laneSlot_ = static_cast<std::uint32_t>(i);
}

void TweenManager::LeaveLane(std::size_t i) {
    Playable* p = playables_[i].get();
    p->elapsed_ = steady_[i].elapsed;
    p->lane_ = nullptr;
    lane_[i] = kFull;
    steady_[i].alive.reset();
}

void TweenManager::Compact() {
    if (walking_) return;
    // Killed, completed-and-dropped, or taken over by a sequence. Whatever the steady step
    // has is still playing (a kill or a sequence takes it back first), so it is kept
    // without a look at the tween.
    std::size_t w = 0;
    for (std::size_t r = 0; r < playables_.size(); ++r) {
        if (lane_[r] == kFull) {
            const Playable* p = playables_[r].get();
            if (!p->IsActive() || p->nested()) continue;
        }
        if (w != r) {
            playables_[w] = std::move(playables_[r]);
            lane_[w] = lane_[r];
            if (lane_[w] != kFull) {
                steady_[w] = std::move(steady_[r]);
                playables_[w]->laneSlot_ = static_cast<std::uint32_t>(w);
            }
        }
        ++w;
    }
    playables_.resize(w);
    lane_.resize(w);
    steady_.resize(w);
}

}  // namespace hv
