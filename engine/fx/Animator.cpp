/*
 * Play only starts a countdown in scaled time; the end is raised from a later Update, even for a
 * state of zero length.
 */
#include "engine/fx/Animator.h"

#include "engine/core/Engine.h"

namespace hv {

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Play(const std::string& state) {
    state_ = state;
    played.push_back(state);
    auto it = stateLengths.find(state);
    remaining_ = it == stateLengths.end() ? 0 : it->second;
    playing_ = true;
}

void Animator::Update() {
    if (!playing_) return;
    remaining_ -= Engine::Current()->time().deltaTime;
    if (remaining_ > 0) return;
    // Cleared before the listeners run, so a state that one of them starts keeps playing.
    playing_ = false;
    // Copied because a listener may add or clear listeners during the loop.
    auto listeners = endListeners_;
    for (auto& l : listeners) l(state_);
}

}  // namespace hv
