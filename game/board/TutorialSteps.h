#pragma once
// The tutorial steps that the board and the shell start at fixed moments: the talk
// bubble's line for the first reward thrower, the second thrower tip, that the thrower
// button placed its thrower, that any queued item was placed, and the task-bar and
// info-panel tutorials of the first opening of the main board. Bound by the tutorial
// controller while it lives; without one nothing is guided and the game plays on.
#include <string>
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class TutorialSteps {
public:
    static constexpr std::string_view PortName = "TutorialSteps";
    virtual void SayOnTalkBubble(const std::string& text) = 0;
    virtual void SecondThrowerPartTip() = 0;
    virtual void QueuedThrowerUsed() = 0;
    virtual void QueuedItemUsed() = 0;
    virtual void StartTaskBarTutorial() = 0;
    virtual void AllowInfoPanelTutorial() = 0;

protected:
    ~TutorialSteps() = default;
};

}  // namespace hv
