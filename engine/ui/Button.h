#pragma once
// A button: a list of listeners called on a click, when interactable.
#include <functional>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace hv {

class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void Invoke() const {
        // A listener may change the list (a panel re-wiring its own buttons).
        auto copy = listeners_;
        for (auto& l : copy)
            if (l) l();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

class Button : public ComponentOf<Button>, public PointerHandler {
public:
    bool interactable = true;
    ButtonClickedEvent onClick;
    int clickCount = 0;  // clicks taken, for tests and the driver

    void OnPointerClick(const PointerEventData&) override;
    // A click as the pointer would give it (used by the driver's tap-object on hidden hit areas).
    void Click();
};

}  // namespace hv
