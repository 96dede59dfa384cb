/*
 * Turns the engine clock's local milliseconds into text for saving, and such text back into
 * elapsed seconds. Saving and measuring share one encoding, so both count in the same whole-second
 * unit. The countdown text is a separate conversion that uses no clock and no state.
 */
#include "game/economy/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/PrefEncodings.h"

namespace hv {

TimeManager* TimeManager::instance = nullptr;

namespace {
std::int64_t LocalSecondsNow() {
    // Encoding and decoding again gives "now" the same rounding a saved moment got.
    std::string now = prefs::EncodeLocalSeconds(Engine::Current()->clock().LocalMillis());
    std::int64_t seconds = 0;
    prefs::DecodeLocalSeconds(now, &seconds);
    return seconds;
}
}  // namespace

void TimeManager::Awake() { instance = this; }

void TimeManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string TimeManager::GetWhatToTimeSave() const {
    return prefs::EncodeLocalSeconds(Engine::Current()->clock().LocalMillis());
}

std::int64_t TimeManager::reduceTime(const std::string& number) const {
    std::int64_t saved = 0;
    if (!prefs::DecodeLocalSeconds(number, &saved)) {
        // A damaged moment must not turn into years of elapsed time.
        Log::Write("Saved time '" + number + "' is not a number of seconds; no time has passed");
        return 0;
    }
    std::int64_t now = LocalSecondsNow();
    return now > saved ? now - saved : 0;
}

std::string TimeManager::TimeInProperFormat(float time) {
    // A countdown that has just run out shows 00:00, never a negative time.
    if (!(time > 0)) time = 0;
    // Rounding to milliseconds comes before cutting to seconds: 59.9996 becomes 60000 ms and shows
    // 01:00, while 59.9 shows 00:59.
    auto millis = static_cast<std::int64_t>(std::llround(static_cast<double>(time) * 1000.0));
    std::int64_t whole = millis / 1000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>((whole / 60) % 60), static_cast<int>(whole % 60));
    return buf;
}

}  // namespace hv
