#pragma once
// Rules that span several content files: the catalogue places game code refers to by
// number, the tutorial's start board, area and side-task chains, the map's building
// table against the tasks, the level reward table, and the pictures on disk.
#include <string>
#include <vector>

#include "game/content/ContentParse.h"

namespace hv::content_rules {

// `areaFiles[i]` is the file that area i came from (content-relative).
void CheckCrossFileRules(content_parse::ParseContext& ctx, const std::vector<std::string>& areaFiles);

// How many levels need a reward entry: every level whose next threshold still fits in
// the stored 32-bit value, starting from `startThreshold` at level 1.
int ReachableLevelCount(int startThreshold);

}  // namespace hv::content_rules
