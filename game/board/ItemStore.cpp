/*
 * Turns the saved reward queue text back into records and then gives the queue the shape its users
 * index into. A damaged entry costs only itself, while text that does not parse as a queue fails
 * as a whole. Shaping is a separate step that follows a read.
 */
#include "game/board/ItemStore.h"

#include "engine/core/Log.h"

namespace hv {

std::optional<AllItemStore> AllItemStore::FromJson(const OrderedJson& json) {
    if (!json.is_object()) return std::nullopt;
    AllItemStore out;
    auto list = json.find("itemstore");
    // A missing or mistyped list reads as an empty one, not as a failure.
    if (list == json.end() || !list->is_array()) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const OrderedJson& entry = (*list)[i];
        if (auto item = ItemStore::FromJson(entry)) {
            out.itemstore.push_back(*item);
        } else {
            Log::Write("Reward queue entry " + std::to_string(i) +
                       " lacks one of GridID, MainItemIndex, ThrowerIndex, "
                       "ItemTypeIndex, MergeLevelIndex and is left out: " +
                       entry.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
        }
    }
    return out;
}

std::optional<ItemStore> ItemStore::FromJson(const OrderedJson& json) {
    if (!json.is_object()) return std::nullopt;
    int v[5];
    const char* names[5] = {"GridID", "MainItemIndex", "ThrowerIndex", "ItemTypeIndex", "MergeLevelIndex"};
    for (int i = 0; i < 5; ++i) {
        auto it = json.find(names[i]);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        if (!FromJsonValue(*it, v[i])) return std::nullopt;
    }
    // The names start with GridID but the constructor takes it last, hence v[0] at the end.
    return ItemStore(v[1], v[2], v[3], v[4], v[0]);
}

bool ReadRewardQueue(std::string_view text, std::vector<GridItemStore>* queue) {
    std::vector<GridItemStore> parsed;
    if (!FromJsonText(text, parsed)) return false;
    *queue = std::move(parsed);
    return true;
}

void ShapeRewardQueue(std::vector<GridItemStore>* queue, std::size_t grids) {
    // Only ever grows: a queue of 3 grids asked for 2 keeps all 3.
    if (queue->size() < grids) queue->resize(grids);
    for (auto& g : *queue)
        if (g.allItemStore.size() < 2) g.allItemStore.resize(2);
}

}  // namespace hv
