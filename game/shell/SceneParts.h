#pragma once
// Shared by the scene builders: builds one of the content's layouts (ui/<name>.json)
// with the game's component kinds, so each builder only wires what it gets back.
#include <string>

#include "engine/ui/UiBuilder.h"

namespace hv {

class GameObject;
class Scene;
struct GameContent;

// The layout of ui/<name>.json, or an empty one when the content has none (content the
// game loads is checked to have every layout its builders use).
const UiLayout& LayoutOf(const GameContent& content, const std::string& name);

// Builds that layout's top-level nodes under `parent` (null: the scene root).
UiBuilder::Nodes BuildLayout(Scene& scene, const GameContent& content, const std::string& name, GameObject* parent);

}  // namespace hv
