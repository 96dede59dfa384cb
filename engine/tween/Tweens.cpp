/*
 * Each factory wraps an animation in a Tween, registers it with the current engine's manager and
 * returns a handle sharing ownership of it. Transform moves and scales use the tween's built-in
 * path; the rest pass a starter, which runs when playback begins, reads the start value and
 * returns the applier that writes every later step. Closures animating an object hold a Ref and
 * look it up again on each call, so an object destroyed midway ends its tween. The kill functions
 * and the query forward to the same manager.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv::Tweens {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The animated object itself, while it still is one. Checked before every write: the
// tween's kill target may have been changed to something else with SetTarget.
template <class T>
T* Live(const Ref<T>& ref) {
    T* p = ref.get();
    // An object can still be reachable through its Ref while it is being destroyed, so a non-null
    // pointer alone is not enough.
    return p && !p->IsDestroying() ? p : nullptr;
}

// Not clamped, so an overshooting ease carries through: from 0 to 10 at p = 1.1 gives 11.
float Lerp(float a, float b, float p) { return a + (b - a) * p; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Null when no engine is current; callers turn that into an empty handle, zero or false.
TweenManager* Manager() {
    Engine* e = Engine::Current();
    return e ? &e->tweens() : nullptr;
}

// `target` only decides which kills find the tween; the starter holds its own reference to what it
// animates. Value and To pass null here.
TweenHandle Start(const Object* target, float duration, Tween::Starter starter) {
    TweenManager* m = Manager();
    if (!m) return {};
    auto t = std::make_shared<Tween>(duration, std::move(starter));
    t->SetTarget(target);
    // Passes a copy, so the manager's list and the returned handle share one tween; `t` may be
    // moved from only after this.
    m->Add(t);
    return TweenHandle(std::move(t));
}

// A built-in tween of one transform value of a game object.
TweenHandle TransformTween(GameObject* obj, TransformValue value, Vector3 to, float duration) {
    if (!obj) return {};
    TweenManager* m = Manager();
    if (!m) return {};
    auto t = std::make_shared<Tween>(duration, obj, value, to);
    t->SetTarget(obj);
    m->Add(t);
    return TweenHandle(std::move(t));
}

// A tween of one float field of a component.
template <class C, class Field>
TweenHandle FieldTween(C* c, float to, float duration, Field field, bool clamp) {
    if (!c) return {};
    Ref<C> ref(c);
    // Captures the Ref and not `c`, since the component may be gone by the time a delay has run
    // out.
    return Start(c, duration, [ref, to, field, clamp](bool relative) -> Tween::Applier {
        C* comp = Live(ref);
        if (!comp) return nullptr;
        // `field` returns a reference, so the same function reads the start here and is assigned
        // through below.
        const float from = field(*comp);
        const float end = relative ? from + to : to;
        return [ref, from, end, field, clamp](float p) {
            C* comp = Live(ref);
            if (!comp) return false;
            const float v = Lerp(from, end, p);
            // Clamps what is written, not the end value: a relative fade of 0.5 from 0.8 aims at
            // 1.3, reaches 1 at p = 0.4 and stays there.
            field(*comp) = clamp ? Clamp01(v) : v;
            return true;
        };
    });
}

}  // namespace

TweenHandle Move(GameObject* obj, Vector3 to, float duration) {
    return TransformTween(obj, TransformValue::Position, to, duration);
}

TweenHandle LocalMove(GameObject* obj, Vector3 to, float duration) {
    return TransformTween(obj, TransformValue::LocalPosition, to, duration);
}

TweenHandle Scale(GameObject* obj, Vector3 to, float duration) {
    return TransformTween(obj, TransformValue::LocalScale, to, duration);
}

TweenHandle Scale(GameObject* obj, float to, float duration) { return Scale(obj, Vector3{to, to, to}, duration); }

TweenHandle Jump(GameObject* obj, Vector3 to, float height, int jumps, float duration) {
    if (!obj) return {};
    // Zero hops would keep the lift at zero and turn the jump into a plain slide.
    jumps = std::max(jumps, 1);
    Ref<GameObject> ref(obj);
    return Start(obj, duration, [ref, to, height, jumps](bool relative) -> Tween::Applier {
        GameObject* g = Live(ref);
        if (!g) return nullptr;
        const Vector3 from = g->transform().position();
        const Vector3 end = relative ? from + to : to;
        return [ref, from, end, height, jumps](float p) {
            GameObject* g = Live(ref);
            if (!g) return false;
            // One parabola per hop, zero at both feet, so the path lands exactly on `end`.
            const float hops = p * static_cast<float>(jumps);
            // The fraction is the position within the current hop: with 3 jumps, p = 0.5 gives
            // hops = 1.5 and f = 0.5, the top of the second hop, where the lift equals `height`.
            const float f = hops - std::floor(hops);
            // Without the cut-off an ease going past 1 would begin another hop: 3 jumps at p = 1.1
            // give f = 0.3. Instead it slides along the straight line beyond `end`.
            const float lift = p >= 1 || p <= 0 ? 0 : 4 * height * f * (1 - f);
            Vector3 v = Vector3::Lerp(from, end, p);
            v.y += lift;
            g->transform().SetPosition(v);
            return true;
        };
    });
}

TweenHandle PunchScale(GameObject* obj, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!obj) return {};
    // Each swing is half a sine wave; zero of them would leave the scale unmoved.
    const int swings = std::max(vibrato, 1);
    const float back = Clamp01(elasticity);
    Ref<GameObject> ref(obj);
    // The relative flag is ignored, because `punch` is already an offset from the start scale.
    return Start(obj, duration, [ref, punch, swings, back](bool) -> Tween::Applier {
        GameObject* g = Live(ref);
        if (!g) return nullptr;
        const Vector3 from = g->transform().localScale();
        return [ref, from, punch, swings, back](float p) {
            GameObject* g = Live(ref);
            if (!g) return false;
            // Half-waves of a sine under a straight-line decay: the first swing goes the
            // full punch, the ones back past the start are scaled by the elasticity, and
            // both the wave and the decay are zero at the end, so it settles exactly.
            float w = std::sin(kPi * static_cast<float>(swings) * p);
            // Every second swing is negative. With 10 swings the first peaks near p = 0.05 at
            // about 0.95 of the punch, the second near p = 0.15 at about -0.85 times `back`.
            if (w < 0) w *= back;
            // Past 1 the factor 1 - p would turn negative and set off a new swing, so an
            // overshooting ease is held at the start scale.
            const float amount = p >= 1 ? 0 : w * (1 - p);
            g->transform().SetLocalScale(from + punch * amount);
            return true;
        };
    });
}

TweenHandle Fade(Image* image, float to, float duration) {
    return FieldTween(
        image, to, duration, [](Image& c) -> float& { return c.color.a; }, true);
}

TweenHandle Fade(Text* text, float to, float duration) {
    return FieldTween(
        text, to, duration, [](Text& c) -> float& { return c.color.a; }, true);
}

TweenHandle Fade(SpriteRenderer* sprite, float to, float duration) {
    return FieldTween(
        sprite, to, duration, [](SpriteRenderer& c) -> float& { return c.color.a; }, true);
}

TweenHandle Fade(CanvasGroup* group, float to, float duration) {
    return FieldTween(
        group, to, duration, [](CanvasGroup& c) -> float& { return c.alpha; }, true);
}

// Leaves the image's type alone; the amount is used only when that is Filled.
TweenHandle Fill(Image* image, float to, float duration) {
    return FieldTween(
        image, to, duration, [](Image& c) -> float& { return c.fillAmount; }, true);
}

TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter) {
    // Calling an empty std::function throws, so it is refused here and not at the first step.
    if (!setter) return {};
    return Start(nullptr, duration, [from, to, setter = std::move(setter)](bool relative) -> Tween::Applier {
        // A relative tween from 2 to 3 ends at 5.
        const float end = relative ? from + to : to;
        return [from, end, setter](float p) {
            setter(Lerp(from, end, p));
            // Never reports its subject gone, so whatever the setter captures must outlive the
            // tween unless a target or a kill ends it first.
            return true;
        };
    });
}

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    if (!getter || !setter) return {};
    return Start(nullptr, duration,
                 [getter = std::move(getter), setter = std::move(setter), to](bool relative) -> Tween::Applier {
                     // The getter is called when playback starts and not on later steps, so
                     // outside changes to the value during the tween are overwritten.
                     const float from = getter();
                     const float end = relative ? from + to : to;
                     return [from, end, setter](float p) {
                         setter(Lerp(from, end, p));
                         return true;
                     };
                 });
}

SequenceHandle Sequence() {
    TweenManager* m = Manager();
    if (!m) return {};
    // The qualifier is needed: inside this namespace plain `Sequence` names this function. Tweens
    // later nested in the sequence leave the manager's list, and the sequence runs them.
    auto s = std::make_shared<hv::Sequence>();
    m->Add(s);
    return SequenceHandle(std::move(s));
}

int Kill(const Object* target, bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill(target, complete) : 0;
}

int KillById(std::string_view id, bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillById(id, complete) : 0;
}

void KillAll(bool complete) {
    if (TweenManager* m = Manager()) m->KillAll(complete);
}

bool IsTweening(const Object* target) {
    TweenManager* m = Manager();
    return m && m->IsTweening(target);
}

}  // namespace hv::Tweens
