#pragma once
// The encodings built on the store's three kinds: booleans as 1/0, integer arrays as
// Base64 of a type byte and little-endian elements, and the two date texts. Stores
// written by earlier versions of the game must keep reading, so these forms never change.
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

class PrefStore;

namespace prefs {

void SetBool(PrefStore& store, const std::string& key, bool value);
// True when the stored integer is 1; a missing key gives `missing`.
bool GetBool(const PrefStore& store, const std::string& key, bool missing = false);

// Byte 0 is the array-type code (1: integers), then 4 bytes per element, little-endian.
std::string EncodeIntArray(const std::vector<int>& values);
// Missing key: empty. A text of the wrong length or type is logged and read as empty.
std::vector<int> GetIntArray(const PrefStore& store, const std::string& key);
void SetIntArray(PrefStore& store, const std::string& key, const std::vector<int>& values);

// Date-time values as the thrower recharge keeps them: the decimal text of a signed 64-bit
// value whose low 62 bits are UTC ticks (100 ns) since 0001-01-01 and whose top bit marks
// it as local time, so it reads back right after a time-zone change.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks
std::string EncodeLocalDate(std::int64_t utcMillis);
// Parses a stored date back to UTC ticks. A value without the local mark is taken as
// ticks as they stand (so the missing-key text "1" is tick 1 of year 1); unparsable
// text gives false.
bool DecodeDateTicks(const std::string& text, std::int64_t* utcTicks);

// Whole seconds of the local clock since 0001-01-01, written with at least 16 digits.
std::string EncodeLocalSeconds(std::int64_t localMillis);
bool DecodeLocalSeconds(const std::string& text, std::int64_t* seconds);

}  // namespace prefs
}  // namespace hv
