#pragma once
// The out-of-energy panel's contents, refreshed each time the pop-up holder shows it.
// Bound by that panel while it lives.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class LessEnergyPanelData {
public:
    static constexpr std::string_view PortName = "LessEnergyPanelData";
    virtual void UpdateLessPanelData() = 0;

protected:
    ~LessEnergyPanelData() = default;
};

}  // namespace hv
