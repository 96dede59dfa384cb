#pragma once
// A scene part described as data: a tree of named nodes, each with its transform, its
// shown state, its draw-order override and the components that sit on it with their
// field values. Loaded from content and turned into game objects by UiBuilder; it holds
// no behaviour. Top-level nodes marked as templates become prefabs (copied by the game,
// never shown themselves).
//
// Field values keep the shape they were written in (a flag, a number, a text, a list of
// numbers or a list of texts); the component kind's field says what the shape means
// (a size, a colour, a picture, a path to another node of the same layout, ...).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace hv {

using UiValue = std::variant<bool, double, std::string, std::vector<double>, std::vector<std::string>>;

struct UiComponent {
    std::string kind;
    std::vector<std::pair<std::string, UiValue>> fields;  // in the order written
    // The same fields once bound to a registry of kinds (see UiLayout::boundTo): each by
    // its place in the kind's list of fields, in the order written, and the kind by its
    // place among the registry's kinds. A bound component's `fields` are empty.
    std::uint16_t kindIndex = 0;
    std::vector<std::pair<std::uint16_t, UiValue>> bound;
};

struct UiNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool shown = true;
    bool isTemplate = false;  // top-level nodes only
    bool overrideSorting = false;
    int sortingOrder = 0;
    Vector3 position{};
    float rotation = 0;  // degrees about z
    Vector3 scale{1, 1, 1};
    std::vector<UiComponent> components;  // in the order they are added
    std::vector<UiNode> children;         // in draw order, back to front
};

struct UiLayout {
    std::vector<UiNode> nodes;
    // The name of the registry of kinds the components are bound to, or empty: they name
    // their fields. Checked content comes bound, so a build finds each field by its place
    // instead of looking its name up, and a loaded layout holds no field names.
    std::string boundTo;

    // The node at "Top/Child/Leaf" (names from a top-level node down), or null.
    const UiNode* Find(const std::string& path) const;
};

}  // namespace hv
