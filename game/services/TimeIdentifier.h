/*
 * Converts a delay's unit to seconds, so 24 hours come to 24 * 3600 = 86400.
 */
#pragma once
// The unit of a notification delay.
namespace hv {

enum class TimeIdentifier { Second = 0, Minute = 1, Hour = 2, Day = 3 };

inline double SecondsIn(TimeIdentifier unit) {
    switch (unit) {
        case TimeIdentifier::Second:
            return 1;
        case TimeIdentifier::Minute:
            return 60;
        case TimeIdentifier::Hour:
            return 3600;
        case TimeIdentifier::Day:
            return 86400;
    }
    // A number cast from outside the enumeration counts as seconds.
    return 1;
}

}  // namespace hv
