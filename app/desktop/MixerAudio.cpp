/*
 * Plays clips through SDL_mixer: a looping clip becomes the single music track, any other a cached
 * chunk on one of a fixed set of channels. sourceChannel_ remembers where a source last played and
 * channelOwner_ who last took a channel; a source's channel is halted or paused only when the two
 * agree, because a source's entry stays behind after its sound ends. Until Play has opened the
 * device, Stop, Pause and PauseAll do nothing, while RegisterLengths works without it.
 */
#include "app/desktop/MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <SDL.h>

#include "engine/core/Log.h"

namespace hv {

namespace {

constexpr int kChannels = 16;  // more effects than this at once are never heard apart anyway

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The name is joined to the sounds folder, so separators and `..` are refused to keep the lookup
// inside it.
bool SafeClipName(const std::string& clip) {
    if (clip.empty() || clip.find("..") != std::string::npos) return false;
    return clip.find_first_of("/\\") == std::string::npos;
}

}  // namespace

MixerAudio::MixerAudio(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {}

// Tried once only: after a failure each later call returns false at once, without another attempt
// or log line.
bool MixerAudio::Open() {
    if (open_) return true;
    if (tried_) return false;
    // Opened on the first sound, not at start: an open device keeps a mixing thread waking
    // every buffer even in silence, which a window nobody plays in should not pay for.
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(std::string("Sound: off, no audio device (") + SDL_GetError() + ")");
        return false;
    }
    // Recorded apart from open_, so the destructor shuts the subsystem down even when the mixer
    // fails to open.
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Write(std::string("Sound: off, the mixer did not open (") + Mix_GetError() + ")");
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, nullptr);
    return true;
}

// Playback is halted before the music and chunks are freed, and they are freed before the device
// closes. Nothing is loaded unless the device opened, so there is nothing to free otherwise.
MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        if (music_) Mix_FreeMusic(music_);
        for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// An .ogg wins over a .wav of the same name. An empty path means no file; the error code keeps a
// failed file check from throwing.
std::filesystem::path MixerAudio::FileFor(const std::string& clip) const {
    if (!SafeClipName(clip)) return {};
    std::error_code ec;
    for (const char* ext : {".ogg", ".wav"}) {
        auto f = dir_ / (clip + ext);
        if (std::filesystem::is_regular_file(f, ec)) return f;
    }
    return {};
}

void MixerAudio::Missing(const std::string& clip) {
    if (missing_.insert(clip).second) Log::Write("Sound: no sound file for clip '" + clip + "'");
}

// A loaded chunk stays until the destructor, so a channel still playing it never loses its data.
// Failed names are remembered too, which saves searching the disk on every play.
Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    if (missing_.count(clip)) return nullptr;
    auto file = FileFor(clip);
    Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.string().c_str());
    if (!c) {
        Missing(clip);
        return nullptr;
    }
    chunks_.emplace(clip, c);
    return c;
}

void MixerAudio::RegisterLengths(AudioOutput& output) {
    // Read from the files' own headers, so the lengths are known before the device opens.
    std::error_code ec;
    // With the error code, a sounds folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        // Effects are small WAV files; the music is streamed and loops, so it has no length.
        if (entry.path().extension() != ".wav") continue;
        std::string clip = entry.path().stem().string();
        if (!SafeClipName(clip)) continue;
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(entry.path().string().c_str(), &spec, &buffer, &bytes)) continue;
        SDL_FreeWAV(buffer);
        // At 44100 Hz, two channels and 16 bits this is 176400, so 88200 bytes last 0.5 seconds.
        const double bytesPerSecond =
            static_cast<double>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
        if (bytesPerSecond > 0) output.SetClipLength(clip, bytes / bytesPerSecond);
    }
}

void MixerAudio::Play(const std::string& clip, bool loop, float volume, const void* source) {
    if (!Open()) return;
    if (loop) {
        // The same source asking again for the track it is playing only changes the volume; the
        // music does not start over.
        if (musicOwner_ == source && musicClip_ == clip && Mix_PlayingMusic()) {
            Mix_VolumeMusic(MixVolume(volume));
            return;
        }
        auto file = FileFor(clip);
        // Loaded before the old track is halted, so a clip without a usable file leaves the
        // current music playing.
        Mix_Music* m = file.empty() ? nullptr : Mix_LoadMUS(file.string().c_str());
        if (!m) {
            Missing(clip);
            return;
        }
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = m;
        musicOwner_ = source;
        musicClip_ = clip;
        Mix_VolumeMusic(MixVolume(volume));
        Mix_FadeInMusic(music_, -1, 400);  // a short fade, so switching boards does not click
        return;
    }
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    // Comes before a channel is picked, so the source's own channel is free again even when all
    // the others are busy. It also ends music this source owns.
    Stop(source);
    int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) return;  // every channel busy: this one is dropped
    Mix_Volume(ch, MixVolume(volume));
    channelOwner_[ch] = source;
    sourceChannel_[source] = ch;
}

void MixerAudio::Stop(const void* source) {
    if (!open_) return;
    // The halted track stays loaded until another replaces it or the destructor runs; clearing the
    // owner and clip makes the next looping play load afresh.
    if (source == musicOwner_ && music_) {
        Mix_HaltMusic();
        musicOwner_ = nullptr;
        musicClip_.clear();
    }
    auto it = sourceChannel_.find(source);
    if (it == sourceChannel_.end()) return;
    // If A's sound on channel 3 has ended and B now plays there, A's entry still says 3 but the
    // owner is B: only the entry is erased and B plays on.
    if (channelOwner_[it->second] == source) {
        Mix_HaltChannel(it->second);
        channelOwner_[it->second] = nullptr;
    }
    sourceChannel_.erase(it);
}

void MixerAudio::Pause(const void* source, bool paused) {
    if (!open_) return;
    if (source == musicOwner_ && music_) paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    auto it = sourceChannel_.find(source);
    // The same owner check as in Stop, so an outdated entry cannot pause another source's sound.
    if (it != sourceChannel_.end() && channelOwner_[it->second] == source)
        paused ? Mix_Pause(it->second) : Mix_Resume(it->second);
}

void MixerAudio::PauseAll(bool paused) {
    if (!open_) return;
    if (paused) {
        // -1 means all channels; music is not one of them and needs its own call.
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace hv
