#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace hv {

namespace {
// Cosine and sine of a turn in degrees. Most objects are not turned at all, and every
// world position or move goes through this for each parent, so no turn skips the maths.
void CosSin(float degrees, float& c, float& s) {
    if (degrees == 0) {
        c = 1;
        s = 0;
        return;
    }
    const float rad = degrees * kDeg2Rad;
    c = std::cos(rad);
    s = std::sin(rad);
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Transform* p = parent();
    if (localRotation_ == 0 && localScale_ == Vector3::One()) {
        // Neither turned nor scaled, as most parents are: a plain offset.
        const Vector3 inParent = localPosition_ + local;
        return p ? p->TransformPoint(inParent) : inParent;
    }
    Vector3 s = localScale_;
    float c, sn;
    CosSin(localRotation_, c, sn);
    float x = local.x * s.x, y = local.y * s.y;
    Vector3 inParent{localPosition_.x + c * x - sn * y, localPosition_.y + sn * x + c * y,
                     localPosition_.z + local.z * s.z};
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 d = inParent - localPosition_;
    if (localRotation_ == 0 && localScale_ == Vector3::One()) return d;
    float c, sn;
    CosSin(-localRotation_, c, sn);
    float x = c * d.x - sn * d.y, y = sn * d.x + c * d.y;
    auto safe = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return {x * safe(localScale_.x), y * safe(localScale_.y), d.z * safe(localScale_.z)};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    Transform* p = parent();
    return localRotation_ + (p ? p->rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    SetLocalRotation(worldDegrees - (p ? p->rotation() : 0.0f));
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? localScale_.Scale(p->lossyScale()) : localScale_;
}

}  // namespace hv
