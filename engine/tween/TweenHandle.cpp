#include "engine/tween/TweenHandle.h"

namespace hv {

TweenHandle TweenHandle::SetRelative(bool relative) {
    // Only ever made from a Tween, so the cast is exact.
    return With([&](Playable& p) { static_cast<Tween&>(p).SetRelative(relative); });
}

}  // namespace hv
