#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace hv {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 s = localScale_;
    float rad = localRotation_ * kDeg2Rad;
    float c = std::cos(rad), sn = std::sin(rad);
    float x = local.x * s.x, y = local.y * s.y;
    Vector3 inParent{localPosition_.x + c * x - sn * y, localPosition_.y + sn * x + c * y,
                     localPosition_.z + local.z * s.z};
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 d = inParent - localPosition_;
    float rad = -localRotation_ * kDeg2Rad;
    float c = std::cos(rad), sn = std::sin(rad);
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
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    Transform* p = parent();
    return localRotation_ + (p ? p->rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    localRotation_ = worldDegrees - (p ? p->rotation() : 0.0f);
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? localScale_.Scale(p->lossyScale()) : localScale_;
}

}  // namespace hv
