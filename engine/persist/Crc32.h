#pragma once
// The CRC-32 the save file carries on every line and over the whole file: the reflected
// polynomial 0xEDB88320, starting from and finished with all ones (the checksum of zip
// and PNG). Every save runs it over the whole store, so it takes the fastest way the
// processor offers; each way gives the same checksum of every byte string, and the table
// way is there on every processor. The whole file's checksum is made of its lines'
// checksums (Crc32Combine), so no byte is read twice.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hv {

// The checksum of `bytes`, or, given the checksum of the bytes before them, of the two runs
// one after the other: Crc32(b, Crc32(a)) == Crc32(a + b).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t before = 0);
// The checksum of a + b from the checksums of a and b and the length of b, without the
// bytes: a file's checksum made of its lines' checksums.
std::uint32_t Crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::size_t lengthB);

namespace crc32_detail {
// Eight lookup tables, eight bytes a step.
std::uint32_t ByTable(std::string_view bytes, std::uint32_t before = 0);
// Whether this processor multiplies without carries (x86-64 with PCLMULQDQ and SSE4.1).
bool HasFolding();
// Sixty-four bytes a step by carry-less multiplication; only when HasFolding().
std::uint32_t ByFolding(std::string_view bytes, std::uint32_t before = 0);
// a(x) b(x) modulo the polynomial, in the checksum's reflected bit order (x^0 is the top
// bit): multiplied in software, or by the processor (only when HasFolding()).
std::uint32_t MultiplyByTable(std::uint32_t a, std::uint32_t b);
std::uint32_t MultiplyByFolding(std::uint32_t a, std::uint32_t b);
}  // namespace crc32_detail

}  // namespace hv
