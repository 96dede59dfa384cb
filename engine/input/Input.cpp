/*
 * Turns queued pointer events into polled button state and handler calls. Dispatch hit-tests each
 * event against the scene, walks up from the object hit to the nearest one with an active handler,
 * and remembers that object from press to release. Drags and the release go to it wherever the
 * pointer is by then.
 */
#include "engine/input/Input.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv {

namespace {
// A world rectangle centred on the object's position; rotation is not applied. fabs keeps min
// below max under a mirrored scale: width 100 at scale -2 and x = 10 spans -90 to 110.
Rect LocalRect(const GameObject& g, Vector2 size) {
    const Transform& t = g.transform();
    Vector3 c = t.position();
    Vector3 s = t.lossyScale();
    float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// One active group with blocksRaycasts off, on the object or any ancestor, is enough to let the
// pointer through.
bool Blocked(const GameObject& g) {
    for (const GameObject* p = &g; p; p = p->parent())
        if (auto* cg = p->GetComponent<CanvasGroup>(); cg && cg->isActiveAndEnabled() && !cg->blocksRaycasts)
            return true;
    return false;
}

// Image, text and colliders are tried in turn, and the first that contains the point settles the
// answer.
bool Catches(const GameObject& g, Vector2 p) {
    if (auto* img = g.GetComponent<Image>();
        img && img->isActiveAndEnabled() && img->raycastTarget && LocalRect(g, img->size).Contains(p))
        return !Blocked(g);
    if (auto* txt = g.GetComponent<Text>();
        txt && txt->isActiveAndEnabled() && txt->raycastTarget && LocalRect(g, txt->size).Contains(p))
        return !Blocked(g);
    for (auto* col : g.GetComponents<BoxCollider2D>())
        if (col->isActiveAndEnabled() && col->WorldRect().Contains(p)) return !Blocked(g);
    return false;
}

PointerHandler* HandlerOf(GameObject* g) {
    for (auto& c : g->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

// The search starts at the hit object itself, so a label without a handler passes its press up to
// the button that holds it.
GameObject* HandlerObject(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        if (HandlerOf(g)) return g;
    return nullptr;
}

template <class F>
void ForHandlers(GameObject* g, F&& f) {
    if (!g) return;
    // Iterates over a copy, since a handler may add or remove components. Whether each is active
    // is checked just before its call, so one handler can switch off the next.
    auto comps = g->components();
    for (auto& c : comps)
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) f(*h);
}
}  // namespace

GameObject* Input::HitTest(Scene& scene, Vector2 world) {
    auto order = scene.DrawOrder();
    // Walks the draw order backwards, so what is drawn last is hit first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Catches(**it, world)) return *it;
    return nullptr;
}

void Input::Reset() {
    queue_.clear();
    down_ = held_ = up_ = false;
    pressObject_.reset();
    pressHit_.reset();
}

void Input::Dispatch(Scene& scene) {
    // These two last for one Dispatch, while held_ carries over between frames. A press and
    // release queued together leave both set and held_ false.
    down_ = up_ = false;
    while (!queue_.empty()) {
        PointerEvent e = queue_.front();
        // The event is copied and popped before any handler runs; one that a handler queues is
        // delivered in this same loop.
        queue_.pop_front();
        position_ = e.world;
        PointerEventData data;
        data.position = e.world;
        data.pressPosition = pressPosition_;
        switch (e.phase) {
            case PointerPhase::Down: {
                down_ = held_ = true;
                pressPosition_ = e.world;
                data.pressPosition = e.world;
                GameObject* hit = HitTest(scene, e.world);
                GameObject* target = hit ? HandlerObject(hit) : nullptr;
                pressHit_ = Ref<GameObject>(hit);
                pressObject_ = Ref<GameObject>(target);
                data.pressTarget = target;
                data.currentTarget = hit;
                ForHandlers(target, [&](PointerHandler& h) { h.OnPointerDown(data); });
                break;
            }
            case PointerPhase::Move: {
                // A move without a press only updates the polled position.
                if (!held_) break;
                data.pressTarget = pressObject_.get();
                data.currentTarget = HitTest(scene, e.world);
                ForHandlers(pressObject_.get(), [&](PointerHandler& h) { h.OnDrag(data); });
                break;
            }
            case PointerPhase::Up: {
                if (!held_) break;
                held_ = false;
                up_ = true;
                GameObject* target = pressObject_.get();
                GameObject* hit = HitTest(scene, e.world);
                data.pressTarget = target;
                data.currentTarget = hit;
                ForHandlers(target, [&](PointerHandler& h) { h.OnPointerUp(data); });
                // A click needs the release to lead to the same handler object. pressObject_ is
                // read again because an OnPointerUp handler may have cleared it, for example
                // through Reset.
                if (target && hit && HandlerObject(hit) == target && pressObject_.get())
                    ForHandlers(pressObject_.get(), [&](PointerHandler& h) { h.OnPointerClick(data); });
                pressObject_.reset();
                pressHit_.reset();
                break;
            }
        }
    }
}

}  // namespace hv
