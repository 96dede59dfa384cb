#pragma once
// Makes the game objects a layout describes, in one pass per layout: every node with its
// transform, shown state and draw-order override, its components added in the order
// written (the frame loop's order), their plain fields set, and then every field that
// points at another node bound once all nodes exist. Top-level templates become prefabs.
// A builder lives for one scene build; the kinds it is given must outlive it.
//
// Layouts are checked when content loads, and come bound to the kinds they were checked
// against (each field by its place in its kind, found without a look-up); a layout that
// was not (hand-made in a test) names its fields and still builds, and what cannot be
// built (an unknown kind or field, a value of the wrong shape, a path to no node, a layout
// bound to other kinds) is left out with a log line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiKinds.h"
#include "engine/ui/UiLayout.h"

namespace hv {

class Scene;

class UiBuilder {
public:
    // The objects of one built layout, by node path ("Header/CoinIcon").
    class Nodes {
    public:
        GameObject* Get(const std::string& path) const;
        template <class T>
        T* Get(const std::string& path) const {
            GameObject* g = Get(path);
            return g ? g->GetComponent<T>() : nullptr;
        }

    private:
        friend class UiBuilder;
        struct Entry {
            std::string_view path;
            GameObject* object;
        };
        // Every path written once into one block sized for them all, and filed as it is
        // written in a table hashed by path (of two nodes of one path, the first built
        // keeps the place): a layout of a hundred nodes is three blocks, not a node and a
        // text apiece, and nothing is sorted.
        std::unique_ptr<char[]> text_;
        std::size_t textUsed_ = 0;
        std::vector<Entry> built_;          // in the order built
        std::vector<std::uint32_t> slots_;  // a place in built_ plus one (0: free); a power of two long
        std::string_view Keep(std::string_view a, std::string_view b = {}, std::string_view c = {});
        void File(std::string_view path, GameObject* object);
    };

    UiBuilder(Scene& scene, const UiKinds& kinds) : scene_(scene), kinds_(kinds) {}

    // Builds every top-level node of `layout` under `parent` (null: the scene root);
    // templates are kept beside the scene.
    Nodes Build(const UiLayout& layout, GameObject* parent);

private:
    // A node field waiting for every node to exist. Its place ("Header/Coins Text.font") is
    // written out only for a message: the path is the nodes' table's own, the kind name the
    // layout's.
    struct Pending {
        Component* component;
        const UiField* field;
        const UiValue* value;
        std::string_view path;
        const std::string* kind;
    };
    GameObject* BuildNode(const UiNode& node, GameObject* parent, std::string_view path, bool asTemplate, Nodes& nodes,
                          std::vector<Pending>& pending);

    Scene& scene_;
    const UiKinds& kinds_;
    // The layout being built is bound to a registry of kinds (its fields are by place), and
    // to kinds_ itself.
    bool bound_ = false, boundHere_ = false;
};

}  // namespace hv
