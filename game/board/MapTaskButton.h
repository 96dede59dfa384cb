#pragma once
// A button that lives in the world rather than on the canvas (the task buttons standing on
// the map), clicked by a ray from the camera through the pointer. The task button
// implements it; the board's input helper finds it on the object the ray hits.
namespace hv {

class MapTaskButton {
public:
    virtual void ClickOnButton() = 0;

protected:
    ~MapTaskButton() = default;
};

}  // namespace hv
