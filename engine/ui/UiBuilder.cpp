#include "engine/ui/UiBuilder.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Unaligned.h"
#include "engine/scene/Scene.h"

namespace hv {

namespace {
std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

// A path's hash, read eight bytes a step (the last step overlapping the one before):
// paths share their first parts, so every byte counts, and a layout's table looks up a
// path for every node field it binds.
std::uint32_t PathHash(std::string_view path) {
    const char* p = path.data();
    const std::size_t n = path.size();
    std::uint64_t h = Mix(0, n);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) h = Mix(h, LoadUnaligned64(p + i));
    if (i < n) {
        std::uint64_t last;
        if (n >= 8)
            last = LoadUnaligned64(p + n - 8);
        else if (n >= 4)
            last = LoadUnaligned32(p) | std::uint64_t{LoadUnaligned32(p + n - 4)} << 32;
        else
            last = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
                   static_cast<unsigned char>(p[n - 1]) << 16;
        h = Mix(h, last);
    }
    return static_cast<std::uint32_t>(h);
}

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

GameObject* UiBuilder::Nodes::Get(const std::string& path) const {
    if (slots_.empty()) return nullptr;
    const std::string_view key = path;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = PathHash(key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t at = slots_[i];
        if (at == 0) return nullptr;
        const Entry& e = built_[at - 1];
        if (e.path == key) return e.object;
    }
}

void UiBuilder::Nodes::File(std::string_view path, GameObject* object) {
    built_.push_back({path, object});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = PathHash(path) & mask;; i = (i + 1) & mask) {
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

UiBuilder::Nodes UiBuilder::Build(const UiLayout& layout, GameObject* parent) {
    Nodes nodes;
    // A layout bound to other kinds names its fields by places these kinds may give to
    // other fields: none of them is set.
    bound_ = !layout.boundTo.empty();
    boundHere_ = bound_ && layout.boundTo == kinds_.name();
    if (bound_ && !boundHere_)
        Log::Write("layout: bound to the kinds \"" + layout.boundTo + "\", not to these; its fields are left unset");
    std::size_t count = 0, text = 0;
    Measure(layout.nodes, nullptr, count, text);
    nodes.text_ = std::make_unique_for_overwrite<char[]>(text + 1);
    nodes.built_.reserve(count);
    // At most half full, so a look-up finds a free place within a few steps.
    std::size_t slots = 4;
    while (slots < 2 * count) slots *= 2;
    nodes.slots_.assign(slots, 0);
    // A layout has about as many node fields as nodes: room for them made once rather
    // than at every doubling.
    std::vector<Pending> pending;
    pending.reserve(count);
    for (const UiNode& node : layout.nodes)
        BuildNode(node, node.isTemplate ? nullptr : parent, nodes.Keep(node.name), node.isTemplate, nodes, pending);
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

GameObject* UiBuilder::BuildNode(const UiNode& node, GameObject* parent, std::string_view here, bool asTemplate,
                                 Nodes& nodes, std::vector<Pending>& pending) {
    GameObject* g = asTemplate ? scene_.CreatePrefab(node.name) : scene_.CreateObject(node.name, parent);
    nodes.File(here, g);
    g->Reserve(node.components.size(), node.children.size());
    g->tag = node.tag;
    g->layer = node.layer;
    g->overrideSorting = node.overrideSorting;
    g->sortingOrder = node.sortingOrder;
    g->transform().SetLocalPosition(node.position);
    g->transform().SetLocalRotation(node.rotation);
    g->transform().SetLocalScale(node.scale);
    for (const UiComponent& spec : node.components) {
        const UiKind* kind = boundHere_ ? kinds_.At(spec.kindIndex) : kinds_.Find(spec.kind);
        if (boundHere_ && kind && kind->name != spec.kind) kind = nullptr;
        if (!kind) {
            Log::Write("layout: " + std::string(here) + " names the unknown component " + spec.kind + "; left out");
            continue;
        }
        Component* c = kind->add(*g);
        // Node fields wait until every node of the layout exists. Any other field is
        // written at once, and only a value that could not be is checked for the message.
        const auto set = [&](const UiField& field, const UiValue& value) {
            if (field.type == UiFieldType::Node || field.type == UiFieldType::NodeList) {
                pending.push_back({c, &field, &value, here, &spec.kind});
            } else if (!field.Bind(*c, value, UiNodeResolver{})) {
                if (const std::string why = field.Check(value); !why.empty())
                    Log::Write("layout: " + Where(here, spec.kind, field.name) + " " + why + "; left unset");
            }
        };
        if (bound_) {
            // Bound to other kinds, the places mean nothing here.
            if (!boundHere_) continue;
            for (const auto& [index, value] : spec.bound) {
                if (index >= kind->fields.size()) {
                    Log::Write("layout: " + std::string(here) + " binds field " + std::to_string(index) + " of " +
                               spec.kind + ", which has " + std::to_string(kind->fields.size()) + "; left unset");
                    continue;
                }
                set(kind->fields[index], value);
            }
            continue;
        }
        for (const auto& [name, value] : spec.fields) {
            if (const UiField* field = kind->Field(name))
                set(*field, value);
            else
                Log::Write("layout: " + Where(here, spec.kind, name) + " is no field of it; left unset");
        }
    }
    g->SetActive(node.shown);
    for (const UiNode& child : node.children)
        BuildNode(child, g, nodes.Keep(here, "/", child.name), false, nodes, pending);
    return g;
}

}  // namespace hv
