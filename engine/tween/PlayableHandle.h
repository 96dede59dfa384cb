#pragma once
// What game code keeps of a tween or sequence: a weak reference to it. Every call is
// safe at any time; once the tween has completed or been killed (or was never made, as
// when its target was null) queries answer "not active" and controls do nothing.
#include <memory>

#include "engine/tween/Playable.h"

namespace hv {

class PlayableHandle {
public:
    PlayableHandle() = default;
    explicit PlayableHandle(std::shared_ptr<Playable> p) : p_(std::move(p)) {}

    bool IsActive() const;
    bool IsPlaying() const;
    // Only seen on tweens kept alive with SetAutoKill(false); others are gone once done.
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // One loop, or every loop with includeLoops; 0 when the tween is gone.
    double Duration(bool includeLoops = false) const;
    // Seconds played since it began, delay excluded.
    double Elapsed() const;

    void Play();
    void Pause();
    void TogglePause();
    void Rewind();
    void Restart();
    void Complete();
    void Kill(bool complete = false);

    std::shared_ptr<Playable> lock() const { return p_.lock(); }

private:
    std::weak_ptr<Playable> p_;
};

}  // namespace hv
