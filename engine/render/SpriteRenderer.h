#pragma once
// A world sprite: a picture by name drawn at the object's transform, `size` world units
// across before scaling.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace hv {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    static constexpr ComponentKind kKind = ComponentKind::SpriteRenderer;
    std::string sprite;
    Color color = Color::White();
    Vector2 size{1, 1};
    bool flipX = false;
};

}  // namespace hv
