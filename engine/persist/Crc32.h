#pragma once
// The CRC-32 the save file carries on every line and over the whole file: the reflected
// polynomial 0xEDB88320, starting from and finished with all ones (the checksum of zip
// and PNG). Every save runs it over the whole store twice, so it takes the fastest way
// the processor offers; each way gives the same checksum of every byte string, and the
// table way is there on every processor.
#include <cstdint>
#include <string_view>

namespace hv {

std::uint32_t Crc32(std::string_view bytes);

namespace crc32_detail {
// Eight lookup tables, eight bytes a step.
std::uint32_t ByTable(std::string_view bytes);
// Whether this processor multiplies without carries (x86-64 with PCLMULQDQ and SSE4.1).
bool HasFolding();
// Sixty-four bytes a step by carry-less multiplication; only when HasFolding().
std::uint32_t ByFolding(std::string_view bytes);
}  // namespace crc32_detail

}  // namespace hv
