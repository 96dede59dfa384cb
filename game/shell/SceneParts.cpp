/*
 * Finds a layout by name and builds it with the game's kinds; an unknown name gives an empty
 * layout.
 */
#include "game/shell/SceneParts.h"

#include "game/content/GameContent.h"
#include "game/shell/GameUiKinds.h"

namespace hv {

const UiLayout& LayoutOf(const GameContent& content, const std::string& name) {
    // Static, because the returned reference must outlive the call.
    static const UiLayout kEmpty;
    const auto it = content.ui.find(name);
    return it == content.ui.end() ? kEmpty : it->second;
}

UiBuilder::Nodes BuildLayout(Scene& scene, const GameContent& content, const std::string& name, GameObject* parent) {
    return UiBuilder(scene, GameUiKinds()).Build(LayoutOf(content, name), parent);
}

}  // namespace hv
