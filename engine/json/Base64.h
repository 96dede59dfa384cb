#pragma once
// Base64 as the save format uses it: the standard alphabet, '=' padding, no line breaks.
// Decoding is strict (the exact text Encode would produce, nothing else), because its
// input is a save value that may be damaged and must then read as missing, not as
// slightly different bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv::base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
std::string Encode(std::string_view bytes);

// Returns false for a character outside the alphabet, a length that is not a multiple of
// four, misplaced padding or padding bits that are not zero; `bytes` is then left as it
// was. `bytes` may be null to only check the text.
bool Decode(std::string_view text, std::vector<std::uint8_t>* bytes);

}  // namespace hv::base64
