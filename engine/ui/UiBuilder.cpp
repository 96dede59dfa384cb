/*
 * Builds a layout's object tree in two passes. The first creates each node depth first, records it
 * under its path, adds its components and binds their plain fields; fields that refer to nodes are
 * queued. The second binds the queue once all paths are known, so a reference may point forwards
 * or to another root. Unknown components, unknown fields and values failing their check are logged
 * and skipped, and the build goes on.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace hv {

GameObject* UiBuilder::Nodes::Get(const std::string& path) const {
    const auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
}

UiBuilder::Nodes UiBuilder::Build(const UiLayout& layout, GameObject* parent) {
    Nodes nodes;
    std::vector<Pending> pending;
    // Template roots become prefabs and get no parent.
    for (const UiNode& node : layout.nodes)
        BuildNode(node, node.isTemplate ? nullptr : parent, node.name, node.isTemplate, nodes, pending);
    // Holds `nodes` by reference, so it is valid only during this call.
    const UiNodeResolver resolve = [&nodes](const std::string& path) { return nodes.Get(path); };
    for (const Pending& p : pending) {
        if (const std::string why = p.field->Check(*p.value); !why.empty()) {
            Log::Write("layout: " + p.where + " " + why + "; left unset");
            continue;
        }
        p.field->bind(*p.component, *p.value, resolve);
    }
    return nodes;
}

GameObject* UiBuilder::BuildNode(const UiNode& node, GameObject* parent, const std::string& path, bool asTemplate,
                                 Nodes& nodes, std::vector<Pending>& pending) {
    GameObject* g = asTemplate ? scene_.CreatePrefab(node.name) : scene_.CreateObject(node.name, parent);
    // With duplicate paths emplace keeps the first; a later twin is still built but cannot be
    // looked up.
    nodes.byPath_.emplace(path, g);
    g->tag = node.tag;
    g->layer = node.layer;
    g->overrideSorting = node.overrideSorting;
    g->sortingOrder = node.sortingOrder;
    g->transform().SetLocalPosition(node.position);
    g->transform().SetLocalRotation(node.rotation);
    g->transform().SetLocalScale(node.scale);
    for (const UiComponent& spec : node.components) {
        const UiKind* kind = kinds_.Find(spec.kind);
        if (!kind) {
            Log::Write("layout: " + path + " names the unknown component " + spec.kind + "; left out");
            continue;
        }
        Component* c = kind->add(*g);
        for (const auto& [name, value] : spec.fields) {
            const UiField* field = kind->Field(name);
            if (!field) {
                Log::Write("layout: " + path + " " + spec.kind + "." + name + " is no field of it; left unset");
                continue;
            }
            // Node fields wait until every node of the layout exists.
            Pending p{c, field, &value, path + " " + spec.kind + "." + name};
            // The queued entry points at the value inside the layout, which must stay unchanged
            // until Build has drained the queue.
            if (field->type == UiFieldType::Node || field->type == UiFieldType::NodeList) {
                pending.push_back(std::move(p));
            } else if (const std::string why = field->Check(value); !why.empty()) {
                Log::Write("layout: " + p.where + " " + why + "; left unset");
            } else {
                // The resolver is empty, as only the queued field types are given a working one.
                field->bind(*c, value, UiNodeResolver{});
            }
        }
    }
    // Follows the plain fields, so those are set before the node's shown state is applied;
    // children and node references come later.
    g->SetActive(node.shown);
    // Children extend the path, as in "Panel/Title", and are created as ordinary objects under `g`
    // even when it is a template.
    for (const UiNode& child : node.children) BuildNode(child, g, path + "/" + child.name, false, nodes, pending);
    return g;
}

}  // namespace hv
