#pragma once
// A UI picture: a sprite by name, a tint colour with alpha, and a fill amount for bars and
// clocks. Its rectangle is `size` in local units, centred on the object. It catches
// pointer presses when raycastTarget is set.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace hv {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Image;
    std::string sprite;
    Color color = Color::White();
    Vector2 size{100, 100};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1, used when type is Filled
    bool raycastTarget = true;
    bool preserveAspect = false;
};

}  // namespace hv
