#pragma once
// The settings every handle offers, each returning the handle again so a tween is set up
// in one expression:
//   Tweens::Move(go, {1, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
// Handles are returned by value, so a chain never leaves a reference to a temporary.
// Settings apply to a tween that has not started yet; timing changes (delay, loops) are
// ignored once it is inside a sequence.
#include <functional>
#include <string>

#include "engine/tween/PlayableHandle.h"

namespace hv {

template <class Self>
class FluentHandle : public PlayableHandle {
public:
    using PlayableHandle::PlayableHandle;

    Self SetEase(Ease ease) {
        return With([&](Playable& p) { p.SetEase(ease); });
    }
    Self SetDelay(float seconds) {
        return With([&](Playable& p) { p.SetDelay(seconds); });
    }
    Self SetLoops(int loops, LoopType type = LoopType::Restart) {
        return With([&](Playable& p) { p.SetLoops(loops, type); });
    }
    // true: runs on real time, unaffected by timeScale (pause menus, the time-stop booster).
    Self SetUpdate(bool unscaled) {
        return With([&](Playable& p) { p.SetUnscaled(unscaled); });
    }
    // false: stays after completing, so it can be rewound or restarted; kill it when done.
    Self SetAutoKill(bool autoKill) {
        return With([&](Playable& p) { p.SetAutoKill(autoKill); });
    }
    // What Tweens::Kill(target) finds it by; the tween also ends quietly when it is gone.
    Self SetTarget(const Object* target) {
        return With([&](Playable& p) { p.SetTarget(target); });
    }
    Self SetId(std::string id) {
        return With([&](Playable& p) { p.SetId(std::move(id)); });
    }
    Self OnStart(std::function<void()> fn) {
        return With([&](Playable& p) { p.SetOnStart(std::move(fn)); });
    }
    Self OnUpdate(std::function<void()> fn) {
        return With([&](Playable& p) { p.SetOnUpdate(std::move(fn)); });
    }
    Self OnComplete(std::function<void()> fn) {
        return With([&](Playable& p) { p.SetOnComplete(std::move(fn)); });
    }

protected:
    template <class F>
    Self With(F&& f) {
        if (auto p = lock()) f(*p);
        return static_cast<Self&>(*this);
    }
};

}  // namespace hv
