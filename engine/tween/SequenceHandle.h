#pragma once
// The handle of a sequence: its settings and control, plus building its timeline.
//   Tweens::Sequence()
//       .Append(Tweens::Scale(icon, 1.2f, 0.1f))
//       .Append(Tweens::Move(icon, slot, 0.4f))
//       .Join(Tweens::Fade(glow, 0, 0.4f))
//       .AppendCallback([this] { AddCoins(); });
// Build it in the frame it is made; a sequence that has started refuses new elements.
#include <functional>
#include <memory>

#include "engine/tween/FluentHandle.h"
#include "engine/tween/Sequence.h"

namespace hv {

class SequenceHandle : public FluentHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<Sequence> s) : FluentHandle(std::move(s)) {}

    SequenceHandle Append(const PlayableHandle& h);
    SequenceHandle Join(const PlayableHandle& h);
    SequenceHandle Insert(float at, const PlayableHandle& h);
    SequenceHandle AppendCallback(std::function<void()> fn);
    SequenceHandle InsertCallback(float at, std::function<void()> fn);
    SequenceHandle AppendInterval(float seconds);

private:
    template <class F>
    SequenceHandle Build(F&& f) {
        // Only ever made from a Sequence, so the cast is exact.
        return With([&](Playable& p) { f(static_cast<Sequence&>(p)); });
    }
};

}  // namespace hv
