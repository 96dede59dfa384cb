#include "engine/ui/UiBuilder.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace hv {

namespace {
// FNV-1a, which reads a text front to back: the hash of "Parent/Child" goes on from the
// hash of "Parent".
constexpr std::uint32_t kHashStart = 2166136261u;
std::uint32_t HashOn(std::uint32_t h, std::string_view text) {
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}
}  // namespace

GameObject* UiBuilder::Nodes::Get(const std::string& path) const {
    if (slots_.empty()) return nullptr;
    const std::string_view key = path;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = HashOn(kHashStart, key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t at = slots_[i];
        if (at == 0) return nullptr;
        const Entry& e = built_[at - 1];
        if (e.path == key) return e.object;
    }
}

void UiBuilder::Nodes::File(std::string_view path, std::uint32_t hash, GameObject* object) {
    built_.push_back({path, object});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        std::uint32_t& at = slots_[i];
        if (at == 0) {
            at = static_cast<std::uint32_t>(built_.size());
            return;
        }
        if (built_[at - 1].path == path) return;  // the first built of this path keeps it
    }
}

std::string_view UiBuilder::Nodes::Keep(std::string_view a, std::string_view b, std::string_view c) {
    char* const at = text_.get() + textUsed_;
    char* end = at;
    for (const std::string_view part : {a, b, c}) {
        if (part.empty()) continue;  // an empty view may point nowhere
        std::memcpy(end, part.data(), part.size());
        end += part.size();
    }
    textUsed_ += static_cast<std::size_t>(end - at);
    return {at, static_cast<std::size_t>(end - at)};
}

namespace {
// How many nodes a list holds, and how long all their paths are, at the top (`parent`
// null) or below a parent whose path is `*parent` long.
void Measure(const std::vector<UiNode>& nodes, const std::size_t* parent, std::size_t& count, std::size_t& text) {
    for (const UiNode& node : nodes) {
        const std::size_t length = parent ? *parent + 1 + node.name.size() : node.name.size();
        ++count;
        text += length;
        Measure(node.children, &length, count, text);
    }
}

std::string Where(std::string_view path, const std::string& kind, const std::string& field) {
    std::string where(path);
    where.append(" ").append(kind).append(".").append(field);
    return where;
}
}  // namespace

UiBuilder::Nodes UiBuilder::Build(const UiLayout& layout, GameObject* parent) {
    Nodes nodes;
    std::size_t count = 0, text = 0;
    Measure(layout.nodes, nullptr, count, text);
    nodes.text_ = std::make_unique_for_overwrite<char[]>(text + 1);
    nodes.built_.reserve(count);
    // At most half full, so a look-up finds a free place within a few steps.
    std::size_t slots = 4;
    while (slots < 2 * count) slots *= 2;
    nodes.slots_.assign(slots, 0);
    std::vector<Pending> pending;
    for (const UiNode& node : layout.nodes)
        BuildNode(node, node.isTemplate ? nullptr : parent, nodes.Keep(node.name), HashOn(kHashStart, node.name),
                  node.isTemplate, nodes, pending);
    const auto find = [&nodes](const std::string& path) { return nodes.Get(path); };
    const UiNodeResolver resolve(find);
    for (const Pending& p : pending) {
        if (const std::string why = p.field->Check(*p.value); !why.empty()) {
            Log::Write("layout: " + Where(p.path, *p.kind, p.field->name) + " " + why + "; left unset");
            continue;
        }
        p.field->Bind(*p.component, *p.value, resolve);
    }
    return nodes;
}

GameObject* UiBuilder::BuildNode(const UiNode& node, GameObject* parent, std::string_view here, std::uint32_t hereHash,
                                 bool asTemplate, Nodes& nodes, std::vector<Pending>& pending) {
    GameObject* g = asTemplate ? scene_.CreatePrefab(node.name) : scene_.CreateObject(node.name, parent);
    nodes.File(here, hereHash, g);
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
            Log::Write("layout: " + std::string(here) + " names the unknown component " + spec.kind + "; left out");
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
                pending.push_back({c, field, &value, here, &spec.kind});
            } else if (!field->Bind(*c, value, UiNodeResolver{})) {
                if (const std::string why = field->Check(value); !why.empty())
                    Log::Write("layout: " + Where(here, spec.kind, name) + " " + why + "; left unset");
            }
        }
    }
    g->SetActive(node.shown);
    for (const UiNode& child : node.children)
        BuildNode(child, g, nodes.Keep(here, "/", child.name), HashOn(HashOn(hereHash, "/"), child.name), false, nodes,
                  pending);
    return g;
}

}  // namespace hv
