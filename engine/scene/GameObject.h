#pragma once
// A scene object: a name, a tag, a layer, a transform, children and components. Its scene
// owns it (through its parent); it owns its components. Showing and hiding run the
// components' OnEnable/OnDisable (and Awake on first show); Destroy is deferred to the end
// of the frame. Sibling order is also the draw order.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace hv {

class Scene;

class GameObject final : public Object {
    // The flags first, in the room left after the object's own: an object is smaller by
    // that much, and a start makes several hundred.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prefab_ = false;
    bool dontDestroyOnLoad_ = false;
    // Then beside the object's header and its shared count: a move reads the liveness, the
    // transform and the parent link together, and tweens and views move thousands of
    // objects a frame.
    Transform transform_;
    GameObject* parent_ = nullptr;

public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Draw-order override: when set, this object and its subtree draw (and are hit-tested)
    // at `sortingOrder` relative to other overrides instead of by tree position alone.
    bool overrideSorting = false;
    int sortingOrder = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isPrefab() const { return prefab_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Re-parents this object (null: to the scene root). With worldPositionStays the world
    // position, rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Finds a descendant by name or by "a/b/c" path below this object.
    GameObject* Find(std::string_view path) const;
    // "Root/Child/Leaf" from the scene root.
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        c->template NoteCallInsOf<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // The component as a T, or null. A type with a declared kind is told by its kind
    // alone: its kind is its class. So is a final one by its exact type, which costs a
    // comparison where a cast searches the class tree, and most components a search
    // passes over are of other types.
    template <class T>
    static T* As(Component* c) {
        if constexpr (requires { T::kKind; })
            return c->kind() == T::kKind ? static_cast<T*>(c) : nullptr;
        else if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !prefab_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !prefab_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Room for that many components and children in all, for a builder that knows how many
    // it will add: the lists then take one block each instead of growing a step at a time.
    void Reserve(std::size_t components, std::size_t children) {
        components_.reserve(components);
        children_.reserve(children);
    }

private:
    friend class Scene;
    friend class Component;
    void Attach(std::shared_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void DetachFromParent();

    Scene* scene_;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace hv
