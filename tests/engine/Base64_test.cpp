/*
 * Checks that Base64 encoding and decoding undo each other exactly, and that the decoder takes a
 * single spelling per byte string. Fixed vectors and a sweep over lengths go from bytes to text
 * and back, while a list of bad texts and a seeded random run start from the text. A refused text
 * must return false and leave the caller's vector alone.
 */
#include "engine/json/Base64.h"

#include <random>

#include <gtest/gtest.h>

namespace hv {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Vector {
    const char* plain;
    const char* encoded;
};

TEST(Base64Test, RfcVectorsBothWays) {
    const Vector vectors[] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(base64::Encode(std::string_view(v.plain)), v.encoded);
        EXPECT_EQ(base64::Encode(Bytes(v.plain)), v.encoded);
        // A junk byte sits in the vector first, so the comparison shows that decoding replaces the
        // contents instead of appending, even for the empty text.
        std::vector<std::uint8_t> decoded = {0xAA};
        ASSERT_TRUE(base64::Decode(v.encoded, &decoded));
        EXPECT_EQ(decoded, Bytes(v.plain));
    }
}

TEST(Base64Test, EveryByteValueAndLengthRoundTrips) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    // Lengths rise by one up to 16 and by wider steps after it (16, 18, 20), which covers all
    // three remainders modulo 3, and so each amount of padding, in few rounds.
    for (std::size_t length = 0; length <= all.size(); length += 1 + length / 16) {
        std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        std::string text = base64::Encode(bytes);
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);  // never wrapped
        std::vector<std::uint8_t> decoded;
        ASSERT_TRUE(base64::Decode(text, &decoded)) << text;
        EXPECT_EQ(decoded, bytes);
    }
    // These 24 bits split into the six-bit values 62, 63, 62, 63, the two symbols the URL-safe
    // alphabet replaces.
    EXPECT_EQ(base64::Encode(std::vector<std::uint8_t>{0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(Base64Test, RejectsAnythingEncodeWouldNotWrite) {
    const char* invalid[] = {
        "Z",        "Zg",    "Zg=",         "Zm9",   // length not a multiple of four
        "Zg==Zg==", "Z===",  "====",        "=Zg=",  // padding in the wrong place or too much
        "Zm9v\n",   "Zm 9v", "Zm9v====",    "Zh==",  // line breaks, spaces, extra pads, non-zero pad bits
        "Zm9=",     "Zm-_",  "Zm9\xc3\xa9",          // non-zero pad bits, URL-safe alphabet, non-ASCII
    };
    for (const char* text : invalid) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        std::vector<std::uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(base64::Decode(text, &out));
        EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3}));  // left as it was
    }
    // The explicit length keeps the zero byte in the view; without it the text would end after two
    // characters and fail for its length alone.
    EXPECT_FALSE(base64::Decode(std::string_view("Zm\0v", 4), nullptr));
    EXPECT_TRUE(base64::Decode("Zm9v", nullptr));
}

TEST(Base64Test, RandomTextNeverCrashesAndWhatDecodesEncodesBack) {
    std::mt19937 rng(5);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text(rng() % 13, ' ');
        for (char& c : text) c = round % 4 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        std::vector<std::uint8_t> bytes;
        if (base64::Decode(text, &bytes)) {
            ++accepted;
            ASSERT_EQ(base64::Encode(bytes), text);  // one accepted text per byte string
        }
    }
    // Without this the loop could pass with no text ever decoded.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace hv
