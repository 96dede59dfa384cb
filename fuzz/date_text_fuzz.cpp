// The date texts a save keeps (thrower recharge ticks, local seconds) and the ISO dates
// scripts and settings give. Each reader is strict, and whatever it accepts must be
// what its writer produces for that moment, so a damaged value can never read as a
// slightly different time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/core/Clock.h"
#include "game/board/PrefEncodings.h"

namespace {

using hv::prefs::kTicksPerSecond;
using hv::prefs::kUnixEpochTicks;

constexpr std::int64_t kTicksPerMilli = kTicksPerSecond / 1000;
constexpr std::int64_t kSecondsToEpoch = kUnixEpochTicks / kTicksPerSecond;
// The wall clock stays between year 1 and year 9999 (what an ISO date can say).
constexpr std::int64_t kFirstMillis = -kSecondsToEpoch * 1000;
constexpr std::int64_t kLastMillis = 253'402'300'799'999;

void CheckDateTicks(const std::string& text) {
    std::int64_t ticks = -1;
    if (!hv::prefs::DecodeDateTicks(text, &ticks)) return;
    if (ticks < 0 || ticks >= (std::int64_t{1} << 62)) std::abort();
    // A whole millisecond within the clock's range is what the writer produces.
    if ((ticks - kUnixEpochTicks) % kTicksPerMilli == 0) {
        std::int64_t millis = (ticks - kUnixEpochTicks) / kTicksPerMilli;
        if (millis >= kFirstMillis && millis <= kLastMillis) {
            std::int64_t again = -1;
            if (!hv::prefs::DecodeDateTicks(hv::prefs::EncodeLocalDate(millis), &again) || again != ticks) std::abort();
        }
    }
}

void CheckLocalSeconds(const std::string& text) {
    std::int64_t seconds = 0;
    if (!hv::prefs::DecodeLocalSeconds(text, &seconds)) return;
    std::int64_t millis = 0;
    if (__builtin_sub_overflow(seconds, kSecondsToEpoch, &millis) || __builtin_mul_overflow(millis, 1000, &millis))
        return;
    std::int64_t again = -1;
    if (!hv::prefs::DecodeLocalSeconds(hv::prefs::EncodeLocalSeconds(millis), &again) || again != seconds) std::abort();
}

void CheckIsoDate(const std::string& text) {
    std::int64_t utc = 0;
    int offset = 0;
    if (!hv::ParseIsoDateTime(text.c_str(), &utc, &offset)) return;
    if (offset < -(14 * 3600 + 59 * 60) || offset > 14 * 3600 + 59 * 60 || offset % 60 != 0) std::abort();
    char formatted[32];
    hv::FormatIsoDateTime(utc, offset, formatted);
    // An accepted text names exactly one moment: formatting gives it back, with a
    // missing offset, "Z" and "-00:00" all written "+00:00".
    std::string_view suffix = std::string_view(text).substr(19);
    std::string expected =
        text.substr(0, 19) + std::string(suffix.empty() || suffix == "Z" || suffix == "-00:00" ? "+00:00" : suffix);
    if (expected != formatted) std::abort();
    std::int64_t utcAgain = 0;
    int offsetAgain = 0;
    if (!hv::ParseIsoDateTime(formatted, &utcAgain, &offsetAgain) || utcAgain != utc || offsetAgain != offset)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CheckDateTicks(text);
    CheckLocalSeconds(text);
    // The ISO reader takes a C string, as the driver hands it its token.
    CheckIsoDate(text.substr(0, text.find('\0')));

    // Any moment the clock can show, written by the game and read back.
    FuzzedDataProvider in(data, size);
    std::int64_t millis = in.ConsumeIntegralInRange(kFirstMillis, kLastMillis);
    std::int64_t ticks = -1;
    if (!hv::prefs::DecodeDateTicks(hv::prefs::EncodeLocalDate(millis), &ticks) ||
        ticks != kUnixEpochTicks + millis * kTicksPerMilli)
        std::abort();
    std::int64_t seconds = 0;
    if (!hv::prefs::DecodeLocalSeconds(hv::prefs::EncodeLocalSeconds(millis), &seconds) ||
        seconds != kSecondsToEpoch + (millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000)))
        std::abort();
    int offset = in.ConsumeIntegralInRange(-14 * 60, 14 * 60) * 60;
    char formatted[32];
    const std::int64_t whole = millis / 1000 * 1000;  // the text keeps whole seconds
    hv::FormatIsoDateTime(whole, offset, formatted);
    std::int64_t utc = 0;
    int offsetBack = 0;
    const std::int64_t local = whole + std::int64_t{offset} * 1000;
    if (local >= kFirstMillis && local <= kLastMillis &&
        (!hv::ParseIsoDateTime(formatted, &utc, &offsetBack) || utc != whole || offsetBack != offset))
        std::abort();
    return 0;
}
