#pragma once
// The phone's vibration. The desktop writes each request to the log; tests record them.
#include <string>
#include <vector>

namespace hv {

class Haptics {
public:
    virtual ~Haptics() = default;
    // `kind` names the pattern ("light", "medium", "heavy", "selection", ...); milliseconds
    // is used by plain vibrations.
    virtual void Vibrate(const std::string& kind, int milliseconds = 0) = 0;
};

class LogHaptics final : public Haptics {
public:
    void Vibrate(const std::string& kind, int milliseconds) override;
};

class RecordingHaptics final : public Haptics {
public:
    void Vibrate(const std::string& kind, int milliseconds) override { calls.push_back(kind); }
    std::vector<std::string> calls;
};

}  // namespace hv
