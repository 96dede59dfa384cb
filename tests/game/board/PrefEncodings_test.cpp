/*
 * Fixes the exact text forms in which preferences and save records are kept, so a change that
 * would make stored saves unreadable fails here first. Values go into a PrefStore through the
 * prefs helpers and come back through their counterparts, and raw texts are put straight into the
 * store to reach the refusals. The later tests need no store: they compare composed key strings
 * and the JSON written for board records.
 */
#include "game/board/PrefEncodings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/persist/PrefStore.h"
#include "game/board/GameKeys.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeMaxLevelScript.h"

namespace hv {
namespace {

TEST(PrefEncodings, IntArraysAsBase64WithTheTypeByte) {
    PrefStore store;
    // The bytes are 01, then 64 00 00 00 twice: the type byte followed by 100 as four
    // little-endian bytes per value. Nine bytes make twelve Base64 characters without padding.
    EXPECT_EQ(prefs::EncodeIntArray({100, 100}), "AWQAAABkAAAA");
    // An empty array still writes its type byte, which keeps it apart from the empty text that
    // counts as corrupt below.
    EXPECT_EQ(prefs::EncodeIntArray({}), "AQ==");
    prefs::SetIntArray(store, "Energy", {});
    EXPECT_TRUE(prefs::GetIntArray(store, "Energy").empty());
    EXPECT_TRUE(prefs::GetIntArray(store, "Missing").empty());
    prefs::SetIntArray(store, "Energy", {-1, 0, 2147483647});
    EXPECT_EQ(prefs::GetIntArray(store, "Energy"), (std::vector<int>{-1, 0, 2147483647}));

    struct Bad {
        const char* text;
        const char* line;
    };
    const Bad bad[] = {
        {"AWQAAABk", "Corrupt preference file for Energy"},  // 6 bytes: length - 1 not a multiple of 4
        {"not base64!", "Corrupt preference file for Energy"},
        {"", "Corrupt preference file for Energy"},
        {"AmQAAABkAAAA", "Energy is not a Int32 array"},  // type byte 2 (bool)
    };
    for (const auto& b : bad) {
        // Cleared per text, because the comparison below wants exactly one line in the log.
        Log::Clear();
        store.SetString("Energy", b.text);
        EXPECT_TRUE(prefs::GetIntArray(store, "Energy").empty()) << b.text;
        EXPECT_EQ(Log::Lines(), (std::vector<std::string>{b.line})) << b.text;
    }
}

TEST(PrefEncodings, BooleansAndDateTexts) {
    PrefStore store;
    prefs::SetBool(store, "flag", true);
    EXPECT_EQ(store.GetInt("flag"), 1);
    EXPECT_TRUE(prefs::GetBool(store, "flag"));
    store.SetInt("flag", 2);  // only exactly 1 is true
    EXPECT_FALSE(prefs::GetBool(store, "flag"));
    EXPECT_TRUE(prefs::GetBool(store, "missing", true));

    // 2027-01-15T08:00:00Z as local-marked ticks: a negative decimal.
    std::int64_t utc = 1'800'000'000'000;
    std::string text = prefs::EncodeLocalDate(utc);
    EXPECT_EQ(text.front(), '-');
    std::int64_t ticks = 0;
    ASSERT_TRUE(prefs::DecodeDateTicks(text, &ticks));
    // A tick is 100 nanoseconds, so one millisecond is 10,000 ticks. The mark that made the text
    // negative is gone after decoding.
    EXPECT_EQ(ticks, prefs::kUnixEpochTicks + utc * 10'000);
    ASSERT_TRUE(prefs::DecodeDateTicks("1", &ticks));  // the missing-key text: tick 1 of year 1
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(prefs::DecodeDateTicks("12abc", &ticks));

    std::string seconds = prefs::EncodeLocalSeconds(utc + 3'600'000);
    EXPECT_EQ(seconds.size(), 16u);
    // 62135596800 seconds up to 1970, plus 1800000000, plus 3600 for the added hour, give
    // 63935600400; five zeros pad it to 16 digits.
    EXPECT_EQ(seconds, "0000063935600400");  // whole seconds since 0001-01-01 of 09:00 local
    std::int64_t back = 0;
    ASSERT_TRUE(prefs::DecodeLocalSeconds(seconds, &back));
    EXPECT_EQ(back, 63935600400);
}

TEST(PrefKeys, ComposedKeysJoinDecimalsWithoutSeparators) {
    // A last argument of -1 adds nothing to this key, while the 1 in the third case adds its
    // digit.
    EXPECT_EQ(MergeMaxLevelScript::Key(1, 12, -1), "ItemMaxLevelStore112");
    EXPECT_EQ(MergeMaxLevelScript::Key(11, 2, -1), "ItemMaxLevelStore112");
    EXPECT_EQ(MergeMaxLevelScript::Key(0, 0, 1), "ItemMaxLevelStore001");
    EXPECT_EQ(GameKeys::SetItemsKey(1, 100), "SetItems1100");
    EXPECT_EQ(GameKeys::SetItemsKey(1, 5), "SetItems15");
    MergeInfo view;
    view.merge.MainItemIndex = 0;
    view.merge.ThrowerIndex = 5;
    view.merge.ItemTypeIndex = -1;
    view.merge.MergeLevelIndex = 4;
    // Here -1 is written out: 0, 5, -1 and 4 give 05-14.
    EXPECT_EQ(view.ThrowerTimeKey(), "ThrowerTimeSave05-14");
}

TEST(MergeRecord, SavedJsonHasEveryMemberInFieldOrder) {
    Merge m;
    EXPECT_EQ(
        ToJsonText(m),
        "{\"StartThrowItem\":false,\"ThrowerDestroyCheck\":false,\"MainItemIndex\":-1,\"ThrowerIndex\":-1,"
        "\"ItemTypeIndex\":-1,\"MergeLevelIndex\":-1,\"GridID\":0,\"ThrowerCurrentLife\":0,\"ThrowerTotalLife\":0,"
        "\"ThrowerEnergyRegainSpeed\":0.0,\"ThrowerEnergyFillTime\":0.0,\"Empty\":false,\"IAmLock\":false,"
        "\"IAmStore\":false,\"IAMCoverd\":false,\"counter\":0,\"TimeLeft\":0.0,\"FirstTimeDataSet\":false,"
        "\"TimerSaveCheck\":false,\"itemcategory\":0}");
    SetItems set;
    set.merge.push_back(m);
    set.Slot.push_back({});
    std::string text = ToJsonText(set);
    EXPECT_EQ(text.substr(0, 10), "{\"merge\":[");
    // A default slot is saved as empty, although a default Merge record has Empty false.
    EXPECT_NE(text.find("],\"Slot\":[{\"Empty\":true}]}"), std::string::npos);
    SetItems back;
    ASSERT_TRUE(FromJsonText(text, back));
    EXPECT_EQ(back.merge.size(), 1u);
    EXPECT_TRUE(back.Slot[0].Empty);
}

}  // namespace
}  // namespace hv
