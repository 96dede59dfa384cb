#pragma once
// Whether the pointer is over a piece of the user interface that catches it (a button, a
// panel), so world taps below it can be told apart. Static; no scene state of its own.
namespace hv {

class UITouchCheckScript {
public:
    static bool IsPointerOverUIObject();
};

}  // namespace hv
