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

// A checksum carried on over the next bytes, and one made of two checksums and a length,
// equal the checksum of the joined bytes, wherever they are split (empty halves too).
TEST(Crc32Test, ChecksumsOfTwoRunsMakeTheChecksumOfBoth) {
    std::mt19937 random(7);
    std::string bytes(70000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    for (std::size_t total : {0u, 1u, 9u, 64u, 100u, 4097u, 70000u}) {
        const std::string_view whole(bytes.data(), total);
        const std::uint32_t expected = BitwiseCrc32(whole);
        for (std::size_t cut : {std::size_t{0}, total / 3, total / 2, total > 0 ? total - 1 : 0, total}) {
            const std::string_view a = whole.substr(0, cut), b = whole.substr(cut);
            EXPECT_EQ(Crc32(b, Crc32(a)), expected) << total << " cut at " << cut;
            EXPECT_EQ(crc32_detail::ByTable(b, crc32_detail::ByTable(a)), expected) << total << " cut at " << cut;
            EXPECT_EQ(Crc32Combine(Crc32(a), Crc32(b), b.size()), expected) << total << " cut at " << cut;
        }
    }
}

// Both ways of multiplying agree, on random values and on the edges (zero, one, x^31).
TEST(Crc32Test, BothWaysOfMultiplyingAgree) {
    if (!crc32_detail::HasFolding()) GTEST_SKIP() << "no carry-less multiplication here";
    std::mt19937 random(11);
    std::vector<std::uint32_t> values = {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x40000000u};
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<std::uint32_t>(random()));
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        ASSERT_EQ(crc32_detail::MultiplyByFolding(values[i], values[i + 1]),
                  crc32_detail::MultiplyByTable(values[i], values[i + 1]))
            << values[i] << " " << values[i + 1];
    // x^0 is the top bit: multiplying by it changes nothing.
    EXPECT_EQ(crc32_detail::MultiplyByTable(0x12345678u, 0x80000000u), 0x12345678u);
}

}  // namespace
}  // namespace hv
