#include "engine/tween/Tween.h"

#include <algorithm>

namespace hv {

Tween::Tween(double duration, Starter starter) : starter_(std::move(starter)) {
    duration_ = std::max(0.0, duration);
}

void Tween::Begin() {
    if (starter_) apply_ = starter_(relative_);
    if (!apply_) MarkKilled();
}

void Tween::Render(int loop, double local, bool fire) {
    if (!apply_) return;
    float p = duration_ > 0 ? static_cast<float>(local / duration_) : 1.0f;
    if (backwards(loop)) p = 1 - p;
    if (!apply_(Evaluate(ease_, p))) MarkKilled();
}

}  // namespace hv
