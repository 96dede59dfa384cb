#pragma once
// Hides its object before the first frame is drawn. Boards that are not open at start
// are built shown, so their slot sets wake and load with the scene, then go out of view.
#include "engine/scene/Component.h"

namespace hv {

class HideOnStart : public ComponentOf<HideOnStart> {
public:
    void Start() override;
};

}  // namespace hv
