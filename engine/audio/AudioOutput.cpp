#include "engine/audio/AudioOutput.h"

namespace hv {

void AudioOutput::Play(const std::string& clip, const std::string& source, bool loop, float volume, const void* id) {
    // The record is capped so a looping music source in a long soak run cannot grow it forever.
    if (plays_.size() >= 4096) plays_.erase(plays_.begin(), plays_.begin() + 2048);
    plays_.push_back({frame, clip, source, loop, volume});
    if (device_) device_->Play(clip, loop, volume, id);
}

void AudioOutput::Stop(const void* id) {
    if (device_) device_->Stop(id);
}

void AudioOutput::Pause(const void* id, bool paused) {
    if (device_) device_->Pause(id, paused);
}

double AudioOutput::ClipLength(const std::string& clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? -1 : it->second;
}

}  // namespace hv
