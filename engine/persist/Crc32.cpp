#include "engine/persist/Crc32.h"

#include <array>
#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define HV_CRC32_FOLDING 1
#endif

namespace hv {
namespace {

// Table k gives the CRC of a byte followed by k zero bytes, so eight bytes go in one step.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    return t;
}
constexpr CrcTables kCrc = MakeCrcTables();

// `c` is the running register (not yet finished with all ones).
std::uint32_t TableUpdate(std::uint32_t c, const unsigned char* p, std::size_t n) {
    for (; n >= 8; n -= 8, p += 8) {
        const std::uint32_t lo = c ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                      std::uint32_t{p[3]} << 24);
        c = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^ kCrc[4][lo >> 24] ^
            kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
    }
    for (; n > 0; --n, ++p) c = kCrc[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

#ifdef HV_CRC32_FOLDING
// Below this the set-up and the final reduction cost more than the tables would.
constexpr std::size_t kFoldMinimum = 64;

// One lane carried forward past the bits `k` stands for, with the next 128 bits added.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x00), _mm_clmulepi64_si128(lane, k, 0x11)), next);
}

// Folds `n` bytes (at least 64, a whole number of 16-byte blocks) into the register `c`:
// four 128-bit lanes are carried forward by 512 bits a step, then folded into one lane,
// which takes the remaining blocks, and the 128 bits left are reduced to the 32-bit
// register (Barrett reduction). The constants are powers of x modulo the polynomial, in
// the reflected bit order the CRC uses.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldUpdate(std::uint32_t c, const unsigned char* p,
                                                                  std::size_t n) {
    const auto load = [](const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);  // x^(512+32), x^(512-32)
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);  // x^(128+32), x^(128-32)
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);               // x^64
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);  // mu, P
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; n -= 64, p += 64) {
        x1 = Fold(x1, k1k2, load(p));
        x2 = Fold(x2, k1k2, load(p + 16));
        x3 = Fold(x3, k1k2, load(p + 32));
        x4 = Fold(x4, k1k2, load(p + 48));
    }
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    for (; n >= 16; n -= 16, p += 16) x1 = Fold(x1, k3k4, load(p));

    // 128 bits to 64.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), _mm_srli_si128(x1, 4));
    // 64 bits to 32.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}
#endif

}  // namespace

namespace crc32_detail {

std::uint32_t ByTable(std::string_view bytes) {
    return TableUpdate(0xFFFFFFFFu, Bytes(bytes), bytes.size()) ^ 0xFFFFFFFFu;
}

bool HasFolding() {
#ifdef HV_CRC32_FOLDING
    // One question to the processor, asked at the first checksum. The compiler's own feature
    // test would ask dozens at every process start, and under virtualisation each one is a
    // trip to the host.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSE4_1) != 0;
#else
    return false;
#endif
}

std::uint32_t ByFolding(std::string_view bytes) {
#ifdef HV_CRC32_FOLDING
    const unsigned char* p = Bytes(bytes);
    const std::size_t n = bytes.size();
    if (n < kFoldMinimum) return ByTable(bytes);
    const std::size_t blocks = n & ~std::size_t{15};
    const std::uint32_t c = FoldUpdate(0xFFFFFFFFu, p, blocks);
    return TableUpdate(c, p + blocks, n - blocks) ^ 0xFFFFFFFFu;
#else
    return ByTable(bytes);
#endif
}

}  // namespace crc32_detail

std::uint32_t Crc32(std::string_view bytes) {
    static const bool folding = crc32_detail::HasFolding();
    return folding ? crc32_detail::ByFolding(bytes) : crc32_detail::ByTable(bytes);
}

}  // namespace hv
