#pragma once
// A sound source: a clip by name, played once or looped. What is played goes to the
// engine's audio output (the desktop front end plays it; headless runs record it).
#include <string>

#include "engine/scene/Component.h"

namespace hv {

class AudioSource : public ComponentOf<AudioSource> {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Play();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }

private:
    bool playing_ = false;
    bool paused_ = false;
    double remaining_ = 0;  // seconds left of a non-looping clip whose length is known
};

}  // namespace hv
