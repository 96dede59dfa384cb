#pragma once
// Fades a whole subtree: its alpha multiplies the colours of everything below it, and
// with blocksRaycasts off nothing below it catches pointer presses.
#include "engine/scene/Component.h"

namespace hv {

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    static constexpr ComponentKind kKind = ComponentKind::CanvasGroup;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace hv
