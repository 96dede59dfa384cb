#pragma once
// Where sounds go. The engine keeps a record of every play (tests and the driver read it);
// a front end may attach a device that really plays them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hv {

struct AudioPlay {
    std::int64_t frame;
    std::string clip;
    std::string source;  // object name
    bool loop;
    float volume;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(const std::string& clip, bool loop, float volume, const void* source) = 0;
    virtual void Stop(const void* source) = 0;
    virtual void Pause(const void* source, bool paused) = 0;
};

class AudioOutput {
public:
    void Play(const std::string& clip, const std::string& source, bool loop, float volume, const void* id);
    void Stop(const void* id);
    void Pause(const void* id, bool paused);
    void SetDevice(AudioDevice* d) { device_ = d; }
    // Length of a clip in seconds, when known; unknown clips play until stopped.
    void SetClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }
    double ClipLength(const std::string& clip) const;
    const std::vector<AudioPlay>& plays() const { return plays_; }
    void ClearRecord() { plays_.clear(); }
    std::int64_t frame = 0;

private:
    AudioDevice* device_ = nullptr;
    std::vector<AudioPlay> plays_;
    std::map<std::string, double> lengths_;
};

}  // namespace hv
