#pragma once
// What the pop-up holder asks of whoever runs the main view: the camera stops following
// the finger while the task completion panel is up, and starts again (with the main
// canvas shown) once it has closed. Bound by that controller while it lives.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class MainViewControl {
public:
    static constexpr std::string_view PortName = "MainViewControl";
    virtual void CameraMovementStop() = 0;
    virtual void CameraMovementStart() = 0;
    virtual void ShowMainCanvas() = 0;

protected:
    ~MainViewControl() = default;
};

}  // namespace hv
