#pragma once
// An axis-aligned 2D box on a game object, used for trigger call-ins and for point and
// ray queries. Its world box is its size and offset under the object's world position
// and scale. It takes part in the physics world only while enabled and shown.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace hv {

class BoxCollider2D : public ComponentOf<BoxCollider2D> {
public:
    static constexpr ComponentKind kKind = ComponentKind::BoxCollider2D;
    Vector2 size{1, 1};
    Vector2 offset{0, 0};
    bool isTrigger = true;

    Rect WorldRect() const;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    // Whether the physics world lists this box: a start enables a hundred-odd boxes, and
    // asking the list itself each time cost a walk of it. A copy is a box of its own and
    // starts unlisted.
    struct Listed {
        bool value = false;
        Listed() = default;
        Listed(const Listed&) {}
        Listed& operator=(const Listed&) { return *this; }
    } listed_;
};

}  // namespace hv
