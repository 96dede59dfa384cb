#include "engine/ui/UiBuilder.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace hv {

GameObject* UiBuilder::Nodes::Get(const std::string& path) const {
    const auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
}

namespace {
std::size_t CountNodes(const std::vector<UiNode>& nodes) {
    std::size_t n = nodes.size();
    for (const UiNode& node : nodes) n += CountNodes(node.children);
    return n;
}

std::string Where(const std::string& path, const std::string& kind, const std::string& field) {
    return path + " " + kind + "." + field;
}
}  // namespace

UiBuilder::Nodes UiBuilder::Build(const UiLayout& layout, GameObject* parent) {
    Nodes nodes;
    nodes.byPath_.reserve(CountNodes(layout.nodes));
    std::vector<Pending> pending;
    for (const UiNode& node : layout.nodes)
        BuildNode(node, node.isTemplate ? nullptr : parent, node.name, node.isTemplate, nodes, pending);
    const UiNodeResolver resolve = [&nodes](const std::string& path) { return nodes.Get(path); };
    for (const Pending& p : pending) {
        if (const std::string why = p.field->Check(*p.value); !why.empty()) {
            Log::Write("layout: " + Where(*p.path, *p.kind, p.field->name) + " " + why + "; left unset");
            continue;
        }
        p.field->bind(*p.component, *p.value, resolve);
    }
    return nodes;
}

GameObject* UiBuilder::BuildNode(const UiNode& node, GameObject* parent, std::string path, bool asTemplate,
                                 Nodes& nodes, std::vector<Pending>& pending) {
    GameObject* g = asTemplate ? scene_.CreatePrefab(node.name) : scene_.CreateObject(node.name, parent);
    // The table keeps the path; a second node of the same path leaves the first in it.
    const std::string& here = nodes.byPath_.try_emplace(std::move(path), g).first->first;
    g->Reserve(node.components.size(), node.children.size());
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
            Log::Write("layout: " + here + " names the unknown component " + spec.kind + "; left out");
            continue;
        }
        Component* c = kind->add(*g);
        for (const auto& [name, value] : spec.fields) {
            const UiField* field = kind->Field(name);
            if (!field) {
                Log::Write("layout: " + Where(here, spec.kind, name) + " is no field of it; left unset");
                continue;
            }
            // Node fields wait until every node of the layout exists. Any other field is
            // written at once, and only a value that could not be is checked for the message.
            if (field->type == UiFieldType::Node || field->type == UiFieldType::NodeList) {
                pending.push_back({c, field, &value, &here, &spec.kind});
            } else if (!field->bind(*c, value, UiNodeResolver{})) {
                if (const std::string why = field->Check(value); !why.empty())
                    Log::Write("layout: " + Where(here, spec.kind, name) + " " + why + "; left unset");
            }
        }
    }
    g->SetActive(node.shown);
    for (const UiNode& child : node.children) {
        std::string childPath;
        childPath.reserve(here.size() + 1 + child.name.size());
        childPath.append(here).append(1, '/').append(child.name);
        BuildNode(child, g, std::move(childPath), false, nodes, pending);
    }
    return g;
}

}  // namespace hv
