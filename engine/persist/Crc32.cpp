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

// A 64-bit product in the reflected order (bit k stands for x^(63-k)) reduced to 32 bits:
// its low half stands for a 32-bit value times x^32, which is that value run through four
// zero bytes, the last four table steps; the high half is reduced already.
constexpr std::uint32_t Reduce(std::uint64_t d) {
    const auto l = static_cast<std::uint32_t>(d);
    return static_cast<std::uint32_t>(d >> 32) ^ kCrc[3][l & 0xFF] ^ kCrc[2][(l >> 8) & 0xFF] ^
           kCrc[1][(l >> 16) & 0xFF] ^ kCrc[0][l >> 24];
}

// Carry-less product of two 32-bit values, a nibble of `b` a step; bit k of the result
// stands for x^(62-k), one place short of the 64-bit reflected order.
constexpr std::uint64_t CarrylessProduct(std::uint32_t a, std::uint32_t b) {
    std::uint64_t multiples[16] = {};
    for (int k = 1; k < 16; ++k) multiples[k] = (k & 1) ? multiples[k - 1] ^ a : multiples[k / 2] << 1;
    std::uint64_t r = 0;
    for (int shift = 28; shift >= 0; shift -= 4) r = (r << 4) ^ multiples[(b >> shift) & 0xF];
    return r;
}

constexpr std::uint32_t MultiplySoftware(std::uint32_t a, std::uint32_t b) {
    return Reduce(CarrylessProduct(a, b) << 1);
}

// x^(2^k) modulo the polynomial: x^(8n) is the product of those whose k are the set bits
// of 8n.
using PowerTable = std::array<std::uint32_t, 67>;
constexpr PowerTable MakePowers() {
    PowerTable t{};
    t[0] = 0x40000000u;  // x^1
    for (std::size_t k = 1; k < t.size(); ++k) t[k] = MultiplySoftware(t[k - 1], t[k - 1]);
    return t;
}
constexpr PowerTable kPowers = MakePowers();

#ifdef HV_CRC32_FOLDING
// Below this the set-up and the final reduction cost more than the tables would.
constexpr std::size_t kFoldMinimum = 64;

// One lane carried forward past the bits `k` stands for, with the next 128 bits added.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x00), _mm_clmulepi64_si128(lane, k, 0x11)), next);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t MultiplyFolding(std::uint32_t a, std::uint32_t b) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)), 0x00);
    return Reduce(static_cast<std::uint64_t>(_mm_cvtsi128_si64(product)) << 1);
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

std::uint32_t ByTable(std::string_view bytes, std::uint32_t before) {
    return TableUpdate(~before, Bytes(bytes), bytes.size()) ^ 0xFFFFFFFFu;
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

std::uint32_t ByFolding(std::string_view bytes, std::uint32_t before) {
#ifdef HV_CRC32_FOLDING
    const unsigned char* p = Bytes(bytes);
    const std::size_t n = bytes.size();
    if (n < kFoldMinimum) return ByTable(bytes, before);
    const std::size_t blocks = n & ~std::size_t{15};
    const std::uint32_t c = FoldUpdate(~before, p, blocks);
    return TableUpdate(c, p + blocks, n - blocks) ^ 0xFFFFFFFFu;
#else
    return ByTable(bytes, before);
#endif
}

std::uint32_t MultiplyByTable(std::uint32_t a, std::uint32_t b) { return MultiplySoftware(a, b); }

std::uint32_t MultiplyByFolding(std::uint32_t a, std::uint32_t b) {
#ifdef HV_CRC32_FOLDING
    return MultiplyFolding(a, b);
#else
    return MultiplySoftware(a, b);
#endif
}

}  // namespace crc32_detail

namespace {
const bool& Folding() {
    static const bool folding = crc32_detail::HasFolding();
    return folding;
}
}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t before) {
    return Folding() ? crc32_detail::ByFolding(bytes, before) : crc32_detail::ByTable(bytes, before);
}

std::uint32_t Crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::size_t lengthB) {
    // crc(a + b) = crc(a) x^(8 len b) + crc(b): the ones the checksum starts from cancel.
    const bool folding = Folding();
    const auto multiply = [folding](std::uint32_t a, std::uint32_t b) {
        return folding ? crc32_detail::MultiplyByFolding(a, b) : crc32_detail::MultiplyByTable(a, b);
    };
    std::uint32_t shifted = crcA;
    for (std::size_t k = 3, n = lengthB; n != 0; n >>= 1, ++k)
        if (n & 1) shifted = multiply(kPowers[k], shifted);
    return shifted ^ crcB;
}

}  // namespace hv
