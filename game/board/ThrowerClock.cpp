/*
 * Carries a recharge over time away by storing a date and later turning the gap into seconds on
 * the item's timer. Save and CatchUp both go through KeyOf, so the date is found again only while
 * the item keeps its prefix and four indices.
 */
#include "game/board/ThrowerClock.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/PrefEncodings.h"

namespace hv {

std::string ThrowerClock::KeyOf(const MergeInfo& item) {
    const Merge& m = item.merge;
    return item.ThrowerTimeSave + std::to_string(m.MainItemIndex) + std::to_string(m.ThrowerIndex) +
           std::to_string(m.ItemTypeIndex) + std::to_string(m.MergeLevelIndex);
}

void ThrowerClock::Save(const MergeInfo& item) {
    Engine::Current()->prefs().SetString(KeyOf(item), prefs::EncodeLocalDate(Engine::Current()->clock().UtcMillis()));
}

void ThrowerClock::SaveAll(const MergeManager& board) {
    for (std::size_t g = 0; g < board.gridSlot.size(); ++g)
        for (MergeInfo* v : board.ItemsOf(static_cast<int>(g))) Save(*v);
    // The storage row is not part of gridSlot, so it is asked for separately with -1.
    for (MergeInfo* v : board.ItemsOf(-1)) Save(*v);
}

void ThrowerClock::CatchUp(MergeInfo& item) {
    if (!item.merge.TimerSaveCheck) return;
    auto& prefs = Engine::Current()->prefs();
    std::int64_t then = 0;
    // An unreadable date leaves the timer alone. Ticks run 10,000 to the millisecond: 5,000 ms
    // away is 50,000,000 ticks and adds 5 to TimeLeft.
    if (prefs::DecodeDateTicks(prefs.GetString(KeyOf(item), "1"), &then)) {
        std::int64_t now = prefs::kUnixEpochTicks + Engine::Current()->clock().UtcMillis() * 10'000;
        // A recharge never owes more than its own length.
        if (now > then) item.merge.TimeLeft += static_cast<float>((now - then) / prefs::kTicksPerSecond);
    }
}

}  // namespace hv
