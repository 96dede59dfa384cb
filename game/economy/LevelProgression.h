#pragma once
// What the wallet and its header ask of the level progression, which sits above them: XP
// earned from a reward, and the XP pop-up the header's buttons open (with its complete
// button, shown while a level-up waits). Bound by the XP manager while it lives; without
// it a reward's XP is not counted and the pop-up stays shut.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class LevelProgression {
public:
    static constexpr std::string_view PortName = "LevelProgression";
    virtual void IncreaseXP(int amount) = 0;
    virtual void ShowXPPopUp(bool on) = 0;
    virtual void ShowXPCompleteButton(bool on) = 0;

protected:
    ~LevelProgression() = default;
};

}  // namespace hv
