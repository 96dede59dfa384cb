#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace hv {

std::int64_t SystemClock::UtcMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
// Offsets lie within a day either side of UTC; kept as offset + kOffsetBias in the low bits.
constexpr int kOffsetBits = 20;
constexpr std::int64_t kOffsetBias = std::int64_t{1} << (kOffsetBits - 1);
}  // namespace

int SystemClock::OffsetSeconds() const {
    const std::time_t now = std::time(nullptr);
    const std::int64_t kept = kept_.load(std::memory_order_relaxed);
    if (kept != kNoneKept && now >= 0 && (kept >> kOffsetBits) == static_cast<std::int64_t>(now))
        return static_cast<int>((kept & ((std::int64_t{1} << kOffsetBits) - 1)) - kOffsetBias);
    std::tm local{};
    localtime_r(&now, &local);
    const int offset = static_cast<int>(local.tm_gmtoff);
    if (now >= 0 && offset > -kOffsetBias && offset < kOffsetBias)
        kept_.store((static_cast<std::int64_t>(now) << kOffsetBits) | (offset + kOffsetBias),
                    std::memory_order_relaxed);
    return offset;
}

void FakeClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    carry_ += seconds;
    // Only whole milliseconds move on; the rest waits in carry_. Three 1/60 s frames add 16, 17
    // and 17, making 50. The small epsilon keeps a sum that rounding left just under a whole
    // millisecond from losing it.
    double whole = std::floor(carry_ * 1000.0 + 1e-6);
    utcMillis_ += static_cast<std::int64_t>(whole);
    carry_ -= whole / 1000.0;
}

namespace {
// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end and month lengths follow one
    // formula. 1970-01-01 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int* y, unsigned* m, unsigned* d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, gives 145999
    // / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int>(yy + (*m <= 2));
}
}  // namespace

// Both outputs are written only on success; text without an offset is read as UTC.
bool ParseIsoDateTime(const char* text, std::int64_t* utcMillis, int* offsetSeconds) {
    if (!text) return false;
    // Fixed layout only: YYYY-MM-DDTHH:MM:SS, then Z, +HH:MM, -HH:MM or nothing.
    auto digits = [&](int from, int count, int* out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            v = v * 10 + (text[i] - '0');
        }
        *out = v;
        return true;
    };
    std::size_t len = std::strlen(text);
    // Must come before the fixed-position reads below, which would otherwise run past the end of
    // short text.
    if (len < 19) return false;
    int y, mo, d, h, mi, s;
    if (!digits(0, 4, &y) || text[4] != '-' || !digits(5, 2, &mo) || text[7] != '-' || !digits(8, 2, &d) ||
        text[10] != 'T' || !digits(11, 2, &h) || text[13] != ':' || !digits(14, 2, &mi) || text[16] != ':' ||
        !digits(17, 2, &s))
        return false;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    // A day the month does not have ("2023-02-29") would otherwise roll into the next month.
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDaysInMonth[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
    int off = 0;
    const char* rest = text + 19;
    if (*rest == 'Z') {
        if (rest[1] != '\0') return false;
    } else if (*rest == '+' || *rest == '-') {
        int oh, om;
        if (len != 25 || !digits(20, 2, &oh) || text[22] != ':' || !digits(23, 2, &om) || oh > 14 || om > 59)
            return false;
        off = (oh * 3600 + om * 60) * (*rest == '-' ? -1 : 1);
    } else if (*rest != '\0') {
        return false;
    }
    std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    std::int64_t local = days * 86400 + h * 3600 + mi * 60 + s;
    *utcMillis = (local - off) * 1000;
    *offsetSeconds = off;
    return true;
}

void FormatIsoDateTime(std::int64_t utcMillis, int offsetSeconds, char out[32]) {
    std::int64_t local = utcMillis / 1000 + offsetSeconds;
    std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    std::int64_t secs = local - days * 86400;
    int y;
    unsigned m, d;
    CivilFromDays(days, &y, &m, &d);
    const int off = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    const char sign = offsetSeconds < 0 ? '-' : '+';
    const int hour = static_cast<int>(secs / 3600), minute = static_cast<int>(secs / 60 % 60);
    const int second = static_cast<int>(secs % 60);
    if (y < 0 || y > 9999 || off >= 100 * 3600) {
        // Widths beyond the usual: the general formatter, which pads and signs them, into
        // room for the widest it can write and then cut to the 31 characters `out` holds.
        char wide[80];
        std::snprintf(wide, sizeof wide, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", y, m, d, hour, minute, second,
                      sign, off / 3600, off / 60 % 60);
        const std::size_t n = std::min<std::size_t>(std::strlen(wide), 31);
        std::memcpy(out, wide, n);
        out[n] = '\0';
        return;
    }
    // Every field its fixed width, written digit by digit: a line of the event log carries
    // one, and the general formatter cost more than the rest of the line.
    const auto two = [](char* at, int v) {
        at[0] = static_cast<char>('0' + v / 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    two(out, y / 100);
    two(out + 2, y % 100);
    out[4] = '-';
    two(out + 5, static_cast<int>(m));
    out[7] = '-';
    two(out + 8, static_cast<int>(d));
    out[10] = 'T';
    two(out + 11, hour);
    out[13] = ':';
    two(out + 14, minute);
    out[16] = ':';
    two(out + 17, second);
    out[19] = sign;
    two(out + 20, off / 3600);
    out[22] = ':';
    two(out + 23, off / 60 % 60);
    out[25] = '\0';
}

}  // namespace hv
