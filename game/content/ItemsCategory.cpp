/*
 * Converts item categories between enum, integer and name through one table, and sorts them into
 * collectibles and throwers.
 */
#include "game/content/ItemsCategory.h"

#include <array>

namespace hv {

namespace {
// A name's position must equal its enum value, because the conversions below cast between the two.
constexpr std::array<std::string_view, 7> kNames = {
    "SimpleMergeItem", "ItemThrower", "AutomaticItemThrower", "Crown", "Crystal", "XP", "Energy",
};
}  // namespace

std::string_view ItemsCategoryName(ItemsCategory category) {
    // A negative value turns into a huge index here, so the one comparison rejects it too.
    const auto index = static_cast<std::size_t>(category);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::span<const std::string_view> ItemsCategoryNames() { return kNames; }

std::optional<ItemsCategory> ItemsCategoryFromInt(std::int64_t value) {
    // The range is checked at 64 bits, before narrowing; otherwise 4294967296 could wrap to 0 and
    // pass as SimpleMergeItem.
    if (value < 0 || value >= static_cast<std::int64_t>(kNames.size())) return std::nullopt;
    return static_cast<ItemsCategory>(value);
}

// The match is exact, including case.
std::optional<ItemsCategory> ItemsCategoryFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<ItemsCategory>(i);
    }
    return std::nullopt;
}

bool IsCollectibleCategory(ItemsCategory category) {
    return category == ItemsCategory::Crown || category == ItemsCategory::Crystal || category == ItemsCategory::XP ||
           category == ItemsCategory::Energy;
}

bool IsThrowerCategory(ItemsCategory category) {
    return category == ItemsCategory::ItemThrower || category == ItemsCategory::AutomaticItemThrower;
}

}  // namespace hv
