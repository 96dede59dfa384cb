// The reward queue as saved under "GetRewardItemStore": one entry per grid, each with its
// lists of queued items. Whatever a text reads as must write and read back unchanged
// (each save writes the whole queue), a refused text must leave the queue alone, and
// after shaping every grid must have both of its lists, since the game indexes them
// without checks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "game/board/ItemStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<hv::GridItemStore> queue(1);
    queue[0].allItemStore.resize(2);
    queue[0].allItemStore[1].itemstore.emplace_back(1, 2, 3, 4, 0);
    const std::string designer = hv::ToJsonText(queue);
    if (!hv::ReadRewardQueue(text, &queue)) {
        if (hv::ToJsonText(queue) != designer) std::abort();
        return 0;
    }

    const std::string written = hv::ToJsonText(queue);
    std::vector<hv::GridItemStore> back;
    if (!hv::ReadRewardQueue(written, &back) || hv::ToJsonText(back) != written) std::abort();
    if (back.size() != queue.size()) std::abort();
    for (std::size_t g = 0; g < queue.size(); ++g) {
        if (back[g].allItemStore.size() != queue[g].allItemStore.size()) std::abort();
        for (std::size_t l = 0; l < queue[g].allItemStore.size(); ++l) {
            const auto& a = queue[g].allItemStore[l].itemstore;
            const auto& b = back[g].allItemStore[l].itemstore;
            if (a.size() != b.size()) std::abort();
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].GridID != b[i].GridID || a[i].MainItemIndex != b[i].MainItemIndex ||
                    a[i].ThrowerIndex != b[i].ThrowerIndex || a[i].ItemTypeIndex != b[i].ItemTypeIndex ||
                    a[i].MergeLevelIndex != b[i].MergeLevelIndex)
                    std::abort();
        }
    }

    // The game shapes the queue for its grids (two here, like the shipped boards) and for
    // any grid an item is queued for.
    const std::size_t grids = size > 0 ? 1 + data[0] % 4 : 2;
    const std::size_t before = queue.size();
    hv::ShapeRewardQueue(&queue, grids);
    if (queue.size() != std::max(before, grids)) std::abort();
    for (const auto& g : queue)
        if (g.allItemStore.size() < 2) std::abort();
    return 0;
}
