#pragma once
// The sound role: game code names a sound by what happens ("PlayMergeSound",
// "ClickSound") and whoever holds the sound set plays it. Declared here because the board
// is the lowest part that makes sounds; the scene's sound hookup binds it while it lives.
#include <string>
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class SoundPlayer {
public:
    static constexpr std::string_view PortName = "SoundPlayer";
    virtual void Play(const std::string& sound) = 0;

    // Plays through whoever is bound; with nobody bound the game is silent.
    static void PlaySound(const std::string& sound) {
        if (SoundPlayer* s = Port<SoundPlayer>::Get()) s->Play(sound);
    }

protected:
    ~SoundPlayer() = default;
};

}  // namespace hv
