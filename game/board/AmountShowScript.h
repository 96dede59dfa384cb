#pragma once
// A small number label (storage stack counts, payout amounts) with a burst for when it
// changes. When shown it moves to the front of its siblings so nothing covers it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class ParticleSystem;
class Text;

class AmountShowScript final : public ComponentOf<AmountShowScript> {
public:
    Ref<Text> AmountShowText;
    Ref<ParticleSystem> Blast;

    void OnEnable() override;
    void ShowAmountData(int Amount);
};

}  // namespace hv
