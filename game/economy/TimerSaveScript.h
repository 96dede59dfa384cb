#pragma once
// Keeps full date-time moments (thrower recharge starts) under a key and measures the
// seconds since them. The moment is stored as the clock's UTC instant marked as local
// time, so the elapsed time stays right when the phone's time zone changes. Static.
#include <cstdint>
#include <string>

namespace hv {

class TimerSaveScript {
public:
    // Stores the current moment under `savestring`.
    static void savedate(const std::string& savestring);
    // Seconds from the stored moment to now, truncated toward zero. A missing key reads
    // as the very first tick of year 1, so the time since it is very long.
    static std::int64_t checkdate(const std::string& savestring);
};

}  // namespace hv
