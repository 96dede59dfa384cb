#pragma once
// A text label. Its rectangle is `size` in local units, centred on the object.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace hv {

enum class TextAlign { Left, Center, Right };

class Text : public ComponentOf<Text> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Text;
    std::string text;
    float fontSize = 36;
    Color color = Color::Black();
    Vector2 size{300, 60};
    TextAlign alignment = TextAlign::Center;
    bool raycastTarget = false;
};

}  // namespace hv
