#pragma once
// Base of every behaviour attached to a game object. The scene calls the lifecycle
// call-ins in a fixed order: Awake when the object is first active, OnEnable on every show,
// Start before the first Update, FixedUpdate every fixed step, Update and LateUpdate every
// frame, OnDisable on every hide, OnDestroy at destruction; the application call-ins come
// from the front end. Components copy themselves for template copies (ComponentOf<T>).
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"

namespace hv {

class GameObject;
class Transform;
class Scene;
class BoxCollider2D;

// What a component is, for the few kinds that code outside the frame loop looks for among
// many components every frame (drawing, the picture's change check, the main camera):
// reading a field is far cheaper than trying a cast on each. A component class declares
// its kind with `static constexpr ComponentKind kKind`; every other one is Other. A kind
// belongs to the one class that declares it, so a component of that kind is of that class.
// The board's cells look up their trigger boxes at every start, hence BoxCollider2D.
enum class ComponentKind : unsigned char {
    Other,
    Image,
    SpriteRenderer,
    Text,
    ParticleSystem,
    CanvasGroup,
    Camera,
    BoxCollider2D
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    Scene* scene() const;

    ComponentKind kind() const { return kind_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle call-ins.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty frame call-ins note that they are not overridden, so the frame loop stops
    // calling them: most components have no Update, and hardly any a FixedUpdate.
    virtual void Update() { skips_ |= kSkipsUpdate; }
    virtual void FixedUpdate() { skips_ |= kSkipsFixedUpdate; }
    virtual void LateUpdate() { skips_ |= kSkipsLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // Right before the preference store is flushed (at the end of a frame that asked for a
    // flush, on going to the background, on quitting) and before the scene is replaced: a
    // component that keeps saved state in memory writes it to the store here, so every
    // flush carries one consistent picture of the game. Sent to every live component,
    // hidden or disabled ones too: their state is saved state all the same. Writing a value
    // the store already holds costs no disk write.
    virtual void OnCommit() {}
    // Trigger call-ins, sent to every component of both objects of an overlapping pair.
    virtual void OnTriggerEnter2D(BoxCollider2D* other) {}
    virtual void OnTriggerStay2D(BoxCollider2D* other) {}
    virtual void OnTriggerExit2D(BoxCollider2D* other) {}

    // Timed routines owned by this component.
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();
    // Calls fn after `seconds` of game time, unless this component is hidden or gone first.
    RoutineHandle Invoke(std::function<void()> fn, double seconds);

    virtual std::shared_ptr<Component> Clone() const = 0;

protected:
    ComponentKind kind_ = ComponentKind::Other;

private:
    friend class GameObject;
    friend class Scene;
    // For a component made as a T: a T that declares no Update (FixedUpdate, LateUpdate) of
    // its own, nor any class between it and Component, is known to skip it from the start,
    // so a hidden one never sits in the frame loop's lists waiting to be called once to
    // find out.
    template <class T>
    void NoteCallInsOf() {
        using CallIn = void (Component::*)();
        if constexpr (std::is_same_v<decltype(&T::Update), CallIn>) skips_ |= kSkipsUpdate;
        if constexpr (std::is_same_v<decltype(&T::FixedUpdate), CallIn>) skips_ |= kSkipsFixedUpdate;
        if constexpr (std::is_same_v<decltype(&T::LateUpdate), CallIn>) skips_ |= kSkipsLateUpdate;
    }
    // The flags first, beside the kind, where they fill the room left after the object's
    // own: a scene holds a component for nearly every object, copied by the hundred.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool registered_ = false;
    enum : unsigned char { kSkipsUpdate = 1, kSkipsFixedUpdate = 2, kSkipsLateUpdate = 4 };
    unsigned char skips_ = 0;
    GameObject* gameObject_ = nullptr;
    // Where it sits in the scene's registry and start list, so leaving them is one write
    // rather than a search: a scene of a few thousand components tears down in linear time.
    std::uint32_t registryIndex_ = 0;
    std::uint32_t waitingIndex_ = 0;
};

// Derive from ComponentOf<MyComponent> to get template copying by copy construction.
template <class Derived>
class ComponentOf : public Component {
public:
    ComponentOf() {
        if constexpr (requires { Derived::kKind; }) kind_ = Derived::kKind;
    }
    ComponentOf(const ComponentOf&) = default;
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace hv
