/*
 * Measures the box in world space and joins or leaves the scene's physics world as the component
 * is enabled or disabled.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace hv {

Rect BoxCollider2D::WorldRect() const {
    const Transform& t = gameObject()->transform();
    Vector3 c = t.TransformPoint({offset.x, offset.y, 0});
    Vector3 s = t.lossyScale();
    // A mirrored object has a negative scale; fabs keeps min below max.
    float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

void BoxCollider2D::OnEnable() {
    if (auto* s = scene()) s->physics().Add(this);
}

void BoxCollider2D::OnDisable() {
    if (auto* s = scene()) s->physics().Remove(this);
}

}  // namespace hv
