#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/scene/Ref.h"

namespace hv::test {
namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b) {
    // The tolerance holds for each axis on its own. A NaN fails every comparison and so counts as
    // a difference.
    if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y
                                         << "," << b.z << ")";
}

TEST(Transform, WorldPositionFollowsParentChain) {
    TestEngine t;
    GameObject* a = t.scene().CreateObject("a");
    GameObject* b = t.scene().CreateObject("b", a);
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalRotation(90);
    a->transform().SetLocalScale({2, 2, 1});
    b->transform().SetLocalPosition({1, 0, 0});
    // Scaled by 2, turned a quarter: (1,0) lands at (0,2) from the parent.
    EXPECT_TRUE(Near(b->transform().position(), {10, 2, 0}));
    EXPECT_FLOAT_EQ(b->transform().rotation(), 90);
    EXPECT_TRUE(Near(b->transform().lossyScale(), {2, 2, 1}));
    // Setting a world position works back through the parent: (10,4) less (10,0) is (0,4), turned
    // back a quarter is (4,0), and halved is (2,0).
    b->transform().SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(b->transform().localPosition(), {2, 0, 0}));
    EXPECT_TRUE(Near(a->transform().InverseTransformPoint({10, 4, 0}), {2, 0, 0}));
}

TEST(Transform, ReparentKeepsWorldPlacementUnlessAsked) {
    TestEngine t;
    GameObject* p1 = t.scene().CreateObject("p1");
    GameObject* p2 = t.scene().CreateObject("p2");
    p1->transform().SetLocalPosition({5, 5, 0});
    p2->transform().SetLocalPosition({-3, 1, 0});
    p2->transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject* c = t.scene().CreateObject("c", p1);
    c->transform().SetLocalPosition({1, 1, 0});
    // The world position is (5,5) + (1,1) = (6,6). To keep it under p2, the local one becomes
    // ((6+3)/0.5, (6-1)/0.5) = (18,10), and the local scale doubles to make up for the parent's
    // half.
    c->SetParent(p2);
    EXPECT_TRUE(Near(c->transform().position(), {6, 6, 0}));
    EXPECT_TRUE(Near(c->transform().lossyScale(), {1, 1, 1}));
    // With false the local numbers stay as they are, so (18,10) is now measured from p1 and the
    // object moves in the world.
    c->SetParent(p1, false);
    EXPECT_TRUE(Near(c->transform().localPosition(), {18, 10, 0}));
    // A parent cannot go below its own child.
    p1->SetParent(c);
    EXPECT_EQ(p1->parent(), nullptr);
}

TEST(GameObjectTree, SiblingOrderIsDrawOrderAndOverridesLift) {
    TestEngine t;
    GameObject* root = t.scene().CreateObject("root");
    GameObject* a = t.scene().CreateObject("a", root);
    GameObject* b = t.scene().CreateObject("b", root);
    GameObject* c = t.scene().CreateObject("c", root);
    // Asks for the order anew on each call, so every check sees the change made just before it.
    auto names = [&] {
        std::string s;
        for (auto* g : t.scene().DrawOrder()) s += g->name + " ";
        return s;
    };
    EXPECT_EQ(names(), "root a b c ");
    a->SetAsLastSibling();
    EXPECT_EQ(names(), "root b c a ");
    // Index 0 puts c in front and moves the others back: b c a becomes c b a.
    c->SetSiblingIndex(0);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    EXPECT_EQ(names(), "root c b a ");
    // The override takes c out of tree order: it is drawn last although it is still the first
    // sibling.
    c->overrideSorting = true;
    c->sortingOrder = 5;
    EXPECT_EQ(names(), "root b a c ");
    // A hidden object is left out of the draw list altogether.
    b->SetActive(false);
    EXPECT_EQ(names(), "root a c ");
}

TEST(GameObjectTree, FindByNameAndPath) {
    TestEngine t;
    GameObject* canvas = t.scene().CreateObject("Canvas");
    GameObject* header = t.scene().CreateObject("Header", canvas);
    GameObject* coins = t.scene().CreateObject("Coins", header);
    coins->tag = "Currency";
    // A name with slashes is followed down from a root, whereas a plain name is found at any
    // depth. On an object, the path starts at its children.
    EXPECT_EQ(t.scene().Find("Canvas/Header/Coins"), coins);
    EXPECT_EQ(t.scene().Find("Coins"), coins);
    EXPECT_EQ(canvas->Find("Header/Coins"), coins);
    EXPECT_EQ(t.scene().Find("Canvas/Coins"), nullptr);  // a path must match level by level
    EXPECT_EQ(t.scene().Find("Nope"), nullptr);
    EXPECT_TRUE(coins->CompareTag("Currency"));
    EXPECT_EQ(coins->Path(), "Canvas/Header/Coins");
}

TEST(Lifecycle, CallInsRunInEngineOrder) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    GameObject* g = t.scene().CreateObject("g");
    // The arguments after the type are handed to the new component, so it has its journal before
    // Awake is called.
    g->AddComponent<Recorder>(&j, "r");
    // Added at run time to a shown object: woken and enabled at once.
    EXPECT_EQ(j, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    j.clear();
    // Start is held back until the first frame, where it runs after the fixed step and just before
    // the first Update.
    t.engine.Step(0.02);  // exactly one fixed step
    EXPECT_EQ(j, (std::vector<std::string>{"r:FixedUpdate", "r:Start", "r:Update", "r:LateUpdate"}));
    j.clear();
    g->SetActive(false);
    g->SetActive(true);
    t.engine.Pause(true);
    t.engine.Pause(false);
    // Quit reports to the components but leaves the engine usable, so the test can go on to
    // destroy and step.
    t.engine.Quit();
    t.scene().Destroy(g);
    EXPECT_TRUE(g->IsDestroying());
    t.engine.Step(0.001);  // no fixed step, and a destroyed object gets no Update
    EXPECT_EQ(j, (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:Pause", "r:Resume", "r:Quit", "r:OnDisable",
                                           "r:OnDestroy"}));
}

TEST(Lifecycle, BuiltSceneWakesInTreeOrderWithDesignerFieldsSet) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    // Between BeginBuild and EndBuild nothing wakes, so fields filled in after AddComponent are
    // already set when Awake runs.
    t.scene().BeginBuild();
    GameObject* parent = t.scene().CreateObject("parent");
    GameObject* child = t.scene().CreateObject("child", parent);
    GameObject* hidden = t.scene().CreateObject("hidden", parent);
    hidden->SetActive(false);
    // The child gets its recorder before the parent does, yet the parent wakes first below: the
    // tree decides, not the order of adding.
    auto* rc = child->AddComponent<Recorder>();
    auto* rp = parent->AddComponent<Recorder>();
    auto* rh = hidden->AddComponent<Recorder>();
    // The first pair is spelled out because it fixes the element type for the two braced ones
    // after it.
    for (auto [r, tag] : {std::pair{rc, "child"}, {rp, "parent"}, {rh, "hidden"}}) {
        r->journal = &j;
        r->tag = tag;
    }
    EXPECT_TRUE(j.empty());
    t.scene().EndBuild();
    EXPECT_EQ(j, (std::vector<std::string>{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}));
    j.clear();
    // EndBuild passed over this object. Its Awake is not lost, only put off until it is first
    // shown.
    hidden->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable"}));
}

TEST(Lifecycle, HidingParentDisablesSubtreeAndDisabledComponentSkipsUpdate) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    GameObject* p = t.scene().CreateObject("p");
    GameObject* c = t.scene().CreateObject("c", p);
    auto* r = c->AddComponent<Recorder>(&j, "c");
    t.Frames(1);
    p->SetActive(false);
    // Hiding a parent leaves the child's own flag alone; only the state worked out through the
    // chain changes. That is why showing the parent is enough to bring the child back.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    j.clear();
    t.Frames(2);
    EXPECT_TRUE(j.empty());
    p->SetActive(true);
    r->SetEnabled(false);
    // Cleared after both changes, so that only calls made by the frame itself could appear.
    j.clear();
    t.Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{}));
    r->SetEnabled(true);
    // Enabling again calls OnEnable alone; Awake is not repeated.
    EXPECT_EQ(j, (std::vector<std::string>{"c:OnEnable"}));
}

// Shows another object from its Start.
class Shower : public ComponentOf<Shower> {
public:
    GameObject* target = nullptr;
    void Start() override { target->SetActive(true); }
};

TEST(Lifecycle, AComponentThatCouldNotStartStartsOnceShownHoweverLongItWaited) {
    // Idle frames do not look again at components that could not start; each way of
    // becoming able to start must still bring the Start on the next frame.
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    auto starts = [&j] {
        std::vector<std::string> out;
        for (const auto& e : j)
            if (e.ends_with(":Start")) out.push_back(e.substr(0, e.size() - 6));
        j.clear();
        return out;
    };
    using Tags = std::vector<std::string>;
    TestEngine t;
    GameObject* early = t.scene().CreateObject("early");
    early->SetActive(false);
    early->AddComponent<Recorder>(&j, "early");  // registered before the one that shows it
    GameObject* late = t.scene().CreateObject("late");
    late->SetActive(false);
    auto* shower = t.scene().CreateObject("shower")->AddComponent<Shower>();
    shower->target = early;
    late->AddComponent<Recorder>(&j, "late");
    auto* off = t.scene().CreateObject("off")->AddComponent<Recorder>(&j, "off");
    off->SetEnabled(false);
    j.clear();
    t.Frames(1);  // the shower starts and shows `early`, whose turn in the list had passed
    EXPECT_EQ(starts(), Tags{});
    t.Frames(1);
    EXPECT_EQ(starts(), Tags{"early"});
    t.Frames(5);
    EXPECT_EQ(starts(), Tags{});
    late->SetActive(true);
    off->SetEnabled(true);
    t.Frames(1);
    EXPECT_EQ(starts(), (Tags{"late", "off"}));
}

// A component class with no Update of its own, and one made from it that has one.
class Quiet : public ComponentOf<Quiet> {};
class Loud : public Quiet {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Lifecycle, AnUpdateDeclaredBelowAClassWithoutOneIsCalled) {
    TestEngine t;
    auto* loud = t.scene().CreateObject("g")->AddComponent<Loud>();
    t.Frames(2);
    EXPECT_EQ(loud->updates, 2);
}

// A template whose designer references point inside itself and at a shared object outside.
class Holder : public ComponentOf<Holder> {
public:
    Ref<GameObject> self;
    Ref<GameObject> child;
    Ref<Holder> sibling;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(Templates, CopiesPointInsideThemselvesAndKeepOutsideReferences) {
    TestEngine t;
    GameObject* shared = t.scene().CreateObject("shared");
    GameObject* tmpl = t.scene().CreatePrefab("Item");
    GameObject* tchild = t.scene().CreateObject("Icon", tmpl);
    auto* h = tmpl->AddComponent<Holder>();
    auto* h2 = tchild->AddComponent<Holder>();
    h->self = tmpl;
    h->child = tchild;
    h->sibling = h2;
    h->outside = shared;
    h->list = {Ref<GameObject>(tchild), Ref<GameObject>(shared)};
    EXPECT_EQ(h->awakes, 0);  // templates never wake

    GameObject* parent = t.scene().CreateObject("Board");
    // A reference into the copied tree is turned to the matching part of the copy, and one that
    // leads outside is kept. So tchild becomes the copy's own Icon while shared stays shared, and
    // the list is treated the same way item by item.
    GameObject* copy = t.scene().Instantiate(*tmpl, parent);
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, h);
    EXPECT_EQ(ch->self.get(), copy);
    EXPECT_EQ(ch->child.get(), copy->Find("Icon"));
    EXPECT_EQ(ch->sibling.get(), copy->Find("Icon")->GetComponent<Holder>());
    EXPECT_EQ(ch->outside.get(), shared);
    EXPECT_EQ(ch->list[0].get(), copy->Find("Icon"));
    EXPECT_EQ(ch->list[1].get(), shared);
    // The parent is shown, so the copy has woken by the time Instantiate returns.
    EXPECT_EQ(ch->awakes, 1);
    EXPECT_EQ(h->self.get(), tmpl);  // the template itself is untouched
}

// A template of any size (a panel of a few or of many rows, each pointing at its
// neighbour and outside) has its handles re-pointed the same way: small, middling and
// large copies look their handles up in different ways.
TEST(Templates, HandlesInsideACopyOfAnySizePointIntoTheCopy) {
    for (const int n : {3, 20, 80, 200}) {
        SCOPED_TRACE(n);
        TestEngine t;
        GameObject* shared = t.scene().CreateObject("shared");
        GameObject* tmpl = t.scene().CreatePrefab("Panel");
        std::vector<GameObject*> rows;
        for (int i = 0; i < n; ++i) rows.push_back(t.scene().CreateObject("Row" + std::to_string(i), tmpl));
        for (int i = 0; i < n; ++i) {
            auto* h = rows[i]->AddComponent<Holder>();
            h->self = rows[i];
            h->child = rows[(i + 1) % n];
            h->outside = shared;
        }
        GameObject* copy = t.scene().Instantiate(*tmpl);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            GameObject* row = copy->Find("Row" + std::to_string(i));
            ASSERT_NE(row, nullptr);
            auto* h = row->GetComponent<Holder>();
            EXPECT_EQ(h->self.get(), row);
            EXPECT_EQ(h->child.get(), copy->Find("Row" + std::to_string((i + 1) % n)));
            EXPECT_EQ(h->outside.get(), shared);
        }
    }
}

TEST(Templates, CopyOfHiddenTemplateWakesOnlyWhenFirstShown) {
    TestEngine t;
    // An ordinary scene object used as a template. It is hidden before the component is added; on
    // a shown object the component would wake at once.
    GameObject* tmpl = t.scene().CreateObject("Panel");
    tmpl->SetActive(false);  // a hidden template in the scene, as designers keep them
    tmpl->AddComponent<Holder>();
    GameObject* copy = t.scene().Instantiate(*tmpl);
    auto* h = copy->GetComponent<Holder>();
    // The copy takes over the hidden state of its template, so it doesn't wake on being made.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(h->awakes, 0);
    copy->SetActive(true);
    copy->SetActive(false);
    copy->SetActive(true);
    // It was shown twice but woke only the first time.
    EXPECT_EQ(h->awakes, 1);
}

TEST(Destroy, IsDeferredAndHandlesGoNullAfterTheFrame) {
    TestEngine t;
    GameObject* g = t.scene().CreateObject("g");
    GameObject* child = t.scene().CreateObject("child", g);
    auto* h = child->AddComponent<Holder>();
    Ref<GameObject> rg(g);
    Ref<Holder> rh(h);
    t.scene().Destroy(g);
    EXPECT_EQ(rg.get(), g);  // still there for the rest of the frame
    // Lookup by name passes over a marked object at once, while a handle still gives it until the
    // frame ends.
    EXPECT_EQ(t.scene().Find("g"), nullptr);
    t.Frames(1);
    // The raw pointers g, child and h are dangling from here on. Only the handles may be asked,
    // and they go null for the children and components of the destroyed object too.
    EXPECT_EQ(rg.get(), nullptr);
    EXPECT_EQ(rh.get(), nullptr);
    EXPECT_EQ(t.scene().objectCount(), 0u);
}

// Takes its child out to the scene root when it is hidden, as a pool hands its items back.
class ChildReleaser : public ComponentOf<ChildReleaser> {
public:
    GameObject* child = nullptr;
    void OnDisable() override {
        // The tree changes in the middle of the parent's own teardown, so destruction must not
        // rely on a list of children made before this call.
        if (child) child->SetParent(nullptr);
    }
};

TEST(Destroy, ChildMovedOutOfAParentDestroyedInTheSameFrameLivesOn) {
    // Moved out by game code after the Destroy, or by the parent's own OnDisable while it
    // is being destroyed at the end of the frame.
    for (bool byOnDisable : {false, true}) {
        SCOPED_TRACE(byOnDisable ? "moved out by the parent's OnDisable" : "moved out after the Destroy");
        std::vector<std::string> j;  // outlives the engine, whose teardown still writes to it
        TestEngine t;
        GameObject* parent = t.scene().CreateObject("board");
        GameObject* item = t.scene().CreateObject("item", parent);
        item->AddComponent<Recorder>(&j, "item");
        GameObject* doomed = t.scene().CreateObject("doomed", item);  // destroyed on its own too
        Ref<GameObject> doomedRef(doomed);
        t.Frames(1);
        // Must come before the Destroy calls, as the component has to be in place when the parent
        // is taken down.
        if (byOnDisable) parent->AddComponent<ChildReleaser>()->child = item;
        // Marked by a call of its own, so saving item from the parent's destruction must not save
        // this object with it.
        t.scene().Destroy(doomed);
        t.scene().Destroy(parent);
        // Item was never passed to Destroy: it counts as being destroyed through its parent, and
        // leaving that parent lifts the mark.
        EXPECT_TRUE(item->IsDestroying());
        if (!byOnDisable) {
            item->SetParent(nullptr);
            EXPECT_FALSE(item->IsDestroying());
        }
        j.clear();
        // The parent goes at the end of the first frame; the second shows whether item still gets
        // its calls.
        t.Frames(2);

        EXPECT_EQ(t.scene().Find("board"), nullptr);
        // Stops the case here if item is gone, since the lines below read through the pointer.
        ASSERT_EQ(t.scene().Find("item"), item);
        EXPECT_EQ(item->parent(), nullptr);
        EXPECT_FALSE(item->IsDestroying());
        ASSERT_NE(item->GetComponent<Recorder>(), nullptr);
        // A late rescue is not enough: item must not have been told of its destruction at any
        // point.
        EXPECT_EQ(std::count(j.begin(), j.end(), "item:OnDestroy"), 0);
        EXPECT_EQ(j.back(), "item:LateUpdate");  // it still runs its frames
        EXPECT_EQ(doomedRef.get(), nullptr);     // what was destroyed on its own still goes
    }
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
    TestEngine t;
    GameObject* g = t.scene().CreateObject("g");
    auto* h = g->AddComponent<Holder>();
    t.scene().Destroy(h);
    // The component can't be found from the moment it is marked, but its place in the object's
    // list is given up only when the frame ends.
    EXPECT_EQ(g->GetComponent<Holder>(), nullptr);
    t.Frames(1);
    EXPECT_TRUE(g->components().empty());
}

// Components leave the registry and the start list by the place they hold there; those
// places move when the lists close their gaps, and the wrong one would drop a live
// component or keep calling a gone one.
TEST(Destroy, ComponentsGoneAcrossManyFramesLeaveTheRightOnesRunning) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(t.scene().CreateObject("g" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>(&j, std::to_string(i));
    }
    GameObject* hidden = t.scene().CreateObject("hidden");  // waits for its Start while hidden
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&j, "h");
    t.Frames(1);
    t.scene().Destroy(objects[1]);
    t.Frames(1);  // the registry closes its gap: everything after 1 moves down
    t.scene().Destroy(objects[4]);
    GameObject* late = t.scene().CreateObject("late");
    late->AddComponent<Recorder>(&j, "L");  // waits for its Start behind the hidden one
    t.scene().Destroy(hidden);
    t.Frames(1);
    j.clear();
    t.Frames(1);
    const std::vector<std::string> updated = [&] {
        std::vector<std::string> u;
        for (const std::string& e : j)
            if (e.size() > 7 && e.compare(e.size() - 7, 7, ":Update") == 0) u.push_back(e.substr(0, e.size() - 7));
        return u;
    }();
    EXPECT_EQ(updated, (std::vector<std::string>{"0", "2", "3", "5", "L"}));
    t.scene().Destroy(objects[0]);
    t.scene().Destroy(late);
    t.Frames(1);
    j.clear();
    t.Frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "0:Update") + std::count(j.begin(), j.end(), "L:Update"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "5:Update"), 1);
}

TEST(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    // Registering only stores the function that fills the scene; the objects are made when the
    // scene is loaded.
    t.engine.RegisterScene("SplashScene", [&](Scene& s) { s.CreateObject("Splash"); });
    t.engine.RegisterScene("Gameplay", [&](Scene& s) { s.CreateObject("Board")->AddComponent<Recorder>(&j, "board"); });
    ASSERT_TRUE(t.engine.LoadScene("SplashScene"));
    GameObject* keeper = t.scene().CreateObject("Music");
    // Marks the object to be carried over into the next scene, unlike Splash, which goes with the
    // old one.
    t.scene().DontDestroyOnLoad(keeper);
    auto op = t.engine.LoadSceneAsync("Gameplay");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    // However many frames pass, progress stops at 0.9 and the old scene stays in place until
    // activation is allowed.
    t.Frames(100);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(t.scene().Find("Splash"), nullptr);
    op->allowSceneActivation = true;
    // Loading is already done, so a single frame is enough to switch scenes and finish the
    // operation.
    t.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(t.scene().name(), "Gameplay");
    EXPECT_EQ(t.scene().Find("Splash"), nullptr);
    EXPECT_NE(t.scene().Find("Music"), nullptr);
    EXPECT_NE(t.scene().Find("Board"), nullptr);
    // An unknown name is reported by the result: false for the direct load and null for the
    // background one, so the operation has to be tested before use.
    EXPECT_FALSE(t.engine.LoadScene("Nowhere"));
    EXPECT_EQ(t.engine.LoadSceneAsync("Nowhere"), nullptr);
}

}  // namespace
}  // namespace hv::test
