#pragma once
// A UI picture: a sprite by name, a tint colour with alpha, and a fill amount for bars and
// clocks. Its rectangle is `size` in local units, centred on the object. It catches
// pointer presses when raycastTarget is set.
//
// Besides a sprite or a plain rectangle it can be a drawn shape (a rounded rectangle, a
// pill or an ellipse) with a vertical gradient, an outline and a soft shadow. Shapes are
// plain numbers here, in the same local units as `size`, so the front end draws them
// crisp at whatever pixel size the screen gives. A shape's own colours are `fillColor`
// (and `gradientColor` at the bottom); `color` still tints and fades the whole picture,
// so a dimmed item dims with its plate. A sprite on a shape is drawn over it at
// `pictureScale` of its size (an item on its plate).
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace hv {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Rectangle is the sprite (or a plain rectangle without one); the others are drawn shapes.
enum class ImageShape { Rectangle, RoundedRectangle, Pill, Ellipse };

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

    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0;  // RoundedRectangle; a pill's is half its height
    Color fillColor = Color::White();
    bool gradient = false;  // the fill runs from fillColor at the top to gradientColor at the bottom
    Color gradientColor = Color::White();
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;  // drawn inside the edge
    bool outlineDashed = false;
    Color shadowColor = Color::Clear();  // its alpha is the shadow's strength
    float shadowBlur = 0;                // spread of the soft edge
    Vector2 shadowOffset{0, 0};          // y up, like every local offset
    float pictureScale = 1;              // a sprite on a shape, as a share of the shape's size

    // Drawn by the shape path rather than as a sprite or a flat rectangle.
    bool drawsShape() const {
        return shape != ImageShape::Rectangle || gradient || outlineWidth > 0 || shadowColor.a > 0;
    }
};

}  // namespace hv
