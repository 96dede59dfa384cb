#pragma once
// Read-only view of the faces for tools: which face is up and the names of the panels
// and pop-ups shown, for the driver's dump.
#include <nlohmann/json.hpp>

namespace hv {

// { "face": "Map" | "MergeArea", "grid": the open board, "mergeAreaOpen": the open flag,
//   "cameraLocked", "shown": [names of the panels shown, in scene order] }. Null without a
// UI manager.
nlohmann::ordered_json DumpPanels();

}  // namespace hv
