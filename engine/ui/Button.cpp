/*
 * Takes a click only while interactable, active and enabled, and counts it before the listeners
 * run.
 */
#include "engine/ui/Button.h"

namespace hv {

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    ++clickCount;
    onClick.Invoke();
}

}  // namespace hv
