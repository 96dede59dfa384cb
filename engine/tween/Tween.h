#pragma once
// One animated value: a position, a scale, an alpha, a fill amount, or anything reached
// through a setter. It knows nothing about what it animates; its starter reads the start
// values when playback first reaches the start (after the delay, not when the tween is
// made, so a move queued behind another one starts where the first one ended) and returns
// the function that shows a given eased progress.
//
// Made by the factories in Tweens; run by the TweenManager or by a Sequence.
#include <functional>

#include "engine/tween/Playable.h"

namespace hv {

class Tween final : public Playable {
public:
    // Shows eased progress p (0 at the start values, 1 at the end values; easings such as
    // OutBack go past 1). Returns false once what it animates is gone, which ends the
    // tween quietly.
    using Applier = std::function<bool(float p)>;
    // Reads the start values and returns the applier, or null when what it animates is
    // already gone. With `relative` the end value is an offset from the start value.
    using Starter = std::function<Applier(bool relative)>;

    Tween(double duration, Starter starter);

    void SetRelative(bool relative) { relative_ = relative; }

protected:
    void Begin() override;
    void Render(int loop, double local, bool fire) override;

private:
    Starter starter_;
    Applier apply_;
    bool relative_ = false;
};

}  // namespace hv
