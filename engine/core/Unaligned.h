#pragma once
// Words read from any address of a text, in the machine's byte order: the string
// comparisons and hashes that go eight bytes a step read through these.
#include <cstdint>
#include <cstring>

namespace hv {

inline std::uint64_t LoadUnaligned64(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline std::uint32_t LoadUnaligned32(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

}  // namespace hv
