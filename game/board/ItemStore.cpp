#include "game/board/ItemStore.h"

namespace hv {

std::optional<ItemStore> ItemStore::FromJson(const OrderedJson& json) {
    if (!json.is_object()) return std::nullopt;
    int v[5];
    const char* names[5] = {"GridID", "MainItemIndex", "ThrowerIndex", "ItemTypeIndex", "MergeLevelIndex"};
    for (int i = 0; i < 5; ++i) {
        auto it = json.find(names[i]);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        if (!FromJsonValue(*it, v[i])) return std::nullopt;
    }
    return ItemStore(v[1], v[2], v[3], v[4], v[0]);
}

bool ReadRewardQueue(std::string_view text, std::vector<GridItemStore>* queue) {
    std::vector<GridItemStore> parsed;
    if (!FromJsonText(text, parsed)) return false;
    *queue = std::move(parsed);
    return true;
}

void ShapeRewardQueue(std::vector<GridItemStore>* queue, std::size_t grids) {
    if (queue->size() < grids) queue->resize(grids);
    for (auto& g : *queue)
        if (g.allItemStore.size() < 2) g.allItemStore.resize(2);
}

}  // namespace hv
