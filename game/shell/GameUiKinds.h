#pragma once
// The component kinds the game's layouts (content/ui/*.json) may name, with the fields a
// layout may set: the engine's own and the game's controllers and views. Also the nodes
// the scene builders reach by path to wire components together, so a layout missing one
// is refused when the content loads instead of building a scene without it. Both are
// fixed tables, made once and never changed.
#include <vector>

#include "engine/ui/UiKinds.h"
#include "game/content/ContentLoader.h"

namespace hv {

const UiKinds& GameUiKinds();
const std::vector<UiNeed>& GameUiNeeds();

// `options` with the game's kinds and needs, for loading content the game will build.
ContentLoadOptions GameContentOptions(ContentLoadOptions options = {});

}  // namespace hv
