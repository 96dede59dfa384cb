#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/physics/BoxCollider2D.h"

namespace hv::test {
namespace {

class TriggerLog : public ComponentOf<TriggerLog> {
public:
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter2D(BoxCollider2D*) override { ++enters; }
    void OnTriggerStay2D(BoxCollider2D*) override { ++stays; }
    void OnTriggerExit2D(BoxCollider2D*) override { ++exits; }
};

struct PhysicsTest : ::testing::Test {
    TestEngine t;
    GameObject* Box(const char* name, Vector3 pos, Vector2 size = {1, 1}, int layer = 0) {
        GameObject* g = t.scene().CreateObject(name);
        g->layer = layer;
        g->transform().SetLocalPosition(pos);
        g->AddComponent<BoxCollider2D>()->size = size;
        return g;
    }
};

TEST_F(PhysicsTest, StayEveryFixedStepAndExitWhenApartHiddenOrDisabled) {
    GameObject* a = Box("a", {0, 0, 0});
    GameObject* b = Box("b", {0.5f, 0, 0});
    auto* la = a->AddComponent<TriggerLog>();
    auto* lb = b->AddComponent<TriggerLog>();
    for (int i = 0; i < 5; ++i) t.engine.Step(0.02);
    EXPECT_EQ(la->enters, 1);
    EXPECT_EQ(la->stays, 5);
    EXPECT_EQ(lb->stays, 5);
    b->transform().SetLocalPosition({3, 0, 0});
    t.engine.Step(0.02);
    EXPECT_EQ(la->exits, 1);
    EXPECT_EQ(lb->exits, 1);

    b->transform().SetLocalPosition({0.5f, 0, 0});
    t.engine.Step(0.02);
    b->SetActive(false);  // hiding ends the pair at once
    EXPECT_EQ(la->exits, 2);
    b->SetActive(true);
    t.engine.Step(0.02);
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(la->exits, 3);
    int stays = la->stays;
    t.engine.Step(0.02);
    EXPECT_EQ(la->stays, stays);
}

// Boxes that stay where they are keep their pair from step to step without being measured
// again; each of these changes, most of them away from the box's own transform, must still
// end the pair at the next step.
TEST(PhysicsChanges, EveryChangeThatMovesABoxIsSeenByTheNextStep) {
    struct Case {
        const char* what;
        void (*change)(GameObject* a, GameObject* parent, GameObject* b, GameObject* far);
    };
    const Case cases[] = {
        {"parent moved",
         [](GameObject*, GameObject* p, GameObject*, GameObject*) {
             p->transform().SetLocalPosition({5, 0, 0});
         }},
        {"parent scaled",
         [](GameObject*, GameObject* p, GameObject*, GameObject*) {
             p->transform().SetLocalScale({4, 4, 1});
         }},
        {"parent turned",
         [](GameObject*, GameObject* p, GameObject*, GameObject*) { p->transform().SetLocalRotation(90); }},
        {"box resized",
         [](GameObject*, GameObject*, GameObject* b, GameObject*) {
             b->GetComponent<BoxCollider2D>()->size = {0.1f, 0.1f};
         }},
        {"box offset",
         [](GameObject*, GameObject*, GameObject* b, GameObject*) {
             b->GetComponent<BoxCollider2D>()->offset = {3, 0};
         }},
        {"both solid",
         [](GameObject* a, GameObject*, GameObject* b, GameObject*) {
             a->GetComponent<BoxCollider2D>()->isTrigger = false;
             b->GetComponent<BoxCollider2D>()->isTrigger = false;
         }},
        {"reparented", [](GameObject*, GameObject*, GameObject* b, GameObject* f) { b->SetParent(f, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        GameObject* a = t.scene().CreateObject("a");
        auto* ca = a->AddComponent<BoxCollider2D>();
        ca->size = {1, 0.2f};  // thin, so that a turned parent carries b clear of it
        auto* la = a->AddComponent<TriggerLog>();
        GameObject* parent = t.scene().CreateObject("parent");
        GameObject* far = t.scene().CreateObject("far");
        far->transform().SetLocalPosition({20, 0, 0});
        GameObject* b = t.scene().CreateObject("b", parent);
        b->transform().SetLocalPosition({0.6f, 0, 0});
        b->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        for (int i = 0; i < 3; ++i) t.engine.Step(0.02);
        ASSERT_EQ(la->enters, 1);
        ASSERT_EQ(la->stays, 3);  // a still pair hears its stay every step
        c.change(a, parent, b, far);
        t.engine.Step(0.02);
        EXPECT_EQ(la->exits, 1);
        EXPECT_EQ(la->stays, 3);
    }
}

TEST_F(PhysicsTest, DestroyedPartnerEndsPairSafely) {
    GameObject* a = Box("a", {0, 0, 0});
    GameObject* b = Box("b", {0.2f, 0, 0});
    auto* la = a->AddComponent<TriggerLog>();
    t.engine.Step(0.02);
    t.scene().Destroy(b);
    t.engine.Step(0.02);
    t.engine.Step(0.02);
    EXPECT_EQ(la->exits, 1);
    EXPECT_EQ(t.scene().physics().pairCount(), 0u);
}

// Journals every trigger call-in as "self<kind>other" and hides `victim` from the first
// call-in of kind `hideOn` (0 enter, 1 stay) it gets from `from`.
class TriggerJournal : public ComponentOf<TriggerJournal> {
public:
    std::vector<std::string>* journal = nullptr;
    GameObject* victim = nullptr;
    const char* from = "";
    int hideOn = -1;
    void Note(BoxCollider2D* other, int kind) {
        const std::string o = other ? other->gameObject()->name : "?";
        journal->push_back(gameObject()->name + "+=-"[kind] + o);
        if (victim && kind == hideOn && o == from) {
            victim->SetActive(false);
            victim = nullptr;
        }
    }
    void OnTriggerEnter2D(BoxCollider2D* o) override { Note(o, 0); }
    void OnTriggerStay2D(BoxCollider2D* o) override { Note(o, 1); }
    void OnTriggerExit2D(BoxCollider2D* o) override { Note(o, 2); }
};

TEST_F(PhysicsTest, PartnerHiddenInsideAnotherTriggerCallInGetsItsExitAndNothingAfter) {
    // Three boxes over each other; the pairs are walked a-b, a-c, b-c. From inside a's
    // call-in about b, c is hidden: in a step where its pairs go on, and in the step where
    // they begin (before c has had any enter).
    for (int hideOn : {1, 0}) {
        SCOPED_TRACE(hideOn ? "pairs going on, hidden in a stay" : "pairs beginning, hidden in an enter");
        std::vector<std::string> j;  // outlives the engine
        TestEngine t;
        auto box = [&](const char* name) {
            GameObject* g = t.scene().CreateObject(name);
            g->AddComponent<BoxCollider2D>();
            g->AddComponent<TriggerJournal>()->journal = &j;
            return g;
        };
        GameObject* a = box("a");
        box("b");
        GameObject* c = box("c");
        if (hideOn == 1) t.engine.Step(0.02);
        j.clear();
        auto* hider = a->GetComponent<TriggerJournal>();
        hider->victim = c;
        hider->from = "b";
        hider->hideOn = hideOn;
        t.engine.Step(0.02);
        t.engine.Step(0.02);

        // Everything c or its partners heard about each other, in order.
        std::vector<std::string> aboutC;
        for (const auto& e : j)
            if (e[0] == 'c' || e[2] == 'c') aboutC.push_back(e);
        if (hideOn == 1)
            EXPECT_EQ(aboutC, (std::vector<std::string>{"a-c", "c-a", "b-c", "c-b"}));
        else
            EXPECT_TRUE(aboutC.empty()) << ::testing::PrintToString(aboutC);  // it never had an enter
        // a and b go on with each other.
        EXPECT_EQ(j.back(), "b=a");
        EXPECT_EQ(t.scene().physics().pairCount(), 1u);
    }
}

TEST_F(PhysicsTest, PointCircleAndRayQueriesHonourLayerMask) {
    Box("cell", {0, 0, 0}, {1, 1}, 3);
    Box("far", {5, 0, 0}, {1, 1}, 4);
    auto& ph = t.scene().physics();
    EXPECT_NE(ph.OverlapPoint({0.4f, 0.4f}), nullptr);
    EXPECT_EQ(ph.OverlapPoint({0.6f, 0}), nullptr);
    EXPECT_EQ(ph.OverlapPoint({0, 0}, 1 << 4), nullptr);
    EXPECT_EQ(ph.OverlapCircleAll({1.5f, 0}, 1.1f).size(), 1u);

    RaycastHit2D hit = ph.Raycast({-10, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "cell");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    hit = ph.Raycast({-10, 0}, {1, 0}, 100, 1 << 4);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "far");
    EXPECT_FALSE(ph.Raycast({-10, 0}, {1, 0}, 5));  // too short
    EXPECT_TRUE(ph.Raycast({0.1f, 0.1f}, {0, 0}));  // zero direction: a point test

    RaycastHit h3;
    EXPECT_TRUE(ph.Raycast(Vector3{5, 0, -10}, Vector3{0, 0, 1}, &h3, 100, 1 << 4));
    EXPECT_EQ(h3.collider->gameObject()->name, "far");
    EXPECT_FALSE(ph.Raycast(Vector3{5, 0, -10}, Vector3{0, 0, 1}, &h3, 100, 1 << 3));
}

// A copy of a listed box is a box of its own: listed when shown, still listed when the
// original goes, and each leaves the list once, however often it is hidden.
TEST_F(PhysicsTest, ACopyOfAListedBoxIsListedByItself) {
    GameObject* a = Box("a", {0, 0, 0});
    auto& ph = t.scene().physics();
    ASSERT_EQ(ph.colliderCount(), 1u);
    GameObject* copy = t.scene().Instantiate(*a);
    copy->transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(ph.colliderCount(), 2u);
    a->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(ph.colliderCount(), 1u);
    ASSERT_NE(ph.OverlapPoint({5, 0}), nullptr);
    EXPECT_EQ(ph.OverlapPoint({5, 0})->gameObject(), copy);
    a->SetActive(true);
    copy->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(ph.colliderCount(), 1u);
    EXPECT_EQ(ph.OverlapPoint({0, 0})->gameObject(), a);
}

TEST_F(PhysicsTest, BoxFollowsWorldScaleAndOffset) {
    GameObject* parent = t.scene().CreateObject("board");
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* g = t.scene().CreateObject("cell", parent);
    g->transform().SetLocalPosition({1, 0, 0});
    auto* c = g->AddComponent<BoxCollider2D>();
    c->size = {0.5f, 0.5f};
    c->offset = {0.25f, 0};
    Rect r = c->WorldRect();
    EXPECT_FLOAT_EQ(r.xMin, 2.0f);
    EXPECT_FLOAT_EQ(r.xMax, 3.0f);
    EXPECT_FLOAT_EQ(r.yMax, 0.5f);
}

}  // namespace
}  // namespace hv::test
