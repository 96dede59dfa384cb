/*
 * Forwards each call to the playable behind the weak reference, locking it for the length of the
 * call so that a callback dropping the last other owner cannot destroy it midway.
 */
#include "engine/tween/PlayableHandle.h"

namespace hv {

bool PlayableHandle::IsActive() const {
    auto p = lock();
    return p && p->IsActive();
}

bool PlayableHandle::IsPlaying() const {
    auto p = lock();
    return p && p->IsPlaying();
}

bool PlayableHandle::IsComplete() const {
    auto p = lock();
    // A killed playable can still be locked while something owns it, so being complete is not
    // enough; it must also be active.
    return p && p->IsActive() && p->IsComplete();
}

double PlayableHandle::Duration(bool includeLoops) const {
    auto p = lock();
    if (!p) return 0;
    return includeLoops ? p->totalDuration() : p->duration();
}

double PlayableHandle::Elapsed() const {
    auto p = lock();
    return p ? p->elapsed() : 0;
}

void PlayableHandle::Play() {
    if (auto p = lock()) p->Play();
}

void PlayableHandle::Pause() {
    if (auto p = lock()) p->Pause();
}

void PlayableHandle::TogglePause() {
    auto p = lock();
    if (!p) return;
    // A finished playable is not playing either, so this calls Play, which clears the pause but
    // does not replay it.
    if (p->IsPlaying())
        p->Pause();
    else
        p->Play();
}

void PlayableHandle::Rewind() {
    if (auto p = lock()) p->Rewind();
}

void PlayableHandle::Restart() {
    if (auto p = lock()) p->Restart();
}

void PlayableHandle::Complete() {
    if (auto p = lock()) p->Complete();
}

void PlayableHandle::Kill(bool complete) {
    if (auto p = lock()) p->Kill(complete);
}

}  // namespace hv
