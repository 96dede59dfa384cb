#pragma once
// The engine's audio sources played through SDL_mixer. A looping play is music (one track
// at a time, streamed); anything else is a short effect on a mixer channel. Each source
// keeps the channel it last played on, so a source asked to play again restarts instead
// of stacking, and stopping a source never cuts another source's sound that has since
// taken its channel. Clips are files named after the clip in the sounds folder (.ogg or
// .wav); a clip without a file is reported once and stays silent.
//
// Lifecycle: made before the engine it is attached to and destroyed after it (the scene's
// teardown still stops sources). The sound device is opened when the first sound plays;
// without a sound card it stays closed and does nothing.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioOutput.h"

namespace hv {

class MixerAudio final : public AudioDevice {
public:
    explicit MixerAudio(std::filesystem::path soundsDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Whether the sound device is open (it opens on the first play).
    bool open() const { return open_; }
    // Tells the engine how long each effect lasts, so a one-shot source stops being
    // "playing" when its sound ends.
    void RegisterLengths(AudioOutput& output);
    // Everything stops sounding while the app is in the background.
    void PauseAll(bool paused);

    void Play(const std::string& clip, bool loop, float volume, const void* source) override;
    void Stop(const void* source) override;
    void Pause(const void* source, bool paused) override;

private:
    std::filesystem::path FileFor(const std::string& clip) const;
    Mix_Chunk* Chunk(const std::string& clip);
    void Missing(const std::string& clip);
    // Opens the sound device once; false when there is none.
    bool Open();

    std::filesystem::path dir_;
    bool open_ = false, tried_ = false, subsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> missing_;
    std::map<const void*, int> sourceChannel_;
    std::vector<const void*> channelOwner_;
    Mix_Music* music_ = nullptr;
    const void* musicOwner_ = nullptr;
    std::string musicClip_;
};

}  // namespace hv
