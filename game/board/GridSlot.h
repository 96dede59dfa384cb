#pragma once
// One board grid: its slot sets in designer order.
#include <vector>

#include "engine/scene/Ref.h"

namespace hv {

class SetOfItemManager;

struct GridSlot {
    std::vector<Ref<SetOfItemManager>> SetOfItemManagers;
};

}  // namespace hv
