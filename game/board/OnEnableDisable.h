#pragma once
// Relays its object's show and hide to designer-set actions: `OnEnableAction` runs on
// every show, `OnDisableAction` on every hide.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace hv {

class OnEnableDisable final : public ComponentOf<OnEnableDisable> {
public:
    ButtonClickedEvent OnEnableAction;
    ButtonClickedEvent OnDisableAction;

    void OnEnable() override { OnEnableAction.Invoke(); }
    void OnDisable() override { OnDisableAction.Invoke(); }
};

}  // namespace hv
