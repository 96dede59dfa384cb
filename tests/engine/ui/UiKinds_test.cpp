// Finding a kind's field by name: through the look-up table for fields declared through
// the kind, by a walk for fields put in its list by hand.
#include "engine/ui/UiKinds.h"

#include <string>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class Gauge : public ComponentOf<Gauge> {
public:
    int a = 0, b = 0, c = 0, d = 0;
};

TEST(UiKinds, EveryDeclaredFieldIsFoundByItsNameAndNoOther) {
    UiKinds kinds;
    kinds.AddEngineKinds();
    // Names of one length with the same first and last letters share a bucket.
    kinds.Add<Gauge>("Gauge").Int("a1z", &Gauge::a).Int("a2z", &Gauge::b).Int("a3z", &Gauge::c).Int("a2z", &Gauge::d);
    for (const UiKind& kind : kinds.all()) {
        for (const UiField& field : kind.fields) {
            SCOPED_TRACE(kind.name + "." + field.name);
            const UiField* found = kind.Field(field.name);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, field.name);
            // A longer name is some other field, or none.
            const UiField* longer = kind.Field(field.name + "x");
            if (longer) {
                EXPECT_EQ(longer->name, field.name + "x");
            }
        }
        EXPECT_EQ(kind.Field(""), nullptr);
        EXPECT_EQ(kind.Field("a4z"), nullptr);
    }
    const UiKind* gauge = kinds.Find("Gauge");
    ASSERT_NE(gauge, nullptr);
    // Of two fields of one name, the first declared is the one found.
    EXPECT_EQ(gauge->Field("a2z"), &gauge->fields[1]);
    EXPECT_EQ(gauge->Field("a3z"), &gauge->fields[2]);
}

// Names are compared a word at a time, the last word overlapping the one before: a name
// of any length that differs in a single letter anywhere is another name.
TEST(UiKinds, ANameDifferingInOneLetterAnywhereIsNotFound) {
    UiKinds kinds;
    auto gauge = kinds.Add<Gauge>("Gauge");
    constexpr std::size_t kLongest = 20;
    for (std::size_t n = 1; n <= kLongest; ++n) gauge.Int(std::string(n, 'a'), &Gauge::a);
    const UiKind& kind = *kinds.Find("Gauge");
    for (std::size_t n = 1; n <= kLongest; ++n) {
        const std::string name(n, 'a');
        ASSERT_EQ(kind.Field(name), &kind.fields[n - 1]) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string other = name;
            other[at] = 'b';
            EXPECT_EQ(kind.Field(other), nullptr) << n << " letters, changed at " << at;
        }
    }
    EXPECT_EQ(kinds.Find("Gaugf"), nullptr);
    EXPECT_EQ(kinds.Find("Gbuge"), nullptr);
}

TEST(UiKinds, AFieldPutInTheListByHandIsFoundToo) {
    UiKinds kinds;
    kinds.Add<Gauge>("Gauge").Int("count", &Gauge::a);
    UiKind kind = *kinds.Find("Gauge");
    UiField extra;
    extra.name = "extra";
    kind.fields.push_back(extra);
    ASSERT_NE(kind.Field("extra"), nullptr);
    EXPECT_EQ(kind.Field("extra"), &kind.fields[1]);
    EXPECT_EQ(kind.Field("count"), &kind.fields[0]);
    // Declared after it, a field is still found.
    UiField later;
    later.name = "later";
    kind.AddField(later);
    EXPECT_EQ(kind.Field("later"), &kind.fields[2]);
}

}  // namespace
}  // namespace hv::test
