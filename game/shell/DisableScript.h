#pragma once
// Hides its own object two seconds after each time it is shown (the fade panel, short
// notices): whatever shows it need not remember to hide it again.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace hv {

class DisableScript : public ComponentOf<DisableScript> {
public:
    float delay = 2;  // seconds
    void OnEnable() override;

private:
    Routine HideLater();
};

}  // namespace hv
