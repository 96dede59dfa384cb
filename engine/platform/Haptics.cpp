/*
 * Turns a vibration request into one log line, adding the duration only when positive.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

namespace hv {

void LogHaptics::Vibrate(const std::string& kind, int milliseconds) {
    Log::Write("Haptics: " + kind + (milliseconds > 0 ? " " + std::to_string(milliseconds) + " ms" : ""));
}

}  // namespace hv
