#include "game/shell/ScrollViewContentHandlerScript.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace hv {

void ScrollViewContentHandlerScript::moveScrollViewToThisContentPosition(GameObject* entry) {
    GameObject* content = contentRt.get();
    GameObject* view = _scrollRect.get();
    if (!content || !view || !entry) return;
    // Layout here is positions set when objects are placed, so there is nothing to bring up
    // to date before reading them.
    const Vector3 v = view->transform().localPosition();
    const Vector3 e = entry->transform().localPosition();
    const Vector3 c = content->transform().localPosition();
    if (isScrollBarVertical) Tweens::LocalMove(content, {c.x, -(v.y + e.y), 0}, 1).SetEase(Ease::Linear);
    if (isScrollBarHorizontal) Tweens::LocalMove(content, {-(v.x + e.x), c.y, 0}, 1).SetEase(Ease::Linear);
}

}  // namespace hv
