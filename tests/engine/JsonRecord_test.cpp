#include "engine/json/JsonRecord.h"

#include <cfloat>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace hv {
namespace {

// The values have a gap and a negative number, so the tests can tell that the number itself is
// written, not the position in the list.
enum class Kind : int { Seed = 0, Sprout = 3, Tree = -2 };

struct Cell {
    int item = -1;
    bool locked = false;
    Kind kind = Kind::Seed;
    bool operator==(const Cell&) const = default;
};
// The order of names here is the order of members in the text.
HV_JSON_FIELDS(Cell, item, locked, kind)

// Fields deliberately out of alphabetical order: the text must follow this order.
struct Board {
    std::string zone = "meadow";
    float timer = 0;
    std::vector<Cell> cells;
    std::vector<int> queue;
    std::vector<std::vector<int>> grid;
    std::vector<float> weights;
    std::vector<bool> flags;
    double exact = 0;
    // One byte wide, to check that it is written as a number and not as a character, and that 256
    // is refused and not wrapped to 0.
    std::uint8_t level = 1;
    std::int64_t stamp = 0;
    bool operator==(const Board&) const = default;
};
HV_JSON_FIELDS(Board, zone, timer, cells, queue, grid, weights, flags, exact, level, stamp)

struct Timer {
    float seconds = 0;
};
HV_JSON_FIELDS(Timer, seconds)

std::uint32_t Bits(float f) {
    // Comparing bits tells -0.0 from 0.0, which compare equal as floats.
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(JsonRecordTest, WritesFieldsInOrderCompactly) {
    Board board;
    board.zone = "orchard";
    board.timer = 0.1f;
    board.cells = {{4, true, Kind::Sprout}, {-1, false, Kind::Tree}};
    board.queue = {1, 2};
    board.grid = {{1}, {}};
    board.weights = {1.1f, 30.0f};
    board.flags = {true, false};
    board.exact = 0.1;
    board.level = 7;
    // This needs more than 32 bits, so a narrower path in either direction would show up.
    board.stamp = -9000000000;
    EXPECT_EQ(ToJsonText(board),
              R"({"zone":"orchard","timer":0.1,"cells":[{"item":4,"locked":true,"kind":3},)"
              R"({"item":-1,"locked":false,"kind":-2}],"queue":[1,2],"grid":[[1],[]],"weights":[1.1,30.0],)"
              R"("flags":[true,false],"exact":0.1,"level":7,"stamp":-9000000000})");

    // The target starts with default values, so the fields set above can match only if they were
    // read from the text.
    Board back;
    ASSERT_TRUE(FromJsonText(ToJsonText(board), back));
    EXPECT_EQ(back, board);
    EXPECT_EQ(ToJsonText(std::vector<Cell>{{1, false, Kind::Seed}}), R"([{"item":1,"locked":false,"kind":0}])");
}

TEST(JsonRecordTest, WholeNumbersAreWrittenAsTheirDigits) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {9, "9"},
        {10, "10"},
        {-1, "-1"},
        {-9, "-9"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ToJsonText(Cell{value, false, Kind::Seed}),
                  std::string(R"({"item":)") + text + R"(,"locked":false,"kind":0})");
    }
}

TEST(JsonRecordTest, FloatsAreWrittenShortAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;  // null: only the round trip is checked
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {30.0f, "30.0"},
        {1e-7f, "1e-07"},
        {-0.0f, "-0.0"},
        // Reading this one by narrowing the double lands on the neighbouring float.
        {7.038531e-26f, nullptr},
        {FLT_MAX, nullptr},
        {FLT_MIN, nullptr},
        {std::numeric_limits<float>::denorm_min(), nullptr},
        {123456.789f, nullptr},
        // Whole numbers at the edge of those a float holds exactly.
        {16777215.0f, "16777215.0"},
        {-16777215.0f, "-16777215.0"},
        {16777216.0f, nullptr},
        {1e10f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string text = ToJsonText(Timer{c.value});
        if (c.text) {
            EXPECT_EQ(text, std::string(R"({"seconds":)") + c.text + "}");
        }
        Timer back{99.0f};
        ASSERT_TRUE(FromJsonText(text, back));
        EXPECT_EQ(Bits(back.seconds), Bits(c.value)) << text;
    }
    Timer t{5.0f};
    EXPECT_TRUE(FromJsonText(R"({"seconds":1e300})", t));  // beyond any float: ignored
    EXPECT_EQ(t.seconds, 5.0f);
    EXPECT_TRUE(FromJsonText(R"({"seconds":2})", t));  // an integer is a fine float
    EXPECT_EQ(t.seconds, 2.0f);
    EXPECT_TRUE(FromJsonText(R"({"seconds":16777217})", t));  // the float nearest it
    EXPECT_EQ(t.seconds, 16777216.0f);
}

TEST(JsonRecordTest, ReadingIsLenientMemberByMember) {
    // Each field differs from the default of a Cell, so a member left alone can be told from one
    // that was reset.
    const Cell start{7, true, Kind::Tree};
    struct Case {
        const char* text;
        Cell expected;
    };
    // The wrong types include close ones: 1 for a bool, 1.0 for an enum, "5" for an int. At the
    // int limits, 2147483647 is taken and 2147483648 leaves the old 7 in place, with no wrapping
    // or clamping.
    const Case cases[] = {
        {R"({})", start},
        {R"({"item":5})", {5, true, Kind::Tree}},
        {R"({"kind":3,"unknown":[1,{"a":2}],"item":2})", {2, true, Kind::Sprout}},
        {R"({"item":"5","locked":1,"kind":true})", start},
        {R"({"item":null,"locked":"true","kind":1.0})", start},
        {R"({"item":1.5})", start},
        {R"({"item":2147483647})", {2147483647, true, Kind::Tree}},
        {R"({"item":-2147483648})", {-2147483648, true, Kind::Tree}},
        {R"({"item":2147483648})", start},
        {R"({"item":-2147483649})", start},
        {R"({"item":18446744073709551616})", start},
        {R"({"locked":false,"kind":0})", {7, false, Kind::Seed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Cell cell = start;
        // The result is true even where no member was usable; it says that the document was an
        // object, not that anything was read.
        EXPECT_TRUE(FromJsonText(c.text, cell));
        EXPECT_EQ(cell, c.expected);
    }

    Board board;
    ASSERT_TRUE(FromJsonText(R"({"level":256,"stamp":9000000000,"zone":7})", board));
    EXPECT_EQ(board.level, 1);  // does not fit a uint8
    EXPECT_EQ(board.stamp, 9000000000);
    EXPECT_EQ(board.zone, "meadow");
}

TEST(JsonRecordTest, MalformedTextIsRefusedAndChangesNothing) {
    // Some of these are broken JSON; others, such as 42, null and [1,2], are valid but are not the
    // object a Cell needs.
    const char* texts[] = {"", "{", R"({"item":})", R"({"item":1,})", R"({"item":1} trailing)", "[1,2]", "42", "null",
                           "\"text\"", "\xff\xfe", R"({"item":1 "locked":true})", "{'item':1}",
                           // Beyond even a double: the parser refuses the whole text.
                           R"({"item":1e400})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Cell cell{7, true, Kind::Tree};
        EXPECT_FALSE(FromJsonText(text, cell));
        // Several texts begin with a good item of 1, so an untouched cell shows that nothing is
        // stored before the whole text has parsed.
        EXPECT_EQ(cell, (Cell{7, true, Kind::Tree}));
    }
    std::vector<Cell> cells{{1, false, Kind::Seed}};
    EXPECT_FALSE(FromJsonText(R"({"item":1})", cells));
    EXPECT_EQ(cells.size(), 1u);
}

TEST(JsonRecordTest, VectorsAreTakenWholeOrNotAtAll) {
    Board board;
    board.queue = {9};
    board.cells = {{9, true, Kind::Tree}};
    board.grid = {{9}};
    // Each vector has one bad element: a string among ints, a 5 among cells, a null in the second
    // inner list. That is enough to keep the whole old vector, though the call still succeeds.
    ASSERT_TRUE(FromJsonText(R"({"queue":[1,"x",3],"cells":[{"item":1},5],"grid":[[1,2],[3,null]]})", board));
    EXPECT_EQ(board.queue, std::vector<int>{9});
    EXPECT_EQ(board.cells, (std::vector<Cell>{{9, true, Kind::Tree}}));
    EXPECT_EQ(board.grid, std::vector<std::vector<int>>{{9}});

    // Elements are fresh records: what an element does not say comes from the defaults.
    ASSERT_TRUE(FromJsonText(R"({"cells":[{"item":1,"kind":3},{"bogus":2}],"grid":[[],[4,5]],"queue":[]})", board));
    // The old cell was locked, yet the first new one is not, because elements do not inherit from
    // what stood at their place. An empty list is a valid value and clears the queue.
    EXPECT_EQ(board.cells, (std::vector<Cell>{{1, false, Kind::Sprout}, {}}));
    EXPECT_EQ(board.grid, (std::vector<std::vector<int>>{{}, {4, 5}}));
    EXPECT_TRUE(board.queue.empty());
}

// A record that cannot be default-constructed reads itself through a factory.
struct Reward {
    Reward(std::string id, int amount) : id(std::move(id)), amount(amount) {}
    std::string id;
    int amount;
    bool operator==(const Reward&) const = default;

    // There are three outcomes: a missing id throws, an amount of zero or less gives nullopt, and
    // otherwise a reward is returned. The amount starts at 1 and is read leniently, so one that is
    // absent or of the wrong type stays 1.
    static std::optional<Reward> FromJson(const OrderedJson& json) {
        Reward reward(json.at("id").get<std::string>(), 1);  // throws when there is no id
        if (auto it = json.find("amount"); it != json.end()) FromJsonValue(*it, reward.amount);
        if (reward.amount <= 0) return std::nullopt;
        return reward;
    }
};
HV_JSON_FIELDS(Reward, id, amount)

struct Chest {
    std::vector<Reward> rewards;
    // The initial value is required, as a Reward has no default constructor.
    Reward bonus{"gem", 1};
};
HV_JSON_FIELDS(Chest, rewards, bonus)

TEST(JsonRecordTest, RecordsWithoutADefaultConstructorUseTheirFactory) {
    Chest chest;
    chest.rewards = {{"coin", 5}, {"star", 2}};
    const std::string text = ToJsonText(chest);
    EXPECT_EQ(text,
              R"({"rewards":[{"id":"coin","amount":5},{"id":"star","amount":2}],"bonus":{"id":"gem","amount":1}})");

    Chest back;
    ASSERT_TRUE(FromJsonText(
        R"({"rewards":[{"id":"coin","amount":5},{"id":"star","amount":"x"}],"bonus":{"id":"hat"}})", back));
    // The star's amount was the string "x", so the factory's 1 stands and the element is still
    // accepted.
    EXPECT_EQ(back.rewards, (std::vector<Reward>{{"coin", 5}, {"star", 1}}));
    EXPECT_EQ(back.bonus, (Reward{"hat", 1}));

    // A refused or throwing element leaves the member as it was.
    ASSERT_TRUE(FromJsonText(R"({"rewards":[{"amount":3}],"bonus":{"id":"cap","amount":0}})", back));
    EXPECT_EQ(back.rewards.size(), 2u);
    EXPECT_EQ(back.bonus, (Reward{"hat", 1}));

    Reward reward{"none", 1};
    EXPECT_TRUE(FromJsonText(R"({"id":"key","amount":4})", reward));
    EXPECT_EQ(reward, (Reward{"key", 4}));
    // At the root there is no enclosing record to carry on with, so here the same failure makes
    // the call return false.
    EXPECT_FALSE(FromJsonText(R"({"amount":4})", reward));
    EXPECT_EQ(reward, (Reward{"key", 4}));
}

// Saves are written straight to text, without the JSON tree; the bytes must stay those
// the tree writes, whatever the values.
TEST(JsonRecordTest, DirectTextIsTheTreesTextByteForByte) {
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -7.0f,
                            250.0f,
                            999999.0f,
                            -999999.0f,
                            1e6f,
                            16777217.0f,
                            0.5f,
                            -2.75f,
                            0.1f,
                            1e-5f,
                            1e-4f,
                            123456789.0f,
                            1e15f,
                            1e16f,
                            1e20f,
                            FLT_MAX,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const char* texts[] = {
        "", "plain words", "quote \" and \\ back", "tab\tnew\nline\x01", "caf\xc3\xa9", "bad \xff\xc3", "\x7f"};
    std::mt19937 rng(11);
    for (int round = 0; round < 400; ++round) {
        Board board;
        board.zone = texts[round % std::size(texts)];
        board.timer = round < static_cast<int>(std::size(floats)) ? floats[round] : 0.0f;
        if (round >= static_cast<int>(std::size(floats))) {
            const std::uint32_t bits = static_cast<std::uint32_t>(rng());
            std::memcpy(&board.timer, &bits, sizeof bits);
        }
        board.cells = {{static_cast<int>(rng()), round % 2 == 0, Kind::Tree}};
        if (round % 3 == 0) board.cells.clear();
        board.queue = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0};
        board.grid = {{}, {1, -1}};
        board.weights = {floats[round % std::size(floats)], -2.5f};
        board.flags = {round % 2 == 1};
        board.exact = round % 5 == 0 ? std::numeric_limits<double>::max() : 1.0 / (round + 1);
        board.level = static_cast<std::uint8_t>(rng());
        board.stamp = static_cast<std::int64_t>(rng()) * -123457;
        SCOPED_TRACE(round);
        EXPECT_EQ(ToJsonText(board), ToJsonValue(board).dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    }
    // Texts around and beyond the size in which pieces are gathered before they reach the
    // string, plain and escaped.
    for (const std::size_t length : {250u, 255u, 256u, 257u, 600u}) {
        for (const char fill : {'a', '"'}) {
            Board board;
            board.zone = std::string(length, fill);
            board.cells.assign(length / 40, Cell{1, true, Kind::Sprout});
            SCOPED_TRACE(testing::Message() << length << fill);
            EXPECT_EQ(ToJsonText(board),
                      ToJsonValue(board).dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
        }
    }
}

// What the parser alone makes of a text, as FromJsonText read every text before it scanned
// the ones in its own shape.
template <typename T>
bool ReadThroughParser(std::string_view text, T& out) {
    try {
        auto json = ParseJsonLimited<nlohmann::json>(text);
        return json && FromJsonValue(*json, out);
    } catch (...) {
        return false;
    }
}

// Whichever way a text is read, the record comes out as the parser makes it: texts as the
// game writes them (scanned), near misses the scan must leave to the parser, and random
// damage to a written text.
TEST(JsonRecordTest, ScannedTextReadsAsTheParserReadsIt) {
    Board written;
    written.zone = "orchard";
    written.timer = -0.0f;
    written.cells = {{4, true, Kind::Sprout}, {-1, false, Kind::Tree}};
    written.queue = {std::numeric_limits<int>::min(), 0};
    written.grid = {{1}, {}};
    written.weights = {std::numeric_limits<float>::denorm_min(), FLT_MAX, 1e20f};
    written.flags = {true, false};
    written.exact = 0.1;
    written.level = 255;
    written.stamp = std::numeric_limits<std::int64_t>::min();
    const std::string text = ToJsonText(written);
    std::vector<std::string> texts = {text, ToJsonText(Board{})};
    auto swapped = [&](std::string_view from, std::string_view to) {
        std::string t = text;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    for (const std::string& t : std::vector<std::string>{
             swapped("\"timer\":-0.0", "\"timer\":-0"),                 // an integer in a float field
             swapped("\"timer\":-0.0", "\"timer\":1e400"),              // out of range
             swapped("\"timer\":-0.0", "\"timer\":null"),               // a non-finite float as written
             swapped("\"level\":255", "\"level\":256"),                 // does not fit
             swapped("\"level\":255", "\"level\":2.0"),                 // a real number in an integer field
             swapped("\"level\":255", "\"level\":-1"),                  // negative into unsigned
             swapped("\"level\":255", "\"level\":07"),                  // not JSON
             swapped("\"zone\":\"orchard\"", "\"zone\":\"a\\u0041\""),  // an escape
             swapped("\"zone\":\"orchard\",", ""),                      // a member missing
             swapped("\"zone\"", "\"zone2\""),                          // an unknown member
             swapped("{\"zone\":\"orchard\",", "{\"timer\":3.5,\"zone\":\"orchard\","),  // a repeat
             swapped(":", " : "),                                                        // spaces
             swapped("\"flags\":[true,false]", "\"flags\":[1,0]"),
             swapped("\"cells\":[{", "\"cells\":[7,{"),  // a vector with a bad element
             text + " ",
             text + "x",
             text.substr(0, text.size() - 1),
             "[" + text + "]",
             "",
             std::string(40, '[') + std::string(40, ']')}) {
        texts.push_back(t);
    }
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round) {
        std::string mutated = text;
        std::size_t at = rng() % mutated.size();
        mutated[at] = "{}[]\",:0-e.9tfnE+ "[rng() % 18];
        texts.push_back(mutated);
    }
    Board start;
    start.zone = "kept";
    start.queue = {9};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        Board scanned = start, parsed = start;
        EXPECT_EQ(FromJsonText(t, scanned), ReadThroughParser(t, parsed));
        EXPECT_EQ(ToJsonText(scanned), ToJsonText(parsed));
        EXPECT_EQ(Bits(scanned.timer), Bits(parsed.timer));
    }
}

// Content keeps records as the plain JSON value type; reading from it gives what reading
// the ordered one gives, leniency included.
TEST(JsonRecordTest, RecordsReadFromEitherJsonType) {
    const char* text = R"({"zone":"glade","timer":0.25,"cells":[{"item":2,"locked":true,"kind":3},{"item":"x"}],)"
                       R"("queue":[1,"no"],"weights":[1.5],"flags":[true],"level":300,"stamp":-7,"extra":1})";
    Board fromOrdered, fromPlain;
    ASSERT_TRUE(FromJsonValue(OrderedJson::parse(text), fromOrdered));
    ASSERT_TRUE(FromJsonValue(nlohmann::json::parse(text), fromPlain));
    EXPECT_EQ(fromPlain, fromOrdered);
    EXPECT_EQ(fromPlain.zone, "glade");
    EXPECT_EQ(fromPlain.level, 1);  // does not fit: kept
    Board untouched;
    EXPECT_FALSE(FromJsonValue(nlohmann::json::parse("[1]"), untouched));
    EXPECT_EQ(untouched, Board{});
}

TEST(JsonRecordTest, NothingThrowsWhateverTheText) {
    Board board;
    // The last two bytes are not valid UTF-8; writing must cope with them and still keep the
    // readable part.
    board.zone = std::string("bad utf-8 \xff\xc3");
    board.cells = {{1, true, Kind::Sprout}};
    board.grid = {{1, 2}};
    std::string text;
    ASSERT_NO_THROW(text = ToJsonText(board));
    EXPECT_NE(text.find("bad utf-8"), std::string::npos);

    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(3);
    for (int round = 0; round < 5000; ++round) {
        std::string mutated = text;
        // Each round makes one to three edits. Erasing may empty the text, and the loop must then
        // stop, as the position is taken modulo the size.
        for (int edits = 1 + rng() % 3; edits > 0 && !mutated.empty(); --edits) {
            std::size_t at = rng() % mutated.size();
            if (rng() % 2)
                mutated[at] = "{}[]\",:0-e.9tfn\\"[rng() % 16];
            else
                mutated.erase(at, 1 + rng() % 4);
        }
        Board out;
        // The result is ignored on purpose, since some mutated texts are still valid; only the
        // absence of exceptions counts.
        ASSERT_NO_THROW(FromJsonText(mutated, out)) << mutated;
    }
    std::string deep(100000, '[');
    std::vector<int> ints;
    EXPECT_FALSE(FromJsonText(deep, ints));
    // Closing the brackets rules out unbalanced text as the reason for the refusal.
    deep += std::string(100000, ']');
    EXPECT_FALSE(FromJsonText(deep, ints));  // valid JSON, but not an array of ints
}

}  // namespace
}  // namespace hv
