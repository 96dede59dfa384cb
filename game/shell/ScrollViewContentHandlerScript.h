#pragma once
// Scrolls a list so that a chosen entry comes to the viewport's origin, along the list's
// vertical or horizontal axis (or both), in one second. Lives on the list; bound to
// buttons that jump to an entry.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class GameObject;

class ScrollViewContentHandlerScript : public ComponentOf<ScrollViewContentHandlerScript> {
public:
    Ref<GameObject> contentRt;    // the list's content area, moved to scroll
    Ref<GameObject> _scrollRect;  // the scroll view's viewport
    bool isScrollBarVertical = false;
    bool isScrollBarHorizontal = false;

    void moveScrollViewToThisContentPosition(GameObject* entry);
};

}  // namespace hv
