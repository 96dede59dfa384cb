#include "engine/json/JsonLimits.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/json/JsonRecord.h"

namespace hv {
namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string Wide(int count) {
    std::string text = "[0";
    for (int i = 1; i < count; ++i) text += ",0";
    return text + "]";
}

TEST(JsonLimitsTest, AcceptsUpToTheLimitAndRefusesPastIt) {
    struct Case {
        std::string text;
        bool readable;
    };
    const Case cases[] = {
        {R"({"a":[1,{"b":2}]})", true},
        {"42", true},
        {Nested(kMaxJsonDepth), true},
        {Nested(kMaxJsonDepth + 1), false},
        // Objects count the same as arrays.
        {std::string(kMaxJsonDepth, '[') + R"({"k":1})" + std::string(kMaxJsonDepth, ']'), false},
        // Depth is what is bounded, not size.
        {Wide(100000), true},
        // A deep part after a shallow start still refuses the whole document.
        {"[1,{\"x\":" + Nested(200) + "}]", false},
        // Brackets inside strings are text, escaped quotes included.
        {R"({"s":")" + std::string(200, '[') + R"("})", true},
        {R"(["\")" + std::string(200, '{') + R"(\\"])", true},
        {"not json", false},
        {"[1,2", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseJsonLimited(c.text).has_value(), c.readable) << c.text.substr(0, 80);
        EXPECT_EQ(ParseJsonLimited<OrderedJson>(c.text).has_value(), c.readable) << c.text.substr(0, 80);
    }
}

TEST(JsonLimitsTest, DeepDocumentIsRefusedWithoutOverflowingTheStack) {
    // 200 KB of brackets: copying or writing out a value this deep would overflow the
    // stack, so the parse must refuse it before anything is built from it.
    std::string deep = Nested(100000);
    EXPECT_FALSE(ParseJsonLimited(deep).has_value());
    std::vector<std::vector<int>> record{{7}};
    EXPECT_FALSE(FromJsonText(deep, record));
    EXPECT_EQ(record, (std::vector<std::vector<int>>{{7}}));
}

TEST(JsonLimitsTest, KeepsTheParsedValues) {
    auto doc = ParseJsonLimited<OrderedJson>(R"({"z":1,"a":[true,"t"]})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->dump(), R"({"z":1,"a":[true,"t"]})");
    EXPECT_TRUE(ParseJsonLimited(Nested(3), 3).has_value());
    EXPECT_FALSE(ParseJsonLimited(Nested(4), 3).has_value());
}

}  // namespace
}  // namespace hv
