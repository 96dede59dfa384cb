#pragma once
// Position, rotation about z and scale of a game object, local to its parent. World
// values are derived from the parent chain on demand, so moving a parent moves its
// children without any bookkeeping. Every change of a local value (and of the parent)
// counts on the scene's move counter, so whoever caches world values can tell that
// nothing in the scene moved without walking it.
#include <cstdint>

#include "engine/core/Math.h"

namespace hv {

class GameObject;

class Transform {
public:
    // `moves` is the scene's move counter (none for an object outside a scene).
    // A new object counts as a move: it may stand where a destroyed one stood elsewhere.
    explicit Transform(GameObject* owner, std::uint64_t* moves = nullptr) : owner_(owner), moves_(moves) { Moved(); }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Moved();
    }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) {
        if (degrees == localRotation_) return;
        localRotation_ = degrees;
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        Moved();
    }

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
    void Moved() {
        if (moves_) ++*moves_;
    }
    GameObject* owner_;
    std::uint64_t* moves_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace hv
