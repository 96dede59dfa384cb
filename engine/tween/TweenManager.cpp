#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/tween/Playable.h"

namespace hv {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<Playable> p) {
    if (p) playables_.push_back(std::move(p));
}

void TweenManager::Update(double dt, double udt) {
    ++walking_;
    // Raw pointers stay valid even if a callback grows the vector: nothing is removed
    // until the walk ends.
    const std::size_t n = playables_.size();
    bool anyGone = false;
    for (std::size_t i = 0; i < n; ++i) {
        Playable* p = playables_[i].get();
        p->Tick(p->unscaled() ? udt : dt);
        anyGone |= !p->IsActive() || p->nested();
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

void TweenManager::Compact() {
    if (walking_) return;
    // Killed, completed-and-dropped, or taken over by a sequence.
    playables_.erase(std::remove_if(playables_.begin(), playables_.end(),
                                    [](const auto& p) { return !p->IsActive() || p->nested(); }),
                     playables_.end());
}

}  // namespace hv
