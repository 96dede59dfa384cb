#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace hv {

GameObject::GameObject(Scene* scene, std::string n)
    : transform_(this, scene ? scene->physics().moveCounter() : nullptr), name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() {
    // Children go first so that their parent pointer stays valid while they are freed.
    children_.clear();
    components_.clear();
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (prefab_ || !scene_) return;
    scene_->Changed();
    scene_->Register(raw);
    if (activeInHierarchy_ && !scene_->building()) {
        scene_->Wake(raw);
        if (raw->enabled_ && !raw->enabledCalled_) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (prefab_) return;
    // A root has no parent to hide it, so its own flag decides.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !prefab_;
    // Switching on a child of a hidden parent changes activeSelf_ but stops here; it is shown when
    // the parent is.
    if (now == activeInHierarchy_) return;
    if (now) {
        scene_->Activate(this);
    } else {
        scene_->Deactivate(this);
    }
}

void GameObject::DetachFromParent() {
    if (scene_) scene_->Changed();
    auto& list = parent_ ? parent_->children_ : (prefab_ ? scene_->prefabs_ : scene_->roots_);
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it != list.end()) list.erase(it);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this || prefab_ || gone_) return;
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) return;  // would make a cycle
    // The world placement is read only when it is to be kept: the pool moves views between
    // parents by the hundred at a start, each placed anew.
    Vector3 wp, ws;
    float wr = 0;
    if (worldPositionStays) {
        wp = transform_.position();
        wr = transform_.rotation();
        ws = transform_.lossyScale();
    }
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    DetachFromParent();  // counts as a change of the tree
    parent_ = newParent;
    transform_.Moved();  // the same local values now place it somewhere else
    (newParent ? newParent->children_ : scene_->roots_).push_back(self);
    // Moved out of a parent that is being destroyed, this one lives on (unless it was asked
    // to go itself); moved under one, it goes with it.
    const bool parentDestroying = newParent && newParent->destroying_;
    if (destroying_ != (destroyRequested_ || parentDestroying)) scene_->RemarkDestroying(this, parentDestroying);
    if (worldPositionStays) {
        Vector3 ps = newParent ? newParent->transform_.lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
        transform_.SetRotation(wr);
        transform_.SetPosition(wp);
    }
    UpdateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : (prefab_ ? scene_->prefabs_ : scene_->roots_);
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto self = *it;
    list.erase(it);
    scene_->Changed();
    std::size_t at = index < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

GameObject* GameObject::Find(std::string_view path) const {
    std::string_view head = path, rest;
    // Each call matches one step among the direct children: "a/b/c" looks for "a" here and passes
    // "b/c" on.
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (auto& ch : children_) {
        if (ch->name != head || ch->IsDestroying()) continue;
        if (rest.empty()) return ch.get();
        // Siblings may share a name, so a failed search below one moves on to the next instead of
        // ending.
        if (auto* f = ch->Find(rest)) return f;
    }
    return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

}  // namespace hv
