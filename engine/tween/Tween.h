#pragma once
// One animated value: a position, a scale, an alpha, a fill amount, or anything reached
// through a setter. Its start values are read when playback first reaches the start (after
// the delay, not when the tween is made, so a move queued behind another one starts where
// the first one ended).
//
// Moves and scales of a game object's transform, by far the most common tweens, are built
// in: the tween keeps the object and both end values and writes the transform itself.
// Everything else has a starter, which reads the start values and returns the function
// that shows a given eased progress.
//
// Made by the factories in Tweens; run by the TweenManager or by a Sequence. In the middle
// of a loop the TweenManager steps a built-in tween itself, from a copy of what a step
// needs (see TweenManager::Update).
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Playable.h"

namespace hv {

class GameObject;

// The transform value a built-in tween animates.
enum class TransformValue { Position, LocalPosition, LocalScale };

// Shows a value through the transform's own setters, so its change marking stays.
inline void WriteTransformValue(Transform& t, TransformValue v, Vector3 x) {
    switch (v) {
        case TransformValue::Position:
            t.SetPosition(x);
            break;
        case TransformValue::LocalPosition:
            t.SetLocalPosition(x);
            break;
        case TransformValue::LocalScale:
            t.SetLocalScale(x);
            break;
    }
}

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
    // A built-in tween of one transform value of `object` towards `to`.
    Tween(double duration, GameObject* object, TransformValue value, Vector3 to);

    void SetRelative(bool relative) { relative_ = relative; }

protected:
    void Begin() override;
    void Render(int loop, double local, bool fire) override;

private:
    friend class TweenManager;

    // The animated object while it still is one (not freed, not being destroyed).
    GameObject* LiveObject() const;

    bool builtIn_ = false;
    bool relative_ = false;
    TransformValue value_ = TransformValue::Position;
    Ref<GameObject> object_;
    std::uint64_t objectId_ = 0;
    Vector3 to_{}, from_{}, end_{};
    Starter starter_;
    Applier apply_;
};

}  // namespace hv
