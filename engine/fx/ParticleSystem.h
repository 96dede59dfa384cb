#pragma once
// A particle effect stand-in: it plays for `duration` seconds (or loops) and the front end
// draws a simple burst while it plays.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace hv {

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    static constexpr ComponentKind kKind = ComponentKind::ParticleSystem;
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    Color color = Color::White();
    int playCount = 0;

    void Awake() override {
        if (playOnAwake) Play();
    }
    void Update() override;
    void OnDisable() override { playing_ = false; }
    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // 0 at the start of a play, 1 at its end.
    float progress() const { return duration > 0 ? static_cast<float>(elapsed_ / duration) : 1; }

private:
    bool playing_ = false;
    double elapsed_ = 0;
};

}  // namespace hv
