#pragma once
// The wall clock, injected. Game code asks it for local time and UTC and never reads the
// system clock itself, so tests and the driver can close the app for ten minutes in one call.
#include <atomic>
#include <cstdint>

namespace hv {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual std::int64_t UtcMillis() const = 0;
    // Offset of local time from UTC, in seconds (east positive).
    virtual int OffsetSeconds() const = 0;
    // Called by the engine as game frames pass; a real clock ignores it.
    virtual void Advance(double seconds) {}
    std::int64_t LocalMillis() const { return UtcMillis() + std::int64_t{OffsetSeconds()} * 1000; }
};

// The machine's own clock and time zone. The zone's offset is worked out once per wall-clock
// second: a zone changes its offset only on a whole second, and the conversion is dear next
// to everything else a frame asks of the clock.
class SystemClock final : public WallClock {
public:
    std::int64_t UtcMillis() const override;
    int OffsetSeconds() const override;

private:
    // The second the offset was worked out for and the offset, packed into one word so that
    // a reader on another thread never pairs one second with another second's offset.
    mutable std::atomic<std::int64_t> kept_{kNoneKept};
    static constexpr std::int64_t kNoneKept = -1;
};

// A clock that moves only when told to: by game frames, by a shift, or by a jump.
class FakeClock final : public WallClock {
public:
    FakeClock(std::int64_t utcMillis = 1'800'000'000'000, int offsetSeconds = 0)
        : utcMillis_(utcMillis), offsetSeconds_(offsetSeconds) {}
    std::int64_t UtcMillis() const override { return utcMillis_ + static_cast<std::int64_t>(carry_ * 1000.0); }
    int OffsetSeconds() const override { return offsetSeconds_; }
    void Advance(double seconds) override;
    void Set(std::int64_t utcMillis, int offsetSeconds) {
        utcMillis_ = utcMillis;
        carry_ = 0;
        offsetSeconds_ = offsetSeconds;
    }
    void Shift(double seconds) { Advance(seconds); }
    void SetOffset(int offsetSeconds) { offsetSeconds_ = offsetSeconds; }

private:
    std::int64_t utcMillis_;
    double carry_ = 0;  // sub-millisecond remainder of frame steps, so 60 frames make exactly 1 s
    int offsetSeconds_;
};

// Parses "2027-03-01T09:00:00+01:00" (offset optional, "Z" allowed) into UTC millis and
// an offset. Returns false on anything else.
bool ParseIsoDateTime(const char* text, std::int64_t* utcMillis, int* offsetSeconds);
// Formats local time as "2027-03-01T09:00:00+01:00".
void FormatIsoDateTime(std::int64_t utcMillis, int offsetSeconds, char out[32]);

}  // namespace hv
