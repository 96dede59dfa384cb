#pragma once
// The header's energy button as the out-of-energy panel answers it. Bound by that panel
// while it lives; without it the button only clicks and closes the XP pop-up.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class EnergyButtonHandler {
public:
    static constexpr std::string_view PortName = "EnergyButtonHandler";
    virtual void LessEnergyBtn() = 0;

protected:
    ~EnergyButtonHandler() = default;
};

}  // namespace hv
