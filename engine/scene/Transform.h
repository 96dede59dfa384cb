#pragma once
// Position, rotation about z and scale of a game object, local to its parent. World
// values are derived from the parent chain on demand, so moving a parent moves its
// children without any bookkeeping.
#include "engine/core/Math.h"

namespace hv {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Product of the scales up the chain (exact when rotations are multiples of 90 degrees
    // or scales are uniform, which is how the game uses them).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

private:
    friend class GameObject;
    GameObject* owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace hv
