/*
 * Converts bytes to padded Base64 text and back, in groups of 3 bytes and 4 digits packed into one
 * 24-bit number. Both Encode overloads share EncodeBytes. Decode is strict: whitespace, missing
 * padding and characters outside the alphabet make it fail.
 */
#include "engine/json/Base64.h"

#include <array>

namespace hv::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each character to its 6-bit value at compile time. Everything else, '=' included, stays -1,
// which Decode takes as an error.
constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kReverse = MakeReverse();

std::string EncodeBytes(const unsigned char* data, std::size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // The bytes of "Man" make 0x4D616E, which splits into 19, 22, 5 and 46, written "TWFu".
        std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = size - i;
    if (rest == 1) {
        // A single byte fills 8 of the 12 bits in its two digits and the rest are zero: "M"
        // becomes "TQ==".
        std::uint32_t n = std::uint32_t{data[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) { return EncodeBytes(bytes.data(), bytes.size()); }

std::string Encode(std::string_view bytes) {
    return EncodeBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Decode(std::string_view text, std::vector<std::uint8_t>* bytes) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t n = 0;
        // Padding places still shift in six zero bits, so n is always a full 24-bit group and the
        // byte shifts below hold for each length.
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t v = 0;
            if (k < digits) {
                v = kReverse[static_cast<unsigned char>(text[i + k])];
                if (v < 0) return false;  // also catches '=' anywhere but the end
            }
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (digits >= 3) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (digits == 4) out.push_back(static_cast<std::uint8_t>(n));
        // Bits below the last whole byte must be zero, so every byte string has exactly one
        // accepted text and a flipped bit there is noticed.
        if (digits == 2 && (n & 0xFFFF) != 0) return false;
        // "TWE=" decodes to "Ma", but "TWF=" leaves 0x40 in the low byte and is refused.
        if (digits == 3 && (n & 0xFF) != 0) return false;
    }
    // Written only on success, so a failed decode leaves the caller's vector as it was. Passing
    // null just validates the text.
    if (bytes) *bytes = std::move(out);
    return true;
}

}  // namespace hv::base64
