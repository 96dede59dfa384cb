#pragma once
// The item-use button for reward throwers: shows the first queued thrower of its board
// and, when pressed, throws it onto a free cell of that board from the button. Lives on
// the main board panel; set by the reward queue and by the merge panel when a board opens.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class Image;

class UseItemButtonScript : public ComponentOf<UseItemButtonScript> {
public:
    Ref<Image> Icon;
    int GridID = 0;

    // The first reward thrower of the game; the first time it waits on the button the
    // tutorial points it out.
    static constexpr int kFirstThrower[4] = {0, 5, -1, 4};

    void OnEnable() override;
    void SetData(const std::string& icon, int gridID);
    void ItemUse();
};

}  // namespace hv
