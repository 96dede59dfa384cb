#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "engine/core/Engine.h"

namespace hv {

namespace {
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

// Drops a walk's copies one at a time, each after it has left the stack: the last hold on an
// object may free it, and what its destructor does must find the stack whole.
template <class T>
void PopTo(std::vector<std::shared_ptr<T>>& stack, std::size_t size) {
    while (stack.size() > size) {
        std::shared_ptr<T> last = std::move(stack.back());
        stack.pop_back();
    }
}

}  // namespace

Scene::Scene(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)), serial_(NextSerial()) {
    if (engine_) routines_.SetFrameCounter(&engine_->time().frameCount);
}

Scene::~Scene() {
    tearingDown_ = true;
    // Roots go first, so their OnDisable and OnDestroy still find the templates and the routine
    // scheduler in place.
    Clear(false);
    prefabs_.clear();
    routines_.Clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    raw->parent_ = parent;
    if (parent && parent->prefab_) {
        raw->prefab_ = true;
        parent->children_.push_back(std::move(obj));
        return raw;
    }
    Changed();
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    raw->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

GameObject* Scene::CreatePrefab(std::string name) {
    auto obj = std::make_shared<GameObject>(this, std::move(name));
    obj->prefab_ = true;
    GameObject* raw = obj.get();
    prefabs_.push_back(std::move(obj));
    return raw;
}

std::shared_ptr<GameObject> Scene::CopyTree(const GameObject& src, CopyContext& ctx,
                                            std::vector<std::pair<const Component*, GameObject*>>& comps,
                                            CopyRoom room) {
    auto copy = std::make_shared<GameObject>(this, src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->overrideSorting = src.overrideSorting;
    copy->sortingOrder = src.sortingOrder;
    copy->transform().SetLocalPosition(src.transform().localPosition());
    copy->transform().SetLocalRotation(src.transform().localRotation());
    copy->transform().SetLocalScale(src.transform().localScale());
    copy->activeSelf_ = src.activeSelf();  // not yet in the scene tree: no call-ins
    ctx.Map(&src, copy.get());
    // Sized once: a copy's lists would otherwise grow a step at a time, each step a new block.
    copy->components_.reserve(src.components().size() + room.components);
    copy->children_.reserve(src.children().size() + room.children);
    for (auto& c : src.components()) comps.emplace_back(c.get(), copy.get());
    for (auto& ch : src.children()) {
        if (ch->destroying_) continue;
        auto chCopy = CopyTree(*ch, ctx, comps);
        chCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(chCopy));
    }
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent, CopyRoom room) {
    // A copy made while another is under way (from within a component's copy) works on
    // lists of its own.
    CopyLists own;
    CopyLists& lists = copyLists_.inUse ? own : copyLists_;
    struct InUse {
        CopyLists& lists;
        explicit InUse(CopyLists& l) : lists(l) { lists.inUse = true; }
        ~InUse() {
            lists.ctx.Clear();
            lists.comps.clear();
            lists.inUse = false;
        }
    } inUse(lists);
    CopyContext& ctx = lists.ctx;
    auto& comps = lists.comps;
    std::shared_ptr<GameObject> copy = CopyTree(original, ctx, comps, room);
    // Clone every component with the copy context active, then re-point handles that
    // referred into the original at their copies. A clone joins its object at once: its
    // copy constructor has run, and no call-in runs before the copy is in the scene.
    CopyContext::Active() = &ctx;
    for (auto& [src, owner] : comps) {
        if (src->IsDestroying()) continue;
        auto c = src->Clone();
        ctx.Map(src, c.get());
        c->gameObject_ = owner;
        owner->components_.push_back(std::move(c));
    }
    CopyContext::Active() = nullptr;
    ctx.Fix();
    GameObject* raw = copy.get();
    raw->parent_ = parent;
    const bool asPrefab = parent && parent->prefab_;
    MarkCopy(raw, asPrefab);
    Changed();
    (parent ? parent->children_ : roots_).push_back(std::move(copy));
    if (!asPrefab) raw->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

void Scene::MarkCopy(GameObject* g, bool asPrefab) {
    g->prefab_ = asPrefab;
    if (!asPrefab)
        for (auto& c : g->components_) Register(c.get());
    for (auto& ch : g->children_) MarkCopy(ch.get(), asPrefab);
}

void Scene::Destroy(GameObject* obj) {
    // An object already marked because its parent goes is still asked for itself: moved out
    // of that parent before the end of the frame, it must go all the same.
    if (!obj || obj->destroyRequested_ || obj->gone_) return;
    obj->destroyRequested_ = true;
    // The whole subtree is marked at once, so frame call-ins and Find pass over it for the rest of
    // the frame. Only the object asked for gets destroyRequested_, which lets RemarkDestroying
    // clear a mark that came from a parent.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->destroying_ = true;
        for (auto& c : g->components_) c->destroying_ = true;
        for (auto& ch : g->children_) mark(ch.get());
    };
    mark(obj);
    destroyQueue_.push_back(obj->weak_from_this());
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyRequested_ || c->gone_) return;
    c->destroyRequested_ = true;
    c->destroying_ = true;
    destroyQueue_.push_back(c->weak_from_this());
}

void Scene::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    while (root->parent_) root = root->parent_;
    // The flag goes on the topmost ancestor because Clear looks at roots alone; asking for a
    // grandchild keeps its whole tree.
    root->dontDestroyOnLoad_ = true;
}

GameObject* Scene::Find(std::string_view path) const {
    // "Canvas/Header/Coins" splits into head "Canvas" and rest "Header/Coins", which the matching
    // root then resolves. Without a slash rest is empty and the root itself is the answer. Roots
    // may share a name, so a failed lookup goes on to the next one.
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (auto& r : roots_) {
        if (r->name != head || r->destroying_) continue;
        if (rest.empty()) return r.get();
        if (auto* f = r->Find(rest)) return f;
    }
    // Not a root path: search by name anywhere, depth first in sibling order.
    std::function<GameObject*(const GameObject&)> byName = [&](const GameObject& g) -> GameObject* {
        // The full text is compared, slashes included, so a path that failed above is not retried
        // by its last part.
        for (auto& ch : g.children_) {
            if (ch->destroying_) continue;
            if (ch->name == path) return ch.get();
            if (auto* f = byName(*ch)) return f;
        }
        return nullptr;
    };
    for (auto& r : roots_) {
        if (r->destroying_) continue;
        if (r->name == path) return r.get();
        if (auto* f = byName(*r)) return f;
    }
    return nullptr;
}

void Scene::EndBuild() {
    if (building_ == 0 || --building_ > 0) return;
    // Wake everything that is shown, parents before children, in sibling order.
    auto roots = roots_;
    for (auto& r : roots) WakeTree(r.get());
}

void Scene::WakeTree(GameObject* g) {
    if (!g->activeInHierarchy_) return;
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        Wake(c);
        if (c->enabled_ && !c->enabledCalled_ && g->activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
    for (std::size_t i = 0; i < g->children_.size(); ++i) WakeTree(g->children_[i].get());
}

void Scene::Register(Component* c) {
    if (c->registered_) return;
    c->registered_ = true;
    Changed();
    c->registryIndex_ = static_cast<std::uint32_t>(registry_.size());
    registry_.push_back(c);
    for (auto& k : callees_) k.stale = true;
    if (!c->started_) {
        c->waitingIndex_ = static_cast<std::uint32_t>(waiting_.size());
        waiting_.push_back(c);
    }
}

void Scene::Unregister(Component* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    Changed();
    if (c->registryIndex_ < registry_.size() && registry_[c->registryIndex_] == c) {
        registry_[c->registryIndex_] = nullptr;
        registryHoles_ = true;
    }
    // A call-in list under walk is only ever nulled; any other is simply rebuilt before
    // its next walk.
    for (auto& k : callees_) {
        if (k.walking > 0) {
            std::replace(k.list.begin(), k.list.end(), c, static_cast<Component*>(nullptr));
        } else if (!k.stale) {
            k.list.clear();
            k.stale = true;
        }
    }
    if (!c->started_ && c->waitingIndex_ < waiting_.size() && waiting_[c->waitingIndex_] == c)
        waiting_[c->waitingIndex_] = nullptr;
}

void Scene::Wake(Component* c) {
    if (c->awoken_ || c->destroying_) return;
    c->awoken_ = true;
    c->Awake();
}

void Scene::DisableCallIn(Component* c) {
    // Pairs each OnDisable with an earlier OnEnable: a component that never got one is passed
    // over.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Scene::Activate(GameObject* obj) {
    obj->activeInHierarchy_ = true;
    Changed();
    if (building_ == 0) {
        for (std::size_t i = 0; i < obj->components_.size(); ++i) {
            Component* c = obj->components_[i].get();
            if (!obj->activeInHierarchy_) return;  // a call-in hid it again
            Wake(c);
            if (c->enabled_ && !c->enabledCalled_ && obj->activeInHierarchy_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        }
    }
    if (!obj->activeInHierarchy_) return;
    for (std::size_t i = 0; i < obj->children_.size(); ++i) {
        GameObject* ch = obj->children_[i].get();
        if (ch->activeSelf_) ch->UpdateActiveInHierarchy(true);
    }
}

void Scene::Deactivate(GameObject* obj) {
    obj->activeInHierarchy_ = false;
    Changed();
    // A copy: an OnDisable may move a child out (or in), and no sibling may be skipped. The
    // copy goes on a stack shared by the whole walk (read by index: a deeper level may grow
    // it), so a subtree going is not one list allocated per object.
    const std::size_t from = childStack_.size();
    childStack_.insert(childStack_.end(), obj->children_.begin(), obj->children_.end());
    const std::size_t to = childStack_.size();
    for (std::size_t i = from; i < to; ++i) {
        GameObject* ch = childStack_[i].get();
        if (ch->parent_ != obj) continue;
        if (ch->activeInHierarchy_) ch->UpdateActiveInHierarchy(false);
    }
    PopTo(childStack_, from);
    for (std::size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        routines_.StopAllOwnedBy(c);
        DisableCallIn(c);
    }
}

template <class F>
void Scene::ForEachComponent(unsigned char skip, F&& fn) {
    // Components registered by fn lie beyond n and are left for the next walk. The registry must
    // not shrink meanwhile, so FlushDestroyed may not be called from within fn.
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        // The component's own flags first: they share its first cache line, and a skipped
        // component then costs no look at its object.
        if (c && !(c->skips_ & skip) && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_) fn(c);
    }
}

template <class F>
void Scene::ForEachCallee(int call, F&& fn) {
    Callees& k = callees_[call];
    const unsigned char skip = call == 0   ? Component::kSkipsUpdate
                               : call == 1 ? Component::kSkipsFixedUpdate
                                           : Component::kSkipsLateUpdate;
    // A nested walk of the same call-in uses the list as it stands, since a rebuild would shift
    // the entries under the outer walk's index. Enabled and shown states are not filtered here,
    // because they change without making the list stale; they are tested at each call.
    if (k.stale && k.walking == 0) {
        k.list.clear();
        for (Component* c : registry_)
            if (c && !(c->skips_ & skip)) k.list.push_back(c);
        k.stale = false;
    }
    ++k.walking;
    const std::size_t n = k.list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = k.list[i];
        if (!c) continue;
        if (c->skips_ & skip) {
            k.stale = true;  // it noted it skips this call-in: the next walk leaves it out
            continue;
        }
        if (c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_) fn(c);
    }
    --k.walking;
}

void Scene::RunFixedUpdate() {
    // Components go before the physics step, so what they set on bodies is there when it runs.
    // Unlike Update, this call-in does not wait for Start.
    ForEachCallee(1, [](Component* c) { c->FixedUpdate(); });
    physics_.Step();
}

void Scene::RunStartsAndUpdate() {
    // Only components still waiting for their Start are looked at, in registration order;
    // those registered meanwhile wait for the next frame. Those that could not start last
    // time (hidden, disabled) are not looked at again until something was shown, enabled,
    // registered or moved in the tree.
    const std::size_t n = startsLooked_ == changes_ ? 0 : waiting_.size();
    startsLooked_ = changes_;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = waiting_[i];
        if (!c || c->started_ || !c->enabled_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
        c->started_ = true;
        c->Start();
    }
    if (n > 0) {
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](Component* c) { return !c || c->started_; }),
                       waiting_.end());
        for (std::size_t i = 0; i < waiting_.size(); ++i) waiting_[i]->waitingIndex_ = static_cast<std::uint32_t>(i);
    }
    ForEachCallee(0, [](Component* c) {
        if (c->started_) c->Update();
    });
}

void Scene::RunLateUpdate() {
    ForEachCallee(2, [](Component* c) {
        if (c->started_) c->LateUpdate();
    });
}

void Scene::SendApplicationPause(bool paused) {
    ForEachComponent(0, [paused](Component* c) { c->OnApplicationPause(paused); });
}
void Scene::SendApplicationFocus(bool focused) {
    ForEachComponent(0, [focused](Component* c) { c->OnApplicationFocus(focused); });
}
void Scene::SendApplicationQuit() {
    ForEachComponent(0, [](Component* c) { c->OnApplicationQuit(); });
}

void Scene::SendCommit() {
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        // Reaches disabled and hidden components too, as long as they have had their Awake, which
        // is why it does not use ForEachComponent.
        if (c && c->awoken_ && !c->destroying_) c->OnCommit();
    }
}

void Scene::FinishDestroy(GameObject* g) {
    g->gone_ = true;
    // A copy, and only children still below: an OnDisable or OnDestroy may have moved one
    // out, and a child moved out lives on. Copies go on stacks shared by the whole walk.
    const std::size_t childFrom = childStack_.size();
    childStack_.insert(childStack_.end(), g->children_.begin(), g->children_.end());
    const std::size_t childTo = childStack_.size();
    for (std::size_t i = childFrom; i < childTo; ++i) {
        GameObject* ch = childStack_[i].get();
        if (ch->parent_ == g && !ch->gone_) FinishDestroy(ch);
    }
    PopTo(childStack_, childFrom);
    const std::size_t compFrom = componentStack_.size();
    componentStack_.insert(componentStack_.end(), g->components_.begin(), g->components_.end());
    const std::size_t compTo = componentStack_.size();
    for (std::size_t i = compFrom; i < compTo; ++i) {
        Component* c = componentStack_[i].get();
        if (c->gone_) continue;
        c->gone_ = true;
        c->destroying_ = true;
        routines_.StopAllOwnedBy(c);
        if (c->awoken_) c->OnDestroy();
        Unregister(c);
    }
    PopTo(componentStack_, compFrom);
}

void Scene::DestroyNow(GameObject* obj) {
    if (obj->gone_) return;
    obj->destroying_ = true;
    if (obj->activeInHierarchy_) Deactivate(obj);
    FinishDestroy(obj);
    auto keepAlive = obj->shared_from_this();
    obj->DetachFromParent();
}

void Scene::RemarkDestroying(GameObject* obj, bool parentDestroying) {
    // A child moved from a destroyed parent to a live one gets false here and lives on, unless it
    // was asked for itself. A component destroyed on its own keeps its mark either way.
    const bool destroying = obj->destroyRequested_ || parentDestroying;
    obj->destroying_ = destroying;
    for (auto& c : obj->components_) c->destroying_ = c->destroyRequested_ || destroying;
    for (auto& ch : obj->children_) RemarkDestroying(ch.get(), destroying);
}

void Scene::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : queue) {
            auto sp = w.lock();
            if (!sp) continue;
            if (auto* g = dynamic_cast<GameObject*>(sp.get())) {
                DestroyNow(g);
            } else if (auto* c = dynamic_cast<Component*>(sp.get())) {
                if (c->gone_) continue;
                c->gone_ = true;
                GameObject* owner = c->gameObject_;
                DisableCallIn(c);
                routines_.StopAllOwnedBy(c);
                if (c->awoken_) c->OnDestroy();
                Unregister(c);
                if (owner) {
                    Changed();
                    auto& list = owner->components_;
                    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                               list.end());
                }
            }
        }
    }
    if (registryHoles_) {
        registry_.erase(std::remove(registry_.begin(), registry_.end(), nullptr), registry_.end());
        for (std::size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = static_cast<std::uint32_t>(i);
        registryHoles_ = false;
    }
}

std::vector<GameObject*> Scene::DrawOrder() const {
    struct Entry {
        int order;
        std::size_t seq;
        GameObject* g;
    };
    std::vector<Entry> list;
    std::function<void(GameObject*, int)> walk = [&](GameObject* g, int order) {
        if (!g->activeInHierarchy_) return;
        // An override holds for the whole subtree until a deeper one replaces it. With siblings A
        // (0), B (override 5, with a child) and C (0), the result is A, C, B, B's child.
        if (g->overrideSorting) order = g->sortingOrder;
        list.push_back({order, list.size(), g});
        for (auto& ch : g->children_) walk(ch.get(), order);
    };
    for (auto& r : roots_) walk(r.get(), 0);
    // Stable, so objects of equal order stay in tree order: parents behind their children, earlier
    // siblings behind later ones.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<GameObject*> out;
    out.reserve(list.size());
    for (auto& e : list) out.push_back(e.g);
    return out;
}

void Scene::Clear(bool keepPersistent) {
    // A copy, because the tree may change while roots are being destroyed. The flush follows at
    // once, not at the end of the frame, and also takes whatever was queued before.
    auto roots = roots_;
    for (auto& r : roots)
        if (!(keepPersistent && r->dontDestroyOnLoad_)) Destroy(r.get());
    FlushDestroyed();
}

// Counts hidden objects and those marked for destruction but still in the tree; templates are left
// out.
std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    std::function<void(const GameObject&)> count = [&](const GameObject& g) {
        ++n;
        for (auto& ch : g.children_) count(*ch);
    };
    for (auto& r : roots_) count(*r);
    return n;
}

}  // namespace hv
