#pragma once
// Counts the coin pictures of a reward animation as they land and plays the coin sound
// for the first `Counter` of them. Reset when shown once the first task reward has been
// claimed.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class AudioSource;

class CrownIndicator : public ComponentOf<CrownIndicator> {
public:
    int Counter = 5;
    int Counts = 0;
    Ref<AudioSource> CrownSound;

    void OnEnable() override;
    // Bound to the animation's event, once per landing picture.
    void AddCount();
};

}  // namespace hv
