#pragma once
// Counts of moved rewards by kind, kept as plain designer fields; nothing acts on them.
#include "engine/scene/Component.h"

namespace hv {

class ItemsMoved : public ComponentOf<ItemsMoved> {
public:
    int thunder = 0;
    int gems = 0;
    int crown = 0;
    int Xp = 0;
    int Extra = 0;
};

}  // namespace hv
