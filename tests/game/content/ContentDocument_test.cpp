// The content tree must read every document exactly as nlohmann::json does (same values,
// same number kinds, same member order, the last of duplicate keys), whether the quick
// parser or the general one took it, and refuse documents nested past the limit.
#include "game/content/ContentDocument.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hv::content_json {
namespace {

// The kinds as nlohmann names them, element by element, so a number read as float
// where nlohmann has an integer is caught (json's == would call 1 and 1.0 equal).
std::string Kinds(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Array: {
            std::string s = "[";
            for (std::size_t i = 0; i < v.size(); ++i) s += Kinds(v[i]) + ",";
            return s + "]";
        }
        case Value::Kind::Object: {
            std::string s = "{";
            // nlohmann::json holds object members sorted by key, so a document written as b, a, c
            // has to come out as a, b, c here too; another order would change the string.
            for (const Member& m : v) s += std::string(m.key) + ":" + Kinds(*m.value) + ",";
            return s + "}";
        }
        default:
            // Unsigned is asked first because nlohmann also calls an unsigned number an integer. 7
            // gives numberu, -7 gives numberi and 1.0 gives plain number.
            return v.ToJson().type_name() + std::string(v.is_number_unsigned()  ? "u"
                                                        : v.is_number_integer() ? "i"
                                                                                : "");
    }
}

// The same notation for nlohmann's own tree. Both overloads must build identical strings for
// identical documents, so a change to one belongs in the other.
std::string Kinds(const nlohmann::json& v) {
    if (v.is_array()) {
        std::string s = "[";
        for (const auto& e : v) s += Kinds(e) + ",";
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        for (const auto& [k, e] : v.items()) s += k + ":" + Kinds(e) + ",";
        return s + "}";
    }
    return v.type_name() + std::string(v.is_number_unsigned() ? "u" : v.is_number_integer() ? "i" : "");
}

TEST(ContentDocument, ReadsEveryDocumentAsTheGeneralParserDoes) {
    const std::vector<std::string> documents = {
        R"({"b": 1, "a": [true, false, null], "c": {"z": "text", "y": ""}})",
        R"({"k": 1, "k": 2, "j": 0, "k": 3})",  // duplicates: the last one is kept
        R"([0, -0, 7, -7, 1.0, -2.5, 1e2, 1E-2, 4.5e+3, 18446744073709551615, -9223372036854775808])",
        R"([18446744073709551616, -9223372036854775809, 123456789012345678901234567890])",  // beyond 64 bits
        R"({"tab\tand\nnew line": "quote \" slash \\ \/ \u00e9 \ud83d\ude00", "plain": "x"})",
        "{\"caf\xc3\xa9\": \"na\xc3\xafve\", \"\x7f\": 1}",  // UTF-8 and DEL in keys and text
        " \t\r\n[ 1 , { } , [ ] , \"\" ] \n",
        // decimals read as one division must round as the general parser rounds them
        R"([0.05, 345.0, -0.0, 0.1, 2.675, 123456789012345.6, 0.30000000000000004, 1.7976931348623157e308])",
        R"(["\u0000 and \u20AC", "\ud83d\ude00 then plain", "\b\f\r"])",
        "[\"\xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xf4\x8f\xbf\xbf\"]",  // three and four bytes, edges
        // keys alike in their first eight bytes or more, prefixes of each other, short
        // keys at the text's very end, escaped NULs and bytes past 0x7f: ordered as wholes
        R"({"ThrowerIndex": 1, "ThrowerCurrentLife": 2, "Thrower": 3, "ThrowerIndexB": 4, "Throw": 5,)"
        R"( "ThrowerIndex": 6, "ThrowerA": 7, "ThrowerIndex\u0000": 8, "ThrowerIndfx": 9})",
        "{\"a\\u0000b\": 1, \"a\": 2, \"a\\u0000\": 3, \"\xc3\xa9\": 4, \"z\": 5, \"\": 6, \"a\\u0000\": 7, \"y\":0}",
        "42",
        "\"alone\"",
        "null",
    };
    for (const std::string& text : documents) {
        ContentDocument doc;
        std::string error;
        ASSERT_TRUE(doc.Parse(text, &error)) << text << ": " << error;
        const nlohmann::json general = nlohmann::json::parse(text);
        EXPECT_EQ(doc.root().ToJson(), general) << text;
        EXPECT_EQ(Kinds(doc.root()), Kinds(general)) << text;
        // The ordered form holds the same values, its members in key order.
        EXPECT_EQ(doc.root().ToOrderedJson().dump(), general.dump()) << text;
    }
}

TEST(ContentDocument, RefusesWhatTheGeneralParserRefusesWithItsMessage) {
    const std::vector<std::string> documents = {
        "",
        "[1,]",
        "{\"a\":1,}",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "{\"a\" 1}",
        "{a: 1}",
        "[1] [2]",
        "tru",
        "[\"\x01\"]",
        "[\"bad \\x escape\"]",
        "[\"\xff\"]",
        "[\"\\ud800\"]",
        "[\"\\udc00\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\\u12\"]",
        "[\"\xc0\xaf\"]",          // overlong
        "[\"\xed\xa0\x80\"]",      // a surrogate written as UTF-8
        "[\"\xf4\x90\x80\x80\"]",  // past U+10FFFF
        "[\"\xe2\x82\"]",          // cut short
        std::string("[\"a\0b\"]", 7),
        "[\"open",
        "[-]",
        "[1.5e+]",
        "[NaN]",
        "[1e400]",
        "// note\n{}",
    };
    for (const std::string& text : documents) {
        ContentDocument doc;
        std::string error;
        EXPECT_FALSE(doc.Parse(text, &error)) << text;
        std::string expected;
        try {
            const nlohmann::json unused = nlohmann::json::parse(text);
            (void)unused;
        } catch (const nlohmann::json::exception& ex) {
            expected = std::string("not valid JSON: ") + ex.what();
        }
        EXPECT_EQ(error, expected) << text;
        EXPECT_TRUE(doc.root().is_null());
    }
}

TEST(ContentDocument, NestingUpToTheLimitIsReadAndDeeperIsRefused) {
    const int limit = ContentDocument::kMaxDepth;
    struct Case {
        std::string text;
        bool readable;
    };
    // Depth counts the arrays and objects open at once. With the limit of 64, the third text has
    // the outer array plus 64, which is 65 and too deep; the fourth has the outer array plus 63,
    // which is exactly 64, and the four brackets inside its string do not count.
    const std::vector<Case> cases = {
        {std::string(limit, '[') + std::string(limit, ']'), true},
        {std::string(limit + 1, '[') + std::string(limit + 1, ']'), false},
        {"[\"\\u00e9\"," + std::string(limit, '[') + std::string(limit, ']') + "]", false},      // general parser
        {"[\"[[[[\"," + std::string(limit - 1, '[') + std::string(limit - 1, ']') + "]", true},  // brackets in text
        {std::string(100000, '{'), false},                                                       // and never closed
    };
    for (const Case& c : cases) {
        ContentDocument doc;
        std::string error;
        EXPECT_EQ(doc.Parse(c.text, &error), c.readable) << c.text.substr(0, 80);
        if (!c.readable) {
            EXPECT_NE(error.find("nested deeper than 64 arrays and objects"), std::string::npos) << error;
        }
    }
}

TEST(ContentDocument, ValuesStayValidWhenTheDocumentMoves) {
    ContentDocument doc;
    // A text of three characters is the hard case: std::string usually keeps such short contents
    // inside the object, so moving it changes their address, and values that point at them would
    // dangle.
    ASSERT_TRUE(doc.Parse(R"({"short": "abc"})", nullptr));
    ContentDocument moved = std::move(doc);
    const Value* v = moved.root().Find("short");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->text(), "abc");
    EXPECT_EQ(moved.root().Find("missing"), nullptr);
}

TEST(ContentDocument, OneDocumentReusedFileAfterFileReadsEachAsItStands) {
    // A loader parses every file into the same document, whose blocks and text buffer
    // carry over: nothing of an earlier file may show through in a later one.
    std::string big = "[";
    for (int i = 0; i < 500; ++i) big += std::string(i ? "," : "") + R"({"a": [1, 2.5, "x"], "b": {"c": true}})";
    big += "]";
    const std::vector<std::string> texts = {
        big,
        R"({"k": [null, false], "t": "short"})",
        R"({"escaped": "é", "n": 7})",  // a later file that needs decoding
        "[1, 2",                        // refused: the document is empty
        R"({"last": {}})",
    };
    ContentDocument doc;
    for (const std::string& text : texts) {
        std::string buffer = doc.ReleaseText();
        EXPECT_TRUE(doc.root().is_null());
        buffer.assign(text);
        std::string error;
        const bool parsed = doc.Parse(std::move(buffer), &error);
        nlohmann::json general;
        try {
            general = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            EXPECT_FALSE(parsed) << text;
            EXPECT_TRUE(doc.root().is_null());
            continue;
        }
        ASSERT_TRUE(parsed) << text << ": " << error;
        EXPECT_EQ(doc.root().ToJson(), general) << text.substr(0, 80);
        EXPECT_EQ(Kinds(doc.root()), Kinds(general)) << text.substr(0, 80);
    }
}

TEST(ContentDocument, FindsEveryMemberAndNoOtherInSmallAndLargeObjects) {
    // Keys alike in their first eight bytes, shorter than eight, and empty; small objects
    // are walked, large ones halved.
    for (const std::size_t count : {3u, 32u, 33u, 60u}) {
        nlohmann::json general = nlohmann::json::object();
        std::vector<std::string> keys = {"", "a", "ThrowerIndex", "ThrowerIndexB"};
        for (std::size_t i = keys.size(); i < count; ++i) keys.push_back("ThrowerLevel" + std::to_string(i * 7 % 61));
        keys.resize(count);
        for (std::size_t i = 0; i < keys.size(); ++i) general[keys[i]] = i;
        ContentDocument doc;
        std::string error;
        ASSERT_TRUE(doc.Parse(general.dump(), &error)) << error;
        for (const std::string& key : keys) {
            const Value* v = doc.root().Find(key);
            ASSERT_NE(v, nullptr) << count << " " << key;
            EXPECT_EQ(v->unsigned_value(), general[key].get<std::uint64_t>()) << count << " " << key;
        }
        for (const char* absent : {"ThrowerInde", "ThrowerIndexC", "ThrowerLevel", "ThrowerLevel1x", "b", "aa"}) {
            EXPECT_EQ(doc.root().Find(absent), nullptr) << count << " " << absent;
        }
    }
}

TEST(ContentDocument, ScansStopOnTheRightByteWhereverItFallsInAWord) {
    // Strings and runs of spaces are passed sixteen or eight bytes at a time: put each kind
    // of stop at every place of a block (and past it) and compare with the general parser.
    const std::vector<std::string> stops = {"\"", "\\n\"", "\xc3\xa9\"", "\x01\"", "\x7f\"", "\t\""};
    for (std::size_t lead = 0; lead < 40; ++lead) {
        for (const std::string& stop : stops) {
            const std::string text = std::string(lead, ' ') + "[\"" + std::string(lead, 'a') + stop + "," +
                                     std::string(lead, ' ') + "\n" + std::string(39 - lead, ' ') + "1]";
            ContentDocument doc;
            std::string error;
            const bool parsed = doc.Parse(text, &error);
            try {
                const nlohmann::json general = nlohmann::json::parse(text);
                ASSERT_TRUE(parsed) << text << ": " << error;
                EXPECT_EQ(doc.root().ToJson(), general) << text;
            } catch (const nlohmann::json::exception& ex) {
                EXPECT_FALSE(parsed) << text;
                EXPECT_EQ(error, std::string("not valid JSON: ") + ex.what()) << text;
            }
        }
    }
}

}  // namespace
}  // namespace hv::content_json
