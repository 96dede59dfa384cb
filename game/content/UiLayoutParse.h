#pragma once
// Reading and checking the layout files (ui/*.json). Each file is a list of top-level
// nodes; a node has a name, its transform, shown state, draw-order override, components
// (each a kind and its field values) and children. Structure is checked on reading; the
// component kinds, their fields, the paths between nodes and the nodes the game's wiring
// needs are checked once every file is read, against the kinds the game registers.
#include <string>
#include <vector>

#include "engine/ui/UiLayout.h"
#include "game/content/ContentParse.h"

namespace hv {
class UiKinds;
struct UiNeed;
}  // namespace hv

namespace hv::content_ui {

// Reads one layout file (`e` names it) into `out`. The theme is read first: an Image's
// "style" becomes the style's shape fields, and a value "@palette.NAME" (or @type,
// @spacing, @radii) becomes the theme's value, so a built layout holds plain values.
void ParseUiLayout(content_parse::ParseContext& ctx, const content_json::FileErrors& e, const content_json::json& root,
                   UiLayout& out);

// Checks every loaded layout against `kinds` (skipped when null) and `needs`.
void CheckUiLayouts(content_parse::ParseContext& ctx, const UiKinds* kinds, const std::vector<UiNeed>& needs);

// "ui/header.json" for the layout named "header".
std::string UiFileOf(const std::string& layoutName);

}  // namespace hv::content_ui
