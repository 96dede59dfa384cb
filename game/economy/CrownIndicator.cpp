/*
 * Counts landing pictures and plays the coin sound until the count has passed its limit; being
 * enabled can restart the count.
 */
#include "game/economy/CrownIndicator.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace hv {

void CrownIndicator::OnEnable() {
    if (Engine::Current()->prefs().GetInt("First_Time_Reward_Claim", 0) == 1) Counts = 0;
}

void CrownIndicator::AddCount() {
    if (Counts > Counter) return;
    ++Counts;
    if (AudioSource* sound = CrownSound.get()) sound->Play();
}

}  // namespace hv
