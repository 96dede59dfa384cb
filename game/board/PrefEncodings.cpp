/*
 * Turns booleans, integer arrays and dates into the integers and texts a preference store can
 * hold, and back. Each encoder has to mirror its decoder exactly. The array reader answers bad
 * data with a log line and an empty list, while the date decoders return false and leave the
 * fallback to the caller.
 */
#include "game/board/PrefEncodings.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/json/Base64.h"
#include "engine/persist/PrefStore.h"

namespace hv::prefs {

namespace {
constexpr std::uint8_t kIntArrayType = 1;
// Names of the array-type codes, in code order; the error line names the type expected.
const char* const kArrayTypeNames[] = {"Float", "Int32", "Bool", "String", "Vector2", "Vector3", "Quaternion", "Color"};
constexpr std::uint64_t kLocalMark = 0x8000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
}  // namespace

void SetBool(PrefStore& store, const std::string& key, bool value) { store.SetInt(key, value ? 1 : 0); }

bool GetBool(const PrefStore& store, const std::string& key, bool missing) {
    // Stored numbers other than 1 read as false, so a 2 does too.
    return store.GetInt(key, missing ? 1 : 0) == 1;
}

std::string EncodeIntArray(const std::vector<int>& values) {
    std::string bytes;
    bytes.reserve(1 + 4 * values.size());
    bytes.push_back(static_cast<char>(kIntArrayType));
    for (int v : values) {
        // Working on the unsigned value keeps the bit pattern of negatives: -2 becomes FE FF FF
        // FF.
        auto u = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
    }
    return base64::Encode(bytes);
}

std::vector<int> GetIntArray(const PrefStore& store, const std::string& key) {
    if (!store.HasKey(key)) return {};
    std::vector<std::uint8_t> bytes;
    // A valid length is 1 + 4n, so 9 bytes hold two elements. The empty test guards the unsigned
    // size() - 1 against wrapping.
    if (!base64::Decode(store.GetString(key), &bytes) || bytes.empty() || (bytes.size() - 1) % 4 != 0) {
        Log::Write("Corrupt preference file for " + key);
        return {};
    }
    if (bytes[0] != kIntArrayType) {
        Log::Write(key + " is not a " + std::string(kArrayTypeNames[kIntArrayType]) + " array");
        return {};
    }
    std::vector<int> out((bytes.size() - 1) / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(bytes[1 + 4 * i + b]) << (8 * b);
        out[i] = static_cast<int>(u);
    }
    return out;
}

void SetIntArray(PrefStore& store, const std::string& key, const std::vector<int>& values) {
    store.SetString(key, EncodeIntArray(values));
}

std::string EncodeLocalDate(std::int64_t utcMillis) {
    std::int64_t ticks = kUnixEpochTicks + utcMillis * 10'000;
    // With the top bit set the signed value is negative, so the stored text starts with a minus.
    auto value = static_cast<std::int64_t>(kLocalMark | (static_cast<std::uint64_t>(ticks) & kTicksMask));
    return std::to_string(value);
}

bool DecodeDateTicks(const std::string& text, std::int64_t* utcTicks) {
    std::int64_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12x" is refused, and the output is left untouched.
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    auto u = static_cast<std::uint64_t>(value);
    *utcTicks = static_cast<std::int64_t>(u & kTicksMask);
    return true;
}

std::string EncodeLocalSeconds(std::int64_t localMillis) {
    // Division truncates toward zero, so times before 1970 need the extra step down: -1500 ms
    // gives -1 - 1 = -2 seconds.
    std::int64_t seconds = kUnixEpochTicks / kTicksPerSecond + localMillis / 1000 - (localMillis % 1000 < 0 ? 1 : 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016lld", static_cast<long long>(seconds));
    return buf;
}

bool DecodeLocalSeconds(const std::string& text, std::int64_t* seconds) {
    // The output may be written even on failure: "12x" stores 12 and returns false.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), *seconds);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace hv::prefs
