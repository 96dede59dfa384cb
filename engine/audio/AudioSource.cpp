/*
 * Tracks whether a clip is sounding and tells the engine's audio output, using the component's
 * address as the id for later stops and pauses. Play sets a countdown, Update runs it down, and
 * disabling the component stops the clip.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace hv {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    Engine* e = Engine::Current();
    if (!e || clip.empty()) return;
    playing_ = true;
    paused_ = false;
    // Negative means no known end (looping, or a clip of unknown length), so Update never finishes
    // it.
    remaining_ = loop ? -1 : e->audio().ClipLength(clip);
    if (!mute) e->audio().Play(clip, gameObject()->name, loop, volume, this);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    Engine* e = Engine::Current();
    if (!e || clipName.empty() || mute) return;
    // One-shots carry a null id, so Stop and Pause, which pass this, don't name them.
    e->audio().Play(clipName, gameObject()->name, false, volume * volumeScale, nullptr);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = paused_ = false;
    if (Engine* e = Engine::Current()) e->audio().Stop(this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (Engine* e = Engine::Current()) e->audio().Pause(this, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (Engine* e = Engine::Current()) e->audio().Pause(this, false);
}

void AudioSource::Update() {
    if (!isPlaying() || remaining_ < 0) return;
    // Unscaled, so changing the game's time scale doesn't alter a clip's length.
    remaining_ -= Engine::Current()->time().unscaledDeltaTime;
    if (remaining_ <= 0) playing_ = false;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace hv
