/*
 * A play adds up scaled frame time and, on the first Update to reach the duration, stops or
 * restarts from zero, dropping any overshoot.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/core/Engine.h"

namespace hv {

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    ++playCount;
}

void ParticleSystem::Update() {
    if (!playing_) return;
    elapsed_ += Engine::Current()->time().deltaTime;
    if (elapsed_ >= duration) {
        if (loop)
            elapsed_ = 0;
        else
            playing_ = false;
    }
}

}  // namespace hv
