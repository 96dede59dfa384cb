#pragma once
// One loaded scene: the tree of game objects, the templates (prefabs) kept beside it, the
// component registry that the frame loop walks, the deferred-destroy list, the timed
// routines and the 2D physics world. While a scene is being built, call-ins are held back
// and run in tree order when the build ends, the way a designer's scene wakes on load.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace hv {

class Engine;

// Room on a copy's root for components and children beyond the original's, for a caller
// that adds them right after copying: the root's lists then take one block each instead
// of one for the copy and another once they grow.
struct CopyRoom {
    std::size_t components = 0;
    std::size_t children = 0;
};

class Scene {
public:
    Scene(Engine* engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    void ClearPrefabs() { prefabs_.clear(); }
    Engine* engine() const { return engine_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A template kept outside the scene tree: never active, never updated; copy it with
    // Instantiate.
    GameObject* CreatePrefab(std::string name);
    // Copies a template (or any object) with its subtree and components. The copy keeps the
    // template's shown/hidden state; references inside the template point into the copy.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, CopyRoom room = {});
    // Deferred to the end of the frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* root);

    // Finds by path from a root ("Canvas/Header/Coins") or, failing that, the first object
    // with that name anywhere in the shown or hidden tree.
    GameObject* Find(std::string_view pathOrName) const;
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    void BeginBuild() { ++building_; }
    void EndBuild();
    bool building() const { return building_ > 0; }

    RoutineScheduler& routines() { return routines_; }
    Physics2D& physics() { return physics_; }

    // Frame phases, called by the engine in this order.
    void RunFixedUpdate();
    void RunStartsAndUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    void SendCommit();

    // Every active object in draw order, back to front.
    std::vector<GameObject*> DrawOrder() const;
    // Destroys every root (except those kept across scene loads when keepPersistent).
    void Clear(bool keepPersistent);

    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : registry_)
            if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) return t;
        return nullptr;
    }

    std::size_t objectCount() const;

    // Counts every change to the shape of the shown tree: an object created, destroyed,
    // re-parented, reordered, shown or hidden, a component added, removed, enabled or
    // disabled. With the transforms' move counter it tells a reader that caches what the
    // tree looks like that nothing but the components' own fields can have changed.
    std::uint64_t changeCount() const { return changes_; }
    void Changed() { ++changes_; }
    // Tells scenes apart for the life of the process (a new scene may reuse the memory of
    // one destroyed).
    std::uint64_t serial() const { return serial_; }

private:
    friend class GameObject;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);
    void Activate(GameObject* obj);  // Awake/OnEnable for a subtree that became active
    void Deactivate(GameObject* obj);
    void Wake(Component* c);
    // The end of a build: wakes a shown subtree, parents before children, in sibling order.
    void WakeTree(GameObject* g);
    void DisableCallIn(Component* c);
    void DestroyNow(GameObject* obj);
    // Marks a subtree gone, children first, and sends each component its OnDestroy.
    void FinishDestroy(GameObject* g);
    // Re-derives the destroying marks of a subtree that moved: an object is being destroyed
    // when it or an ancestor was asked to be, a component when it or its object is.
    void RemarkDestroying(GameObject* obj, bool parentDestroying);
    // Every enabled, shown component registered when the walk began, in registration order,
    // except those that noted they skip the call-in `skip` (0: none).
    template <class F>
    void ForEachComponent(unsigned char skip, F&& fn);
    // The same walk for one of the per-frame call-ins, over a list that keeps only the
    // components that have not noted they skip it: an idle scene whose components mostly
    // have no Update is not visited component by component every frame.
    template <class F>
    void ForEachCallee(int call, F&& fn);
    // A fresh copy's subtree becomes part of a template (asPrefab) or of the scene, its
    // components registered.
    void MarkCopy(GameObject* g, bool asPrefab);
    // The working lists of a template copy: which component is copied onto which new
    // object, and the copy's handle map.
    struct CopyLists {
        CopyContext ctx;
        std::vector<std::pair<const Component*, GameObject*>> comps;
        bool inUse = false;
    };
    std::shared_ptr<GameObject> CopyTree(const GameObject& src, CopyContext& ctx,
                                         std::vector<std::pair<const Component*, GameObject*>>& comps,
                                         CopyRoom room = {});

    Engine* engine_;
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::shared_ptr<GameObject>> prefabs_;
    std::vector<Component*> registry_;
    std::vector<Component*> waiting_;  // registered, not yet started
    struct Callees {                   // the registry, in order, without the components that skip one call-in
        std::vector<Component*> list;
        bool stale = true;  // rebuilt from the registry before the next walk
        int walking = 0;    // walks under way, during which the list is only ever nulled
    };
    Callees callees_[3];  // Update, FixedUpdate, LateUpdate
    std::vector<std::weak_ptr<Object>> destroyQueue_;
    RoutineScheduler routines_;
    Physics2D physics_;
    int building_ = 0;
    bool registryHoles_ = false;

    bool tearingDown_ = false;
    std::uint64_t changes_ = 0;
    // changes_ when the waiting components were last looked at: while it stands, none of
    // them can have become able to start.
    std::uint64_t startsLooked_ = ~std::uint64_t{0};
    std::uint64_t serial_;
    // Copies of the child and component lists of the objects a destroy walk is inside:
    // call-ins may change the lists under the walk.
    std::vector<std::shared_ptr<GameObject>> childStack_;
    std::vector<std::shared_ptr<Component>> componentStack_;
    // Kept from one copy to the next: a start makes a few hundred copies, and each would
    // otherwise grow its own lists from nothing, a new block at every step.
    CopyLists copyLists_;
};

}  // namespace hv
