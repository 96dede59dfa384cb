#include "engine/persist/Crc32.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hv {
namespace {

// One bit at a time, straight from the polynomial: slow, and plainly right.
std::uint32_t BitwiseCrc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

TEST(Crc32Test, KnownChecksums) {
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& [text, crc] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(Crc32(text), crc);
        EXPECT_EQ(crc32_detail::ByTable(text), crc);
        if (crc32_detail::HasFolding()) {
            EXPECT_EQ(crc32_detail::ByFolding(text), crc);
        }
    }
}

// Every way agrees with the bit-by-bit checksum on random bytes of every length around
// the block sizes (8 for the tables; 16 and 64 for folding) and well beyond, starting at
// every place of a 16-byte block, so unaligned loads and every tail length are taken.
TEST(Crc32Test, EveryWayAgreesOnRandomBytesOfAnyLengthAndAlignment) {
    std::mt19937 random(20270102);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
    for (std::size_t n : {511u, 512u, 513u, 1023u, 4096u, 4111u, 48008u, 65537u}) lengths.push_back(n);
    std::string buffer(65537 + 16, '\0');
    for (char& c : buffer) c = static_cast<char>(random());
    const bool folding = crc32_detail::HasFolding();
    for (std::size_t n : lengths)
        for (std::size_t offset = 0; offset < 16; ++offset) {
            const std::string_view bytes(buffer.data() + offset, n);
            const std::uint32_t expected = BitwiseCrc32(bytes);
            ASSERT_EQ(Crc32(bytes), expected) << n << " bytes at " << offset;
            ASSERT_EQ(crc32_detail::ByTable(bytes), expected) << n << " bytes at " << offset;
            if (folding) {
                ASSERT_EQ(crc32_detail::ByFolding(bytes), expected) << n << " bytes at " << offset;
            }
        }
}

// Runs of one byte value (all zeros, all ones) are where a wrong constant or a lost carry
// of the folding shows most plainly.
TEST(Crc32Test, EveryWayAgreesOnUniformRuns) {
    for (char fill : {'\0', '\xff', '\x80'})
        for (std::size_t n : {63u, 64u, 65u, 127u, 128u, 129u, 200u, 1000u}) {
            const std::string bytes(n, fill);
            const std::uint32_t expected = BitwiseCrc32(bytes);
            EXPECT_EQ(crc32_detail::ByTable(bytes), expected) << n;
            if (crc32_detail::HasFolding()) {
                EXPECT_EQ(crc32_detail::ByFolding(bytes), expected) << n;
            }
        }
}

}  // namespace
}  // namespace hv
