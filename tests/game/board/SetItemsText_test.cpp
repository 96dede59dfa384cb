#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/board/Merge.h"

namespace hv::test {
namespace {

Merge Filled(int level) {
    Merge m;
    m.MainItemIndex = 0;
    m.ThrowerIndex = 1;
    m.ItemTypeIndex = 2;
    m.MergeLevelIndex = level;
    m.TimeLeft = 0.1f;
    m.itemcategory = ItemsCategory::ItemThrower;
    return m;
}

// The set's text copies a record's text when it meets the record again; it must be the
// very text the record writer gives, byte for byte, whatever repeats and wherever.
TEST(SetItemsText, MatchesTheRecordWriter) {
    Merge negativeZero;
    negativeZero.TimeLeft = -0.0f;
    Merge negativeFill;
    negativeFill.ThrowerEnergyFillTime = -0.0f;
    Merge nan;
    nan.ThrowerEnergyRegainSpeed = std::numeric_limits<float>::quiet_NaN();
    Merge emptyMark;
    emptyMark.Empty = true;

    std::vector<SetItems> cases;
    cases.push_back({});
    cases.push_back({{Merge{}}, {SlotInfo{}}});
    cases.push_back({std::vector<Merge>(40, Merge{}), std::vector<SlotInfo>(40, SlotInfo{true})});
    // Zeros of both signs compare equal but are written apart; NaN never equals itself.
    cases.push_back({{Merge{}, negativeZero, Merge{}, negativeZero, negativeFill, nan, nan}, {}});
    // More distinct records than are remembered, coming back after being forgotten.
    std::vector<Merge> many;
    for (int round = 0; round < 3; ++round)
        for (int level = 0; level < 7; ++level) many.push_back(Filled(level));
    many.insert(many.begin() + 5, 9, emptyMark);
    cases.push_back({many, {SlotInfo{true}, SlotInfo{false}, SlotInfo{false}, SlotInfo{true}}});
    // Cell states without records, and the other way round.
    cases.push_back({{}, {SlotInfo{false}, SlotInfo{true}}});
    cases.push_back({{Filled(3), Filled(3), Merge{}}, {}});

    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(SetItemsText(cases[i]), ToJsonText(cases[i])) << i;
}

}  // namespace
}  // namespace hv::test
