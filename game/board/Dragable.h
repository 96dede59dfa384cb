#pragma once
// A generic drag component: an object that follows the pointer from a press on its own
// hit area until the release. Nothing on the board uses it; tools and panels may.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class BoxCollider2D;

class Dragable : public ComponentOf<Dragable> {
public:
    Ref<BoxCollider2D> col2D;
    bool drag = false;

    void Update() override;
};

}  // namespace hv
