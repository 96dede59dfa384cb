#pragma once
// The kind of a catalogue product. Saved as its integer value inside every board item
// record, so the numbers below are part of the save format and must never be renumbered.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace hv {

enum class ItemsCategory : std::int32_t {
    SimpleMergeItem = 0,
    ItemThrower = 1,
    AutomaticItemThrower = 2,
    Crown = 3,
    Crystal = 4,
    XP = 5,
    Energy = 6,
};

// The member's own name ("ItemThrower", ...): the tutorial's board search compares
// categories by these names.
std::string_view ItemsCategoryName(ItemsCategory category);

// Member names in value order.
std::span<const std::string_view> ItemsCategoryNames();

// The category with this integer value, or none for a value outside 0..6.
std::optional<ItemsCategory> ItemsCategoryFromInt(std::int64_t value);

// The category whose member name is `name`, or none.
std::optional<ItemsCategory> ItemsCategoryFromName(std::string_view name);

// Collectible kinds are tapped for currency; the thrower kinds throw items.
bool IsCollectibleCategory(ItemsCategory category);
bool IsThrowerCategory(ItemsCategory category);

}  // namespace hv
