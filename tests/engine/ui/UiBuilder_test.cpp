// Building objects from a layout: tree, components in the order written, plain fields,
// paths between nodes (also forward and into templates), and faults left out.
#include "engine/ui/UiBuilder.h"

#include <gtest/gtest.h>

#include "../EngineTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv::test {
namespace {

// A view that points at other nodes, the way the game's views do.
class Badge : public ComponentOf<Badge> {
public:
    // A typed reference is filled with the matching component on the named node, and a GameObject
    // reference with the node itself. Both are null when the path leads nowhere.
    Ref<Text> label;
    Ref<GameObject> glow;
    Ref<GameObject> copyOf;
    std::vector<Ref<GameObject>> targets;
    int count = 0;
};

// Ties the component and field names used in layouts to C++ members. The engine's own kinds are
// added as well, because the layouts below also use Image, Text and Button.
UiKinds TestKinds() {
    UiKinds k;
    k.AddEngineKinds();
    k.Add<Badge>("Badge")
        .Node("label", &Badge::label)
        .Node("glow", &Badge::glow)
        .Node("copyOf", &Badge::copyOf)
        .NodeList("targets", &Badge::targets)
        .Int("count", &Badge::count);
    return k;
}

// Sets only name, components and children. Position, sorting, visibility and the template flag
// keep their defaults unless a test changes them afterwards.
UiNode Node(std::string name, std::vector<UiComponent> components = {}, std::vector<UiNode> children = {}) {
    UiNode n;
    n.name = std::move(name);
    n.components = std::move(components);
    n.children = std::move(children);
    return n;
}

// Checked content comes bound to its kinds (fields by place); a hand-made layout names
// them. Both build the same.
class UiBuilderForms : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(ByNameAndBound, UiBuilderForms, ::testing::Bool());

TEST_P(UiBuilderForms, BuildsTheTreeWithItsComponentsFieldsAndPaths) {
    TestEngine t;
    UiKinds kinds = TestKinds();
    UiLayout layout;
    // The badge names its label before the label exists in the tree, and a template.
    UiNode panel = Node("Panel",
                        {{"Image",
                          {{"size", std::vector<double>{300, 80}},
                           {"color", std::string("#FF000080")},
                           {"type", std::string("Filled")}}},
                         {"Badge",
                          {{"label", std::string("Panel/Label")},
                           {"glow", std::string("Panel/Glow")},
                           {"copyOf", std::string("Row")},
                           {"targets", std::vector<std::string>{"Panel/Glow", "Panel/Label"}},
                           {"count", 3.0}}},
                         {"Button", {}}},
                        {Node("Label", {{"Text", {{"text", std::string("Hi")}, {"fontSize", 30.0}}}}), Node("Glow")});
    panel.position = {10, -20, 0};
    panel.children[1].shown = false;
    panel.overrideSorting = true;
    panel.sortingOrder = 900;
    UiNode row = Node("Row", {{"Image", {}}});
    row.isTemplate = true;
    layout.nodes = {panel, row};
    if (GetParam()) {
        kinds.SetName("test");
        ASSERT_TRUE(kinds.Bind(layout));
        EXPECT_EQ(layout.boundTo, "test");
        EXPECT_TRUE(layout.nodes[0].components[0].fields.empty());
        EXPECT_EQ(layout.nodes[0].components[1].bound.size(), 5u);
    }

    GameObject* root = t.scene().CreateObject("Root");
    const UiBuilder::Nodes nodes = UiBuilder(t.scene(), kinds).Build(layout, root);

    GameObject* p = nodes.Get("Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent(), root);
    EXPECT_EQ(p->transform().localPosition().y, -20);
    EXPECT_TRUE(p->overrideSorting);
    EXPECT_EQ(p->sortingOrder, 900);
    ASSERT_EQ(p->components().size(), 3u);
    EXPECT_NE(dynamic_cast<Image*>(p->components()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Badge*>(p->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Button*>(p->components()[2].get()), nullptr);
    auto* image = p->GetComponent<Image>();
    EXPECT_EQ(image->size.x, 300);
    EXPECT_FLOAT_EQ(image->color.r, 1);
    EXPECT_FLOAT_EQ(image->color.a, 128 / 255.0f);
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(p->GetChild(0)->name, "Label");  // children in the order written
    EXPECT_FALSE(nodes.Get("Panel/Glow")->activeSelf());

    auto* badge = p->GetComponent<Badge>();
    EXPECT_EQ(badge->label.get(), nodes.Get<Text>("Panel/Label"));
    EXPECT_EQ(badge->label->text, "Hi");
    EXPECT_EQ(badge->glow.get(), nodes.Get("Panel/Glow"));
    EXPECT_EQ(badge->count, 3);
    ASSERT_EQ(badge->targets.size(), 2u);
    EXPECT_EQ(badge->targets[1].get(), nodes.Get("Panel/Label"));
    GameObject* tmpl = nodes.Get("Row");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->isPrefab());
    EXPECT_EQ(badge->copyOf.get(), tmpl);
}

TEST(UiBuilder, PathsInsideATemplatePointIntoEachCopy) {
    TestEngine t;
    const UiKinds kinds = TestKinds();
    UiLayout layout;
    UiNode item = Node("Item", {{"Badge", {{"label", std::string("Item/Price")}}}}, {Node("Price", {{"Text", {}}})});
    item.isTemplate = true;
    layout.nodes = {item};
    const UiBuilder::Nodes nodes = UiBuilder(t.scene(), kinds).Build(layout, nullptr);
    // The built template serves as the prefab. Its label already points at its own Price node, and
    // copying has to redirect that reference.
    GameObject* copy = t.scene().Instantiate(*nodes.Get("Item"));
    // If the reference were copied unchanged, each copy would show its text on the template's
    // label instead of on its own.
    EXPECT_EQ(copy->GetComponent<Badge>()->label.get(), copy->GetChild(0)->GetComponent<Text>());
}

TEST(UiBuilder, NodesAreFoundByTheirWholePathAndTheFirstOfTwoAlikeWins) {
    TestEngine t;
    const UiKinds kinds = TestKinds();
    UiLayout layout;
    layout.nodes = {Node("Bar", {}, {Node("A"), Node("A"), Node("AB", {}, {Node("")})}), Node("B"), Node("Ba"),
                    Node("", {}, {Node("C")})};
    const UiBuilder::Nodes nodes = UiBuilder(t.scene(), kinds).Build(layout, nullptr);
    GameObject* bar = nodes.Get("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(nodes.Get("Bar/A"), bar->GetChild(0));
    EXPECT_EQ(nodes.Get("Bar/AB"), bar->GetChild(2));
    EXPECT_EQ(nodes.Get("Bar/AB/"), bar->GetChild(2)->GetChild(0));
    EXPECT_EQ(nodes.Get("Ba"), t.scene().roots()[2].get());
    EXPECT_EQ(nodes.Get("B"), t.scene().roots()[1].get());
    EXPECT_EQ(nodes.Get(""), t.scene().roots()[3].get());
    EXPECT_EQ(nodes.Get("/C"), t.scene().roots()[3]->GetChild(0));  // below a node without a name
    for (const char* missing : {"C", "Ba/A", "Bar/", "Bar/A/", "Bar/ABC", "bar", "Bars"})
        EXPECT_EQ(nodes.Get(missing), nullptr) << missing;
}

// A layout is bound whole or not at all, only to named kinds, and built by its places only
// with the kinds it was bound to.
TEST(UiBuilder, ALayoutIsBoundWholeAndBuiltOnlyWithItsOwnKinds) {
    TestEngine t;
    UiKinds kinds = TestKinds();
    UiLayout layout;
    layout.nodes = {Node("Panel", {{"Image", {{"size", std::vector<double>{3, 4}}, {"color", std::vector<double>{1}}}},
                                   {"Badge", {{"count", 2.0}}}})};
    EXPECT_FALSE(kinds.Bind(layout));  // unnamed kinds: a test's own, never bound to
    kinds.SetName("test");
    UiLayout unknown = layout;
    unknown.nodes[0].components[1].fields.push_back({"sizzle", 1.0});
    EXPECT_FALSE(kinds.Bind(unknown));
    EXPECT_TRUE(unknown.boundTo.empty());
    EXPECT_EQ(unknown.nodes[0].components[0].fields.size(), 2u);  // left as it was
    EXPECT_TRUE(unknown.nodes[0].components[0].bound.empty());
    ASSERT_TRUE(kinds.Bind(layout));
    EXPECT_FALSE(kinds.Bind(layout));  // once

    // Values are still checked as they are set, and named in the message.
    Log::Clear();
    GameObject* p = UiBuilder(t.scene(), kinds).Build(layout, nullptr).Get("Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetComponent<Image>()->size.x, 3);
    EXPECT_EQ(p->GetComponent<Badge>()->count, 2);
    EXPECT_TRUE(Log::Contains("layout: Panel Image.color"));

    // Other kinds, even ones that list the same names: the components are made and their
    // fields left unset.
    UiKinds other;
    other.SetName("other");
    other.Add<Badge>("Badge").Int("count", &Badge::count);
    other.AddEngineKinds();
    Log::Clear();
    GameObject* q = UiBuilder(t.scene(), other).Build(layout, nullptr).Get("Panel");
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->GetComponent<Badge>(), nullptr);
    EXPECT_EQ(q->GetComponent<Badge>()->count, 0);
    EXPECT_EQ(q->GetComponent<Image>()->size.x, 100);
    EXPECT_TRUE(Log::Contains("bound to the kinds \"test\", not to these"));
}

TEST(UiBuilder, WhatCannotBeBuiltIsLeftOutWithALogLine) {
    TestEngine t;
    const UiKinds kinds = TestKinds();
    UiLayout layout;
    layout.nodes = {Node("Panel",
                         {{"Gadget", {}},
                          {"Image", {{"size", std::vector<double>{1}}, {"sizzle", 3.0}}},
                          {"Badge", {{"label", std::string("Panel/Nowhere")}, {"glow", std::string("Panel")}}}},
                         {Node("Deep", {{"Badge", {{"glow", 3.0}}}})})};
    Log::Clear();
    const UiBuilder::Nodes nodes = UiBuilder(t.scene(), kinds).Build(layout, nullptr);
    GameObject* p = nodes.Get("Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->components().size(), 2u);             // no Gadget
    EXPECT_EQ(p->GetComponent<Image>()->size.x, 100);  // left at its start value
    EXPECT_EQ(p->GetComponent<Badge>()->label.get(), nullptr);
    EXPECT_EQ(p->GetComponent<Badge>()->glow.get(), p);  // the good field of the same component still binds
    EXPECT_TRUE(Log::Contains("unknown component Gadget"));
    EXPECT_TRUE(Log::Contains("Image.size must be [x, y]"));
    EXPECT_TRUE(Log::Contains("Image.sizzle is no field"));
    // A node field is checked once every node exists, and still named by its full place.
    EXPECT_TRUE(Log::Contains("layout: Panel/Deep Badge.glow must be the path of a node; left unset"));
    EXPECT_EQ(nodes.Get("Panel/Nowhere"), nullptr);
}

}  // namespace
}  // namespace hv::test
