#pragma once
// Keeps moments of the local clock as whole seconds since 0001-01-01 (the energy timer's
// reference), measures the seconds since such a moment, and formats countdowns. It
// reads the engine's injected wall clock, never the system clock. One per game scene.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace hv {

class TimeManager : public ComponentOf<TimeManager> {
public:
    static TimeManager* instance;

    void Awake() override;
    void OnDestroy() override;

    // The local clock now, in whole seconds, written with at least 16 digits.
    std::string GetWhatToTimeSave() const;
    // Whole seconds from the moment written in `number` to now; 0 when the clock is now
    // before that moment, and 0 for text that is not such a moment.
    std::int64_t reduceTime(const std::string& number) const;
    // "MM:SS" of a duration: minutes 0 to 59 (hours dropped) and seconds 0 to 59.
    static std::string TimeInProperFormat(float time);
};

}  // namespace hv
