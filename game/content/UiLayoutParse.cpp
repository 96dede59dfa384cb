#include "game/content/UiLayoutParse.h"

#include <algorithm>
#include <set>

#include "engine/ui/UiKinds.h"
#include "game/content/ContentLoader.h"
#include "game/content/GameContent.h"
#include "game/content/Theme.h"

namespace hv::content_ui {

using content_json::Child;
using content_json::FileErrors;
using content_json::json;
using content_json::Need;
using content_json::ObjectReader;
using content_parse::ParseContext;

namespace {

// Deeper trees are a mistake (or a file that is not a layout); the limit also keeps
// reading from running out of stack.
constexpr int kMaxDepth = 32;

// The readers below take `path` as a callable that writes the value's path, asked only
// when there is a message: layouts hold many fields and almost all of them are sound.
template <class PathOf>
bool ReadValue(const FileErrors& e, const json& v, const PathOf& path, UiValue& out) {
    if (v.is_boolean()) {
        out = v.boolean();
        return true;
    }
    if (v.is_number()) {
        out = v.number();
        return true;
    }
    if (v.is_string()) {
        out = std::string(v.text());
        return true;
    }
    if (v.is_array()) {
        if (v.empty()) {
            out = std::vector<std::string>{};
            return true;
        }
        if (v[0].is_number()) {
            std::vector<double> numbers;
            numbers.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) break;
                numbers.push_back(v[i].number());
            }
            if (numbers.size() == v.size()) {
                out = std::move(numbers);
                return true;
            }
        } else if (v[0].is_string()) {
            std::vector<std::string> texts;
            texts.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string()) break;
                texts.emplace_back(v[i].text());
            }
            if (texts.size() == v.size()) {
                out = std::move(texts);
                return true;
            }
        }
    }
    e.Add(path(), "must be true or false, a number, a text, or a list of numbers or of texts");
    return false;
}

std::vector<double> Channels(Color c) { return {c.r, c.g, c.b, c.a}; }

// "@palette.ink", "@type.counter", "@spacing.frame" or "@radii.plate": a value of the
// theme, written into the layout where a colour or a number goes, so a layout and the
// contrast check read the same colours. False (with an error) when the theme has no such
// entry.
template <class PathOf>
bool ResolveThemeValue(const FileErrors& e, const Theme& theme, const PathOf& path, UiValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (!text || text->empty() || (*text)[0] != '@') return true;
    const std::size_t dot = text->find('.');
    const std::string table = text->substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
    const std::string name = dot == std::string::npos ? "" : text->substr(dot + 1);
    auto lookUp = [&](const auto& map, auto&& to) {
        auto it = map.find(name);
        if (it == map.end()) {
            e.Add(path(), "no " + table + " entry \"" + name + "\" in " + kThemeFile);
            return false;
        }
        value = to(it->second);
        return true;
    };
    if (table == "palette") return lookUp(theme.palette, [](Color c) { return UiValue(Channels(c)); });
    if (table == "type") return lookUp(theme.type, [](const ThemeType& t) { return UiValue(double{t.size}); });
    if (table == "spacing") return lookUp(theme.spacing, [](float f) { return UiValue(double{f}); });
    if (table == "radii") return lookUp(theme.radii, [](float f) { return UiValue(double{f}); });
    e.Add(path(), "a theme value is written @palette.NAME, @type.NAME, @spacing.NAME or @radii.NAME");
    return false;
}

// An Image's "style": the theme's named shape style, as the Image fields it sets.
template <class PathOf>
bool StyleFields(const FileErrors& e, const Theme& theme, const PathOf& path, const UiValue& value,
                 std::vector<std::pair<std::string, UiValue>>& out) {
    const auto* name = std::get_if<std::string>(&value);
    const auto it = name ? theme.styles.find(*name) : theme.styles.end();
    if (it == theme.styles.end()) {
        e.Add(path(),
              name ? "no style \"" + *name + "\" in " + std::string(kThemeFile) : "must name a style of the theme");
        return false;
    }
    static const char* const kShapes[] = {"Rectangle", "RoundedRectangle", "Pill", "Ellipse"};
    const ThemeStyle& s = it->second;
    out.reserve(out.size() + 12);
    out.emplace_back("shape", std::string(kShapes[static_cast<int>(s.shape)]));
    out.emplace_back("cornerRadius", double{s.radius});
    out.emplace_back("fillColor", Channels(s.fill));
    out.emplace_back("gradient", s.gradient);
    out.emplace_back("gradientColor", Channels(s.fillBottom));
    out.emplace_back("outlineColor", Channels(s.outline));
    out.emplace_back("outlineWidth", double{s.outlineWidth});
    out.emplace_back("outlineDashed", s.dashed);
    out.emplace_back("shadowColor", Channels(s.shadow.color));
    out.emplace_back("shadowBlur", double{s.shadow.blur});
    out.emplace_back("shadowOffset", std::vector<double>{0, -s.shadow.offsetY});
    out.emplace_back("pictureScale", double{s.pictureScale});
    return true;
}

bool ReadVector(ObjectReader& r, std::string_view key, Vector3& out, bool allowThree) {
    const json* v = r.Get(key, Need::Optional);
    if (!v) return false;
    UiValue value;
    Vector3 vec = out;
    Vector2 flat;
    if (ReadValue(
            r.errors(), *v, [&] { return r.PathOf(key); }, value)) {
        if (allowThree ? ui_value::ToVector3(value, vec) : ui_value::ToVector2(value, flat)) {
            out = allowThree ? vec : Vector3{flat.x, flat.y, out.z};
            return true;
        }
    }
    r.errors().Add(r.PathOf(key), allowThree ? "must be [x, y] or [x, y, z]" : "must be [x, y]");
    return false;
}

// The node at element `index` of `parent`'s member `key`.
void ReadNode(const FileErrors& e, const Theme& theme, const json& v, const ObjectReader& parent, std::string_view key,
              std::size_t index, bool topLevel, int depth, UiNode& out) {
    ObjectReader r(e, v, parent, key, index);
    if (!r.ok()) return;
    if (r.String("name", out.name, Need::Required, false) && out.name.find('/') != std::string::npos)
        e.Add(r.PathOf("name"), "must not hold a /: it separates the names of a node path");
    r.String("tag", out.tag, Need::Optional, false);
    r.Int("layer", out.layer, 0, 31);
    r.Bool("shown", out.shown);
    if (r.Get("template", Need::Optional)) {
        if (topLevel)
            r.Bool("template", out.isTemplate);
        else
            e.Add(r.PathOf("template"), "only a top-level node can be a template");
    }
    if (r.Int("sortingOrder", out.sortingOrder, -100000, 100000)) out.overrideSorting = true;
    ReadVector(r, "position", out.position, true);
    r.Float("rotation", out.rotation, -360, 360);
    ReadVector(r, "scale", out.scale, true);
    if (const json* comps = r.Array("components")) {
        out.components.reserve(comps->size());
        for (std::size_t i = 0; i < comps->size(); ++i) {
            const auto cpath = [&] { return Child(r.PathOf("components"), i); };
            const json& c = (*comps)[i];
            if (!c.is_object()) {
                e.Add(cpath(), "must be an object with a kind and its fields");
                continue;
            }
            UiComponent comp;
            const json* kind = c.Find("kind");
            if (!kind || !kind->is_string() || kind->text().empty()) {
                e.Add(Child(cpath(), "kind"), "required: the component's kind, a text");
                continue;
            }
            comp.kind = std::string(kind->text());
            // A style's fields come first, so the component's own fields override them.
            if (const json* style = c.Find("style")) {
                UiValue name;
                const auto spath = [&] { return Child(cpath(), "style"); };
                if (ReadValue(e, *style, spath, name)) StyleFields(e, theme, spath, name, comp.fields);
            }
            comp.fields.reserve(comp.fields.size() + c.size());
            for (const content_json::Member& m : c) {
                if (m.key == "kind" || m.key == "style") continue;
                UiValue field;
                const auto fpath = [&] { return Child(cpath(), m.key); };
                if (ReadValue(e, *m.value, fpath, field) && ResolveThemeValue(e, theme, fpath, field))
                    comp.fields.emplace_back(std::string(m.key), std::move(field));
            }
            out.components.push_back(std::move(comp));
        }
    }
    if (const json* children = r.Array("children")) {
        if (depth >= kMaxDepth) {
            e.Add(r.PathOf("children"), "nodes may nest at most " + std::to_string(kMaxDepth) + " deep");
            return;
        }
        // Siblings are few, so a name is checked against those before it in place, and
        // each child is read where it stays (no set of copied names, no node moved).
        out.children.reserve(children->size());
        for (std::size_t i = 0; i < children->size(); ++i) {
            UiNode& child = out.children.emplace_back();
            ReadNode(e, theme, (*children)[i], r, "children", i, false, depth + 1, child);
            const bool repeated =
                !child.name.empty() && std::any_of(out.children.begin(), out.children.end() - 1,
                                                   [&](const UiNode& sibling) { return sibling.name == child.name; });
            if (repeated)
                e.Add(Child(Child(r.PathOf("children"), i), "name"),
                      "\"" + child.name + "\" is already the name of a sibling: node paths must be unique");
        }
    }
}

// One node's components against the kinds, then its children.
void CheckNode(ParseContext& ctx, const FileErrors& e, const UiKinds& kinds, const UiLayout& layout, const UiNode& node,
               const std::string& jsonPath) {
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        const UiComponent& comp = node.components[i];
        // Paths are written out only for a message: most components have no fault.
        const auto cpath = [&] { return Child(Child(jsonPath, "components"), i); };
        const UiKind* kind = kinds.Find(comp.kind);
        if (!kind) {
            e.Add(Child(cpath(), "kind"), "unknown component kind \"" + comp.kind + "\"");
            continue;
        }
        for (const auto& entry : comp.fields) {
            // Named, not bound: clang before 16 cannot capture a structured binding in a
            // lambda, and the fuzz build compiles with clang.
            const std::string& name = entry.first;
            const UiValue& value = entry.second;
            const auto fpath = [&] { return Child(cpath(), name); };
            const UiField* field = kind->Field(name);
            if (!field) {
                e.Add(fpath(), "unknown field of " + comp.kind + " (check its spelling)");
                continue;
            }
            if (const std::string why = field->Check(value); !why.empty()) {
                e.Add(fpath(), why);
                continue;
            }
            if (field->type == UiFieldType::Picture) {
                const auto& picture = std::get<std::string>(value);
                if (!picture.empty()) ctx.Picture(e, fpath, picture);
            }
            std::vector<std::string> targets;
            if (field->type == UiFieldType::Node) targets.push_back(std::get<std::string>(value));
            if (field->type == UiFieldType::NodeList) targets = std::get<std::vector<std::string>>(value);
            for (std::size_t t = 0; t < targets.size(); ++t) {
                const auto where = [&] { return field->type == UiFieldType::NodeList ? Child(fpath(), t) : fpath(); };
                const UiNode* target = layout.Find(targets[t]);
                if (!target) {
                    e.Add(where(), "no node \"" + targets[t] + "\" in this file (paths start at a top-level node)");
                    continue;
                }
                if (field->nodeType == std::type_index(typeid(GameObject))) continue;
                bool carries = false;
                for (const UiComponent& c : target->components) {
                    const UiKind* k = kinds.Find(c.kind);
                    if (k && k->type == field->nodeType) carries = true;
                }
                if (!carries) {
                    const UiKind* wanted = kinds.FindType(field->nodeType);
                    e.Add(where(), "node \"" + targets[t] + "\" must carry a " + (wanted ? wanted->name : "matching") +
                                       " component");
                }
            }
        }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i)
        CheckNode(ctx, e, kinds, layout, node.children[i], Child(Child(jsonPath, "children"), i));
}

}  // namespace

std::string UiFileOf(const std::string& layoutName) { return std::string(kUiFolder) + "/" + layoutName + ".json"; }

void ParseUiLayout(ParseContext& ctx, const FileErrors& e, const json& root, UiLayout& out) {
    ObjectReader r(e, root, "");
    const json* nodes = r.Array("nodes", Need::Required);
    if (!nodes) return;
    std::set<std::string> names;
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        UiNode node;
        ReadNode(e, ctx.content.theme, (*nodes)[i], r, "nodes", i, true, 0, node);
        if (!node.name.empty() && !names.insert(node.name).second)
            e.Add(Child(Child("/nodes", i), "name"),
                  "\"" + node.name + "\" is already the name of a top-level node: node paths must be unique");
        out.nodes.push_back(std::move(node));
    }
}

void CheckUiLayouts(ParseContext& ctx, const UiKinds* kinds, const std::vector<UiNeed>& needs) {
    const auto& layouts = ctx.content.ui;
    if (kinds) {
        for (const auto& [name, layout] : layouts) {
            const FileErrors e(UiFileOf(name), ctx.errors);
            for (std::size_t i = 0; i < layout.nodes.size(); ++i)
                CheckNode(ctx, e, *kinds, layout, layout.nodes[i], Child("/nodes", i));
        }
    }
    for (const UiNeed& need : needs) {
        const std::string layout(need.layout), path(need.path), kind(need.kind), why(need.why);
        const FileErrors e(UiFileOf(layout), ctx.errors);
        const auto it = layouts.find(layout);
        if (it == layouts.end()) {
            e.Add("/", "file is missing: the game builds part of its scene from it");
            continue;
        }
        const UiNode* node = it->second.Find(path);
        if (!node) {
            e.Add("/nodes", "needs a node \"" + path + "\": " + why);
            continue;
        }
        if (kind.empty()) continue;
        bool carries = false;
        for (const UiComponent& c : node->components) carries = carries || c.kind == kind;
        if (!carries) e.Add("/nodes", "node \"" + path + "\" needs a " + kind + " component: " + why);
    }
}

}  // namespace hv::content_ui
