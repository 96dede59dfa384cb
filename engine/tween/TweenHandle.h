#pragma once
// The handle of one tween (see FluentHandle for its settings, PlayableHandle for control).
#include <memory>

#include "engine/tween/FluentHandle.h"
#include "engine/tween/Tween.h"

namespace hv {

class TweenHandle : public FluentHandle<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> t) : FluentHandle(std::move(t)) {}

    // The end value is an offset from the start value: Move(go, {0, 1, 0}, d).SetRelative()
    // lifts the object by one from wherever it is when the move starts.
    TweenHandle SetRelative(bool relative = true);
};

}  // namespace hv
