// The SDL_mixer functions the game calls, standing in for the library's own: each opens
// libSDL2_mixer (and its many sound decoders) on its first call, so only the window,
// which plays sound, pays for them. Without the library Mix_OpenAudio fails with SDL's
// error set and the game plays on without sound, as it does without an audio device.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/SharedLibrary.h"

namespace {

// The soname matches the major version of the header compiled against.
hv::SharedLibrary& Library() {
    // A function-local static is built on the first call, not at program start, and exactly once
    // even if two threads arrive together. The wrappers below all share this one object.
    static hv::SharedLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

// Called by the wrappers that open, load or play, whose callers read SDL_GetError after a failure.
// The others return a neutral value and leave SDL's error as it was.
void SetMissing() {
    // The text goes through "%s" so that a percent sign in it is not read as a format. An empty
    // error() while a function is still missing gets the fixed wording instead.
    SDL_SetError("%s", Library().error().empty() ? "sound library incomplete" : Library().error().c_str());
}

}  // namespace

// The result is a mask of the decoders that are ready, so 0 says that none of the requested ones
// are.
int SDLCALL Mix_Init(int flags) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_Init)) return real(flags);
    return 0;
}

void SDLCALL Mix_Quit(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_Quit)) real();
}

int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_OpenAudio)) return real(frequency, format, channels, chunksize);
    // Set before returning, because -1 tells the caller to fetch the reason from SDL.
    SetMissing();
    return -1;
}

void SDLCALL Mix_CloseAudio(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_CloseAudio)) real();
}

// A return of 0 means that no device is open. The three outputs are then left unwritten, so a
// caller must test the result before reading them.
int SDLCALL Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_QuerySpec)) return real(frequency, format, channels);
    return 0;
}

// Returns the number of channels there are, so without the library a request for 16 gets 0.
int SDLCALL Mix_AllocateChannels(int numchans) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_AllocateChannels)) return real(numchans);
    return 0;
}

Mix_Chunk* SDLCALL Mix_LoadWAV(const char* file) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_LoadWAV)) return real(file);
    SetMissing();
    return nullptr;
}

// As with Mix_LoadWAV, a non-null handle comes from the real library and has to go back to it,
// here through Mix_FreeMusic.
Mix_Music* SDLCALL Mix_LoadMUS(const char* file) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_LoadMUS)) return real(file);
    SetMissing();
    return nullptr;
}

// If the library did not open, Mix_LoadWAV gave out no chunk, so there is nothing to release.
void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_FreeChunk)) real(chunk);
}

void SDLCALL Mix_FreeMusic(Mix_Music* music) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_FreeMusic)) real(music);
}

int SDLCALL Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_PlayChannel)) return real(channel, chunk, loops);
    SetMissing();
    // As a result -1 means that nothing was started; as the channel argument it asks for the first
    // free channel.
    return -1;
}

int SDLCALL Mix_FadeInMusic(Mix_Music* music, int loops, int ms) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_FadeInMusic)) return real(music, loops, ms);
    SetMissing();
    return -1;
}

int SDLCALL Mix_Volume(int channel, int volume) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_Volume)) return real(channel, volume);
    return 0;
}

int SDLCALL Mix_VolumeMusic(int volume) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_VolumeMusic)) return real(volume);
    return 0;
}

int SDLCALL Mix_HaltChannel(int channel) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_HaltChannel)) return real(channel);
    return 0;
}

int SDLCALL Mix_HaltMusic(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_HaltMusic)) return real();
    return 0;
}

void SDLCALL Mix_Pause(int channel) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_Pause)) real(channel);
}

void SDLCALL Mix_Resume(int channel) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_Resume)) real(channel);
}

void SDLCALL Mix_PauseMusic(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_PauseMusic)) real();
}

void SDLCALL Mix_ResumeMusic(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_ResumeMusic)) real();
}

// Answering 0, not playing, keeps a caller that waits for the music to end from waiting forever.
int SDLCALL Mix_PlayingMusic(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_PlayingMusic)) return real();
    return 0;
}

int SDLCALL Mix_Playing(int channel) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_Playing)) return real(channel);
    return 0;
}

int SDLCALL Mix_PausedMusic(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), Mix_PausedMusic)) return real();
    return 0;
}
