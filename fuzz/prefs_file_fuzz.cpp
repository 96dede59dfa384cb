// The save file as the disk hands it back: any bytes at all, damaged, truncated or not
// ours. Parsing must never fail hard, and whatever survives a parse must be written and
// read back unchanged, because the next flush writes exactly that.
//
// The same bytes are also read as a list of entries (kind, key, value) and written, so
// that keys and texts with every byte value and floats with every bit pattern go
// through the writer; the checksums keep mutated files from reaching those paths often.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/persist/PrefStore.h"

namespace {

using Values = std::map<std::string, hv::PrefStore::Value>;

// A NaN reads back as a NaN of the same sign; its payload bits are not kept, and no game
// value depends on them. Everything else must come back bit for bit (so -0 stays -0).
bool SameValue(const hv::PrefStore::Value& a, const hv::PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        if (std::isnan(*fa) || std::isnan(fb))
            return std::isnan(*fa) && std::isnan(fb) && std::signbit(*fa) == std::signbit(fb);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

bool SameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameValue(ia->second, ib->second)) return false;
    return true;
}

void RequireRoundTrip(const Values& values) {
    std::string written = hv::PrefStore::Serialize(values);
    hv::PrefStore::Parsed back = hv::PrefStore::Parse(written);
    if (!back.intact || back.damagedEntries != 0 || !SameValues(back.values, values)) std::abort();
    if (hv::PrefStore::Serialize(back.values) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    hv::PrefStore::Parsed parsed = hv::PrefStore::Parse(bytes);
    if (parsed.intact && parsed.damagedEntries != 0) std::abort();
    RequireRoundTrip(parsed.values);

    FuzzedDataProvider in(data, size);
    Values entries;
    while (in.remaining_bytes() > 0) {
        std::string key = in.ConsumeRandomLengthString(64);
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                entries[key] = in.ConsumeIntegral<int>();
                break;
            case 1: {
                std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                entries[key] = f;
                break;
            }
            default:
                entries[key] = in.ConsumeRandomLengthString(256);
                break;
        }
    }
    RequireRoundTrip(entries);
    return 0;
}
