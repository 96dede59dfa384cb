// The game scene as the builder makes it from the content: the designer's records of a
// slot set reach the set as written.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "game/board/MergeManager.h"
#include "game/board/SetOfItemManager.h"

namespace hv::test {
namespace {

TEST(GameSceneBuilder, EveryDesignerRecordOfASlotSetReachesTheSet) {
    // Records past the set's cells are left as the designer wrote them, so they show how
    // each was read: two alike in a row, one unlike them, and the first again after it.
    const auto record = [](int main, double timeLeft) {
        OrderedJson r = OrderedJson::object();
        r["MainItemIndex"] = main;
        r["TimeLeft"] = timeLeft;
        return r;
    };
    std::size_t cells = 0;
    GameFixture game([&](GameContent& c) {
        SlotSetData& set = c.board.gridSlot[0].SetOfItemManagers[0];
        cells = set.myitems.merge.size();
        for (const OrderedJson& r : {record(2, 5.5), record(2, 5.5), record(3, 0), record(2, 5.5)}) {
            set.myitems.records.push_back(r.dump());
            set.myitems.merge.push_back(static_cast<std::uint32_t>(set.myitems.records.size() - 1));
        }
    });
    game.Start();
    ASSERT_NE(MergeManager::Instance, nullptr);
    SetOfItemManager* set = MergeManager::Instance->gridSlot[0].SetOfItemManagers[0].get();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->myitems.merge.size(), cells + 4);
    const std::pair<int, float> expected[] = {{2, 5.5f}, {2, 5.5f}, {3, 0.0f}, {2, 5.5f}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Merge& m = set->myitems.merge[cells + i];
        EXPECT_EQ(m.MainItemIndex, expected[i].first);
        EXPECT_EQ(m.TimeLeft, expected[i].second);
        EXPECT_EQ(m.counter, 0);  // members the record leaves out keep their start values
    }
}

TEST(GameSceneBuilder, DesignerRecordsAreKeptInTheShapeTheBoardWrites) {
    // Text in that shape is read by the board's fast reader rather than the parser; a
    // member order out of step with the board's record would only show as a slower start.
    const GameContent content = LoadFixtureContent();
    std::vector<const SlotSetData*> sets{&content.board.SetOfItemManagerStore};
    for (const GridSlotData& grid : content.board.gridSlot)
        for (const SlotSetData& set : grid.SetOfItemManagers) sets.push_back(&set);
    std::size_t records = 0;
    for (const SlotSetData* set : sets) {
        for (const std::string& text : set->myitems.records) {
            SCOPED_TRACE(text);
            Merge scanned;
            json_detail::TextScanner in{text.data(), text.data() + text.size()};
            EXPECT_TRUE(json_detail::ScanJson(in, scanned) && in.at == in.end);
            EXPECT_EQ(ToJsonText(scanned), text);
            ++records;
        }
    }
    EXPECT_GT(records, 0u);
}

}  // namespace
}  // namespace hv::test
