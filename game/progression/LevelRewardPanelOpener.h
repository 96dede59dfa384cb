#pragma once
// The level reward panel as the pop-up holder opens it: the panel fills and shows itself.
// Bound by that panel while it lives; without it the holder opens nothing.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class LevelRewardPanelOpener {
public:
    static constexpr std::string_view PortName = "LevelRewardPanelOpener";
    virtual void PanelOpen() = 0;

protected:
    ~LevelRewardPanelOpener() = default;
};

}  // namespace hv
