#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace hv {

// A copy belongs to no object yet and has run no call-in.
Component::Component(const Component& o) : Object(o), kind_(o.kind_), enabled_(o.enabled_), skips_(o.skips_) {}

Transform& Component::transform() const { return gameObject_->transform(); }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroying();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Scene* s = scene()) s->Changed();
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !scene() || scene()->building()) return;
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        scene()->DisableCallIn(this);
    }
}

RoutineHandle Component::StartCoroutine(Routine r) {
    // Like the engine we stand in for: a hidden component cannot start a routine.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroying() || !scene()) return {};
    return scene()->routines().Start(this, std::move(r));
}

void Component::StopCoroutine(RoutineHandle h) {
    if (scene()) scene()->routines().Stop(h);
}

void Component::StopAllCoroutines() {
    if (scene()) scene()->routines().StopAllOwnedBy(this);
}

namespace {
// fn is taken by value, so it lives in the coroutine's frame throughout the wait.
Routine DelayedCall(std::function<void()> fn, double seconds) {
    co_await WaitSeconds(seconds);
    fn();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, double seconds) {
    return StartCoroutine(DelayedCall(std::move(fn), seconds));
}

}  // namespace hv
