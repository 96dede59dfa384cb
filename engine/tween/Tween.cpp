#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace hv {

namespace {

Vector3 Read(const Transform& t, TransformValue v) {
    switch (v) {
        case TransformValue::Position:
            return t.position();
        case TransformValue::LocalPosition:
            return t.localPosition();
        case TransformValue::LocalScale:
            return t.localScale();
    }
    return {};
}

}  // namespace

Tween::Tween(double duration, Starter starter) : starter_(std::move(starter)) { duration_ = std::max(0.0, duration); }

Tween::Tween(double duration, GameObject* object, TransformValue value, Vector3 to)
    : builtIn_(true), value_(value), object_(object), objectId_(object ? object->InstanceId() : 0), to_(to) {
    duration_ = std::max(0.0, duration);
    movesTransform_ = true;
}

GameObject* Tween::LiveObject() const {
    // Checked before every write: the kill target may have been changed to something else
    // with SetTarget, so the target check alone does not cover the object.
    GameObject* g = object_.get();
    return g && !g->IsDestroying() ? g : nullptr;
}

void Tween::Begin() {
    if (builtIn_) {
        GameObject* g = LiveObject();
        if (!g) {
            MarkKilled();
            return;
        }
        from_ = Read(g->transform(), value_);
        end_ = relative_ ? from_ + to_ : to_;
        return;
    }
    if (starter_) apply_ = starter_(relative_);
    if (!apply_) MarkKilled();
}

void Tween::Render(int loop, double local, bool fire) {
    float p = duration_ > 0 ? static_cast<float>(local / duration_) : 1.0f;
    if (backwards(loop)) p = 1 - p;
    if (builtIn_) {
        GameObject* g = LiveObject();
        if (!g) {
            MarkKilled();
            return;
        }
        WriteTransformValue(g->transform(), value_, Vector3::Lerp(from_, end_, Evaluate(ease_, p)));
        return;
    }
    if (!apply_) return;
    if (!apply_(Evaluate(ease_, p))) MarkKilled();
}

}  // namespace hv
