// Integer arrays as saves keep them: Base64 text of a type byte and little-endian
// elements, read back from a store value that may be damaged. Decoding is strict, so a
// text either reads as exactly the bytes that encode back to it or is refused whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Base64.h"
#include "engine/persist/PrefStore.h"
#include "game/board/PrefEncodings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    // The bytes as Base64 text.
    const std::vector<std::uint8_t> untouched = {0xDE, 0xAD};
    std::vector<std::uint8_t> bytes = untouched;
    bool decoded = hv::base64::Decode(text, &bytes);
    if (decoded != hv::base64::Decode(text, nullptr)) std::abort();
    if (decoded ? hv::base64::Encode(bytes) != text : bytes != untouched) std::abort();

    // The bytes as what is encoded.
    std::vector<std::uint8_t> raw(data, data + size);
    std::string encoded = hv::base64::Encode(raw);
    std::vector<std::uint8_t> back;
    if (!hv::base64::Decode(encoded, &back) || back != raw) std::abort();

    // The text as a saved array. Whatever reads as a non-empty array must be the one
    // encoding of it; anything else reads as empty and is logged, never thrown.
    hv::PrefStore store;
    store.SetString("ItemIndexes", text);
    std::vector<int> values = hv::prefs::GetIntArray(store, "ItemIndexes");
    if (!values.empty() && hv::prefs::EncodeIntArray(values) != text) std::abort();
    if (decoded && bytes.size() >= 5 && bytes[0] == 1 && (bytes.size() - 1) % 4 == 0 &&
        values.size() != (bytes.size() - 1) / 4)
        std::abort();

    // And the bytes read as integers, written and read again.
    std::vector<int> ints(size / 4);
    for (std::size_t i = 0; i < ints.size(); ++i)
        ints[i] = static_cast<int>(std::uint32_t{data[4 * i]} | std::uint32_t{data[4 * i + 1]} << 8 |
                                   std::uint32_t{data[4 * i + 2]} << 16 | std::uint32_t{data[4 * i + 3]} << 24);
    hv::prefs::SetIntArray(store, "ItemIndexes", ints);
    if (hv::prefs::GetIntArray(store, "ItemIndexes") != ints) std::abort();

    hv::Log::Clear();  // the log keeps every line; a long run must not keep them all
    return 0;
}
